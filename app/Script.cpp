/*
 * Turns script JSON into a checked Script, and a Script back into JSON. LoadScript reads the file,
 * ParseScript checks the top-level settings, and ParseStep builds each step through a StepReader,
 * which fetches values and puts the source and step number in front of every complaint. The first
 * bad value throws ScriptError, so a caller gets a whole script or none. Steps leave here sorted
 * by time, each still carrying its place in the file.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/DataFile.h"

namespace wc {
namespace {

// These words are also the JSON keys of the steps: ScriptToJson uses them as keys and ParseStep
// looks for the same spelling, so changing one here changes what is written but not what is read.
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
    // Only a reference, so the JSON must outlive the reader.
    const Json& j;
    std::string where;

    [[noreturn]] void Fail(const std::string& what) const { throw ScriptError(where + ": " + what); }

    // A time or a period in seconds, from `low` to `high`.
    double Seconds(const char* key, double low, double high) const {
        if (!j.contains(key) || !j[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
        const double v = j[key].get<double>();
        // Written as a negated range so that NaN is refused too: each comparison with it is false.
        if (!(v >= low && v <= high))
            Fail(std::string("\"") + key + "\" must be from " + FormatSeconds(low) + " to " + FormatSeconds(high) + " s");
        return v;
    }
    // The limit works both ways: 1 allows -1 to 1.
    float Float(const char* key, float limit) const { return Float(j, key, limit); }
    float Float(const Json& in, const char* key, float limit) const {
        if (!in.contains(key) || !in[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
        float v = 0;
        if (!JsonToFloat(in[key], v) || std::fabs(v) > limit)
            Fail(std::string("\"") + key + "\" must be from -" + FormatSeconds(limit) + " to " + FormatSeconds(limit));
        return v;
    }
    // An empty text is refused like a missing one, so the result has at least one character.
    std::string Text(const char* key) const {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
            Fail(std::string("\"") + key + "\" must be a name");
        return j[key].get<std::string>();
    }

    // Serves metres and plain limits as well as seconds. %g drops trailing zeros, so 30.0 prints
    // as 30 and 0.5 as 0.5.
    static std::string FormatSeconds(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

// A screenshot is a picture file in the script's own folder: a plain name, so no script can write
// outside that folder or over a file that is not one of its pictures.
std::string ScreenshotName(const StepReader& r) {
    const std::string name = r.Text("screenshot");
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." || name.starts_with(".."))
        r.Fail("\"screenshot\" must be a file name in the script's folder (no folders, no \"..\"), got \"" + name + "\"");
    // The length test refuses a bare ".png", which has four characters and no name before the dot;
    // "a.png" passes with five. The ending is case-sensitive.
    if (name.size() <= 4 || !name.ends_with(".png")) r.Fail("\"screenshot\" must name a .png file, got \"" + name + "\"");
    return name;
}

// Each key needs its own branch in ParseStep. The last branch there takes whatever is left as
// "set", so a key added only here would be read as one.
const char* const kActionKeys[] = {"call", "press", "release", "joystick", "key_down", "key_up", "touch",
                                   "trace", "screenshot", "teleport", "set"};

ScriptStep ParseStep(const Json& j, int index, const std::string& source) {
    ScriptStep s;
    s.index = index;
    // The prefix reads like "ride.json: step 3", counted from 1.
    StepReader r{j, source + ": step " + std::to_string(index)};
    if (!j.is_object()) r.Fail("a step must be an object");
    int actions = 0;
    std::string action;
    for (const char* key : kActionKeys)
        if (j.contains(key)) {
            ++actions;
            action = key;
        }
    // After the loop `action` holds the last key found, which is the only one once this check has
    // passed.
    if (actions != 1) r.Fail("a step needs exactly one of call, press, release, joystick, key_down, key_up, touch, trace, screenshot, teleport, set");
    if (j.contains("every")) {
        if (action != "trace") r.Fail("\"every\" is only for trace steps");
        s.every = r.Seconds("every", kShortestTracePeriod, kLongestScript);
        // A repeating trace may leave out "at" and then starts at 0; any step without "every" must
        // give its time.
        s.at = j.contains("at") ? r.Seconds("at", 0, kLongestScript) : 0;
    } else {
        s.at = r.Seconds("at", 0, kLongestScript);
    }
    if (action == "call") {
        s.kind = StepKind::Call;
        s.name = r.Text("call");
        // Missing arguments become an empty array, so a call step carries an array in either case.
        s.value = j.contains("args") ? j["args"] : Json::array();
        if (!s.value.is_array()) r.Fail("\"args\" must be an array");
    } else if (action == "press" || action == "release") {
        s.kind = action == "press" ? StepKind::Press : StepKind::Release;
        s.name = r.Text(action.c_str());
    } else if (action == "joystick") {
        s.kind = StepKind::Joystick;
        s.name = r.Text("joystick");
        s.x = r.Float("x", 1);
        s.y = r.Float("y", 1);
    } else if (action == "key_down" || action == "key_up") {
        s.kind = action == "key_down" ? StepKind::KeyDown : StepKind::KeyUp;
        s.name = r.Text(action.c_str());
    } else if (action == "touch") {
        s.kind = StepKind::Touch;
        const Json& touch = j["touch"];
        // A second reader for the inner object, so its errors read "step 3: touch: ..." and its
        // keys are looked up inside "touch". It is used only after the object check below.
        StepReader t{touch, r.where + ": touch"};
        if (!touch.is_object()) r.Fail("\"touch\" must be an object with id, phase, x and y");
        if (!touch.contains("id") || !touch["id"].is_number_integer() || !JsonToInt(touch["id"], s.touchId))
            t.Fail("\"id\" must be a whole number");
        s.touchPhase = t.Text("phase");
        s.x = t.Float("x", kLargestScreen);
        s.y = t.Float("y", kLargestScreen);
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
        s.name = ScreenshotName(r);
    } else if (action == "teleport") {
        s.kind = StepKind::Teleport;
        s.name = r.Text("teleport");
        // A missing "to" becomes a null value that the array check refuses. The reference keeps
        // that temporary alive to the end of the branch.
        const Json& to = j.contains("to") ? j["to"] : Json();
        if (!to.is_array() || to.size() != 3 || !to[0].is_number() || !to[1].is_number() || !to[2].is_number())
            r.Fail("\"to\" must be [x, y, z]");
        float v[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!JsonToFloat(to[i], v[i]) || std::fabs(v[i]) > kFarthestTeleport)
                r.Fail("\"to\" must stay within " + StepReader::FormatSeconds(kFarthestTeleport) + " m of the origin, got " +
                       DescribeJson(to));
        s.to = {v[0], v[1], v[2]};
    } else {
        s.kind = StepKind::Set;
        s.name = r.Text("set");
        // Tests presence and not content, so an explicit null is accepted as a value.
        if (!j.contains("value")) r.Fail("\"set\" needs a \"value\"");
        s.value = j["value"];
    }
    return s;
}

LocalTime ParseClock(const Json& j, const std::string& source) {
    LocalTime t;
    // All six numbers must convert: "2026-12-23" alone stops after three and is refused.
    if (!j.is_string() || std::sscanf(j.get<std::string>().c_str(), "%d-%d-%dT%d:%d:%d", &t.year, &t.month, &t.day,
                                      &t.hour, &t.minute, &t.second) != 6)
        throw ScriptError(source + ": \"clock\" must look like \"2026-12-23T18:30:00\"");
    // Validate answers with the complaint itself; an empty text means the time is acceptable.
    if (std::string bad = DeviceClock::Validate(t); !bad.empty()) throw ScriptError(source + ": \"clock\": " + bad);
    return t;
}

} // namespace

// Gives texts like "step 3 (press MobileController.forward)". Touch and trace steps have no name
// and show only their kind, as in "step 4 (trace)".
std::string ScriptStep::Describe() const {
    std::string d = "step " + std::to_string(index) + " (" + KindName(kind);
    if (!name.empty()) d += " " + name;
    return d + ")";
}

Script ParseScript(const Json& j, const std::string& source) {
    if (!j.is_object()) throw ScriptError(source + ": a script is a JSON object");
    // Refusing unknown settings turns a typo such as "step" for "steps" into an error instead of a
    // script that does nothing.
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
        // Compared as long long before narrowing: cut to 32 bits first, 4294967296 would become 0
        // and pass.
        if (!seed.is_number_integer() || seed.get<long long>() < 0 || seed.get<long long>() > UINT32_MAX)
            throw ScriptError(source + ": \"seed\" must be a whole number from 0 to 4294967295");
        s.seed = j["seed"].get<std::uint32_t>();
    }
    if (j.contains("dt")) s.dt = r.Seconds("dt", kShortestFrameTime, kLongestFrameTime);
    if (j.contains("until")) s.until = r.Seconds("until", 0, kLongestScript);
    if (j.contains("clock")) s.clock = ParseClock(j["clock"], source);
    if (j.contains("steps")) {
        if (!j["steps"].is_array()) throw ScriptError(source + ": \"steps\" must be a list");
        int index = 1;
        // Numbered before the sort below, so messages name a step by its position in the file and
        // not by its turn in play.
        for (const Json& step : j["steps"]) s.steps.push_back(ParseStep(step, index++, source));
    }
    // Steps at the same time run in file order.
    std::stable_sort(s.steps.begin(), s.steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return s;
}

Script LoadScript(const std::string& path) {
    try {
        Script s = ParseScript(LoadJsonFile(path), path);
        // Made absolute at once, so a later change of working directory does not move the folder.
        s.folder = std::filesystem::absolute(path).parent_path();
        return s;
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
            // The same four keys that ParseStep requires of a touch, so a written touch can be
            // read back.
            o["touch"] = {{"id", st.touchId}, {"phase", st.touchPhase}, {"x", st.x}, {"y", st.y}};
            break;
        case StepKind::KeyDown: o["key_down"] = st.name; break;
        case StepKind::KeyUp: o["key_up"] = st.name; break;
        // Empty arguments are left out, which loses nothing: ParseStep puts an empty array in
        // their place.
        case StepKind::Call: o["call"] = st.name; if (!st.value.empty()) o["args"] = st.value; break;
        default: o[KindName(st.kind)] = st.name; break;
        }
        steps.push_back(std::move(o));
    }
    j["steps"] = std::move(steps);
    return j;
}

} // namespace wc
