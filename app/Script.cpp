#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/DataFile.h"

namespace wc {
namespace {

const char* KindName(StepKind k) {
    switch (k) {
    case StepKind::Call: return "call";
    case StepKind::Press: return "press";
    case StepKind::Release: return "release";
    case StepKind::Joystick: return "joystick";
    case StepKind::KeyDown: return "key_down";
    case StepKind::KeyUp: return "key_up";
    case StepKind::Touch: return "touch";
    case StepKind::Trace: return "trace";
    case StepKind::Screenshot: return "screenshot";
    case StepKind::Teleport: return "teleport";
    case StepKind::Set: return "set";
    }
    return "?";
}

struct StepReader {
    const Json& j;
    std::string where;

    [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(where + ": " + what); }

    double Number(const char* key) const {
        if (!j.contains(key) || !j[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
        double v = j[key].get<double>();
        if (!std::isfinite(v) || v < 0) Fail(std::string("\"") + key + "\" must be a finite number >= 0");
        return v;
    }
    float Float(const char* key) const {
        if (!j.contains(key) || !j[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
        return j[key].get<float>();
    }
    std::string Text(const char* key) const {
        if (!j[key].is_string() || j[key].get<std::string>().empty()) Fail(std::string("\"") + key + "\" must be a name");
        return j[key].get<std::string>();
    }
};

const char* const kActionKeys[] = {"call", "press", "release", "joystick", "key_down", "key_up", "touch",
                                   "trace", "screenshot", "teleport", "set"};

ScriptStep ParseStep(const Json& j, int index, const std::string& source) {
    ScriptStep s;
    s.index = index;
    StepReader r{j, source + ": step " + std::to_string(index)};
    if (!j.is_object()) r.Fail("a step must be an object");
    int actions = 0;
    std::string action;
    for (const char* key : kActionKeys)
        if (j.contains(key)) {
            ++actions;
            action = key;
        }
    if (actions != 1) r.Fail("a step needs exactly one of call, press, release, joystick, key_down, key_up, touch, trace, screenshot, teleport, set");
    if (j.contains("every")) {
        if (action != "trace") r.Fail("\"every\" is only for trace steps");
        s.every = r.Number("every");
        if (s.every <= 0) r.Fail("\"every\" must be above 0");
        s.at = j.contains("at") ? r.Number("at") : 0;
    } else {
        s.at = r.Number("at");
    }
    if (action == "call") {
        s.kind = StepKind::Call;
        s.name = r.Text("call");
        s.value = j.contains("args") ? j["args"] : Json::array();
        if (!s.value.is_array()) r.Fail("\"args\" must be an array");
    } else if (action == "press" || action == "release") {
        s.kind = action == "press" ? StepKind::Press : StepKind::Release;
        s.name = r.Text(action.c_str());
    } else if (action == "joystick") {
        s.kind = StepKind::Joystick;
        s.name = r.Text("joystick");
        s.x = r.Float("x");
        s.y = r.Float("y");
    } else if (action == "key_down" || action == "key_up") {
        s.kind = action == "key_down" ? StepKind::KeyDown : StepKind::KeyUp;
        s.name = r.Text(action.c_str());
    } else if (action == "touch") {
        s.kind = StepKind::Touch;
        StepReader t{j["touch"], r.where + ": touch"};
        if (!j["touch"].is_object()) r.Fail("\"touch\" must be an object with id, phase, x and y");
        if (!j["touch"].contains("id") || !j["touch"]["id"].is_number_integer()) t.Fail("\"id\" must be a whole number");
        s.touchId = j["touch"]["id"].get<int>();
        s.touchPhase = t.Text("phase");
        s.x = t.Float("x");
        s.y = t.Float("y");
    } else if (action == "trace") {
        s.kind = StepKind::Trace;
        const Json& names = j["trace"];
        if (!names.is_array() || names.empty()) r.Fail("\"trace\" must be a list of names");
        for (const Json& n : names) {
            if (!n.is_string()) r.Fail("\"trace\" names must be texts");
            s.names.push_back(n.get<std::string>());
        }
    } else if (action == "screenshot") {
        s.kind = StepKind::Screenshot;
        s.name = r.Text("screenshot");
    } else if (action == "teleport") {
        s.kind = StepKind::Teleport;
        s.name = r.Text("teleport");
        const Json& to = j.contains("to") ? j["to"] : Json();
        if (!to.is_array() || to.size() != 3 || !to[0].is_number() || !to[1].is_number() || !to[2].is_number())
            r.Fail("\"to\" must be [x, y, z]");
        s.to = {to[0].get<float>(), to[1].get<float>(), to[2].get<float>()};
    } else {
        s.kind = StepKind::Set;
        s.name = r.Text("set");
        if (!j.contains("value")) r.Fail("\"set\" needs a \"value\"");
        s.value = j["value"];
    }
    return s;
}

LocalTime ParseClock(const Json& j, const std::string& source) {
    LocalTime t;
    if (!j.is_string() || std::sscanf(j.get<std::string>().c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day,
                                      &t.hour, &t.minute, &t.second) != 6)
        throw ScriptError(source + ": \"clock\" must look like \"2026-12-23T18:30:00\"");
    if (std::string bad = DeviceClock::Validate(t); !bad.empty()) throw ScriptError(source + ": \"clock\": " + bad);
    return t;
}

} // namespace

std::string ScriptStep::Describe() const {
    std::string d = "step " + std::to_string(index) + " (" + KindName(kind);
    if (!name.empty()) d += " " + name;
    return d + ")";
}

Script ParseScript(const Json& j, const std::string& source) {
    if (!j.is_object()) throw ScriptError(source + ": a script is a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* const known[] = {"scene", "seed", "dt", "until", "clock", "steps"};
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
            throw ScriptError(source + ": unknown setting \"" + it.key() + "\"");
    }
    Script s;
    StepReader r{j, source};
    if (j.contains("scene")) s.scene = r.Text("scene");
    if (j.contains("seed")) {
        const Json& seed = j["seed"];
        if (!seed.is_number_integer() || seed.get<long long>() < 0 || seed.get<long long>() > UINT32_MAX)
            throw ScriptError(source + ": \"seed\" must be a whole number from 0 to 4294967295");
        s.seed = j["seed"].get<std::uint32_t>();
    }
    if (j.contains("dt")) {
        s.dt = r.Number("dt");
        if (s.dt <= 0 || s.dt > 0.5) throw ScriptError(source + ": \"dt\" must be above 0 and at most 0.5 s");
    }
    if (j.contains("until")) s.until = r.Number("until");
    if (j.contains("clock")) s.clock = ParseClock(j["clock"], source);
    if (j.contains("steps")) {
        if (!j["steps"].is_array()) throw ScriptError(source + ": \"steps\" must be a list");
        int index = 1;
        for (const Json& step : j["steps"]) s.steps.push_back(ParseStep(step, index++, source));
    }
    // Steps at the same time run in file order.
    std::stable_sort(s.steps.begin(), s.steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return s;
}

Script LoadScript(const std::string& path) {
    try {
        return ParseScript(LoadJsonFile(path), path);
    } catch (const DataError& e) {
        throw ScriptError(e.what());
    }
}

Json ScriptToJson(const Script& s) {
    Json j = {{"scene", s.scene}, {"seed", s.seed}, {"dt", s.dt}, {"until", s.until}};
    Json steps = Json::array();
    for (const ScriptStep& st : s.steps) {
        Json o = {{"at", st.at}};
        switch (st.kind) {
        case StepKind::Touch:
            o["touch"] = {{"id", st.touchId}, {"phase", st.touchPhase}, {"x", st.x}, {"y", st.y}};
            break;
        case StepKind::KeyDown: o["key_down"] = st.name; break;
        case StepKind::KeyUp: o["key_up"] = st.name; break;
        case StepKind::Call: o["call"] = st.name; if (!st.value.empty()) o["args"] = st.value; break;
        default: o[KindName(st.kind)] = st.name; break;
        }
        steps.push_back(std::move(o));
    }
    j["steps"] = std::move(steps);
    return j;
}

} // namespace wc
