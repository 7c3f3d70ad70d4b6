/*
 * Builds an AnimatorController from JSON, turning clip names into indices so that playback needs
 * no name lookups for clips. Clips are parsed first because states and layers look their names up
 * in the finished clip list. A problem found on the way is thrown as a DataError that starts with
 * the file name, so a caller gets either a complete controller or an exception.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/DataFile.h"

namespace wc {
namespace {

// Being noreturn, it lets callers use the checked value straight after the test, such as the
// optional bone in ParseClip.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw DataError(file + ": " + where + ": " + what);
}

// Checks shape and number types before reading, so the error can name the exact entry.
Quat EulerFrom(const Json& v, const std::string& file, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Fail(file, where, "must be [x, y, z] in degrees");
    return Quat::Euler(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Reads one clip and records which bones its keys name, which layers later use to leave the other
// bones alone. A missing length means 1 and a missing loop means true.
PoseClip ParseClip(const std::string& name, const Json& j, const std::string& file) {
    const std::string where = "clips." + name;
    if (!j.is_object()) Fail(file, where, "must be an object with \"keys\"");
    PoseClip clip;
    clip.name = name;
    clip.length = j.value("length", 1.0f);
    clip.loop = j.value("loop", true);
    // Written as a negated comparison so that NaN fails too.
    if (!(clip.length > 0)) Fail(file, where + ".length", "must be above 0");
    // A missing "keys" throws from at(), which FromJson turns into a DataError.
    const Json& keys = j.at("keys");
    if (!keys.is_array() || keys.empty()) Fail(file, where + ".keys", "must be a non-empty list");
    float lastTime = -1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Json& key = keys[k];
        const std::string kw = where + ".keys[" + std::to_string(k) + "]";
        PoseKey pk;
        pk.time = key.value("t", 0.0f);
        // Sampling walks the keys in order, so times may not go back. Equal times pass:
        // PoseClip::Sample handles a zero span between keys.
        if (pk.time < lastTime || pk.time > clip.length) Fail(file, kw + ".t", "keys must be in time order within the length");
        lastTime = pk.time;
        // Each entry apart from "t" and "hipsOffset" must be a bone name. Bones a key leaves out
        // stay at rest in that key: an arm raised in the first key and missing from the second
        // comes back down by the second.
        for (auto it = key.begin(); it != key.end(); ++it) {
            if (it.key() == "t") continue;
            if (it.key() == "hipsOffset") {
                const Json& v = it.value();
                if (!v.is_array() || v.size() != 3) Fail(file, kw + ".hipsOffset", "must be [x, y, z] in metres");
                pk.pose.hipsOffset = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
                clip.touchesHips = true;
                continue;
            }
            const auto bone = HumanBoneFromName(it.key());
            if (!bone) Fail(file, kw + "." + it.key(), "is not a humanoid bone name");
            pk.pose[*bone] = EulerFrom(it.value(), file, kw + "." + it.key());
            clip.touches[static_cast<int>(*bone)] = true;
        }
        clip.keys.push_back(pk);
    }
    return clip;
}

// Returns -1 only for an optional key that is absent. A key that is present must name an existing
// clip, even when it is optional, so a misspelt name is reported and not ignored.
int ClipIndex(const AnimatorController& c, const Json& j, const char* key, const std::string& file,
              const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) Fail(file, where, std::string("needs \"") + key + "\"");
        return -1;
    }
    const std::string name = j.at(key).get<std::string>();
    const int i = c.FindClip(name);
    if (i < 0) Fail(file, where + "." + key, "names no clip \"" + name + "\"");
    return i;
}

} // namespace

// Exact match by linear search; -1 when there is none. The index stays valid only while the clip
// list keeps its order.
int AnimatorController::FindClip(const std::string& clipName) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& data, const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    c->name = file;
    try {
        // All clips must be in place before the first ClipIndex call below.
        for (auto it = data.at("clips").begin(); it != data.at("clips").end(); ++it)
            c->clips.push_back(ParseClip(it.key(), it.value(), file));
        const Json& states = data.at("states");
        // File order is kept because it is the priority order: Animator::ChooseState takes the
        // first state that matches.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const Json& s = states[i];
            const std::string where = "states[" + std::to_string(i) + "]";
            AnimatorState st;
            st.name = s.at("name").get<std::string>();
            if (s.contains("when"))
                for (auto w = s["when"].begin(); w != s["when"].end(); ++w) {
                    if (!w.value().is_boolean()) Fail(file, where + ".when." + w.key(), "must be true or false");
                    st.when.push_back({w.key(), w.value().get<bool>()});
                }
            st.clip = ClipIndex(*c, s, "clip", file, where, true);
            st.enterClip = ClipIndex(*c, s, "enterClip", file, where, false);
            // Without "fade" the struct's default of 0.25 seconds stays.
            st.fade = s.value("fade", st.fade);
            c->states.push_back(st);
        }
        // ChooseState falls back to the last state, so there has to be one.
        if (c->states.empty()) Fail(file, "states", "needs at least one state");
        if (data.contains("layers")) {
            const Json& layers = data["layers"];
            for (std::size_t i = 0; i < layers.size(); ++i) {
                const Json& l = layers[i];
                const std::string where = "layers[" + std::to_string(i) + "]";
                AnimatorLayer layer;
                layer.parameter = l.at("parameter").get<std::string>();
                // Left out, the list is empty and the layer applies in every state.
                layer.states = l.value("states", std::vector<std::string>{});
                const std::string mode = l.value("mode", std::string("additive"));
                if (mode == "additive") layer.mode = LayerMode::Additive;
                else if (mode == "override") layer.mode = LayerMode::Override;
                else Fail(file, where + ".mode", "must be \"additive\" or \"override\"");
                // Either side may be missing; the resulting -1 makes ApplyLayers skip it.
                layer.positive = ClipIndex(*c, l, "positive", file, where, false);
                layer.negative = ClipIndex(*c, l, "negative", file, where, false);
                if (l.contains("indexed"))
                    for (const Json& n : l["indexed"]) {
                        const int k = c->FindClip(n.get<std::string>());
                        if (k < 0) Fail(file, where + ".indexed", "names no clip \"" + n.get<std::string>() + "\"");
                        // The place in this list sets the parameter value that selects the clip:
                        // the first entry has full weight at 1, the second at 2. The stored number
                        // is the clip's index in the controller.
                        layer.indexed.push_back(k);
                    }
                c->layers.push_back(layer);
            }
        }
    } catch (const DataError&) {
        // Errors that already name their entry pass through unchanged; only other exceptions, such
        // as a missing key or a wrong JSON type, get the general prefix below.
        throw;
    } catch (const std::exception& e) {
        throw DataError(file + ": animator: " + e.what());
    }
    return c;
}

} // namespace wc
