#pragma once
// What a figure's animator does with its parameters: a list of states chosen by bool parameters (the
// first whose conditions hold wins, cross-faded), an optional one-shot clip played on entering a state,
// and layers that float parameters blend over a state's pose. Loaded from a designer JSON file and
// shared by every copy of the figure.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/PoseClip.h"
#include "platform/core/Json.h"

namespace wc {

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorCondition> when;  // all must hold; empty = always
    int clip = -1;                        // looping pose of the state
    int enterClip = -1;                   // played once on entering, before `clip`
    float fade = 0.25f;                   // cross-fade time into this state, seconds
};

enum class LayerMode { Additive, Override };

// A float parameter blending clips over the states it names. Additive layers scale their clip's
// rotations by the weight; override layers pull the bones their clip names toward it.
struct AnimatorLayer {
    std::string parameter;
    std::vector<std::string> states;
    LayerMode mode = LayerMode::Additive;
    int positive = -1;                    // weight = clamp01(value)
    int negative = -1;                    // weight = clamp01(-value)
    // Indexed layers: clip k (1-based) gets weight 1 - |value - k|, so a stunt number blends between
    // neighbouring stunts as it moves.
    std::vector<int> indexed;
};

struct AnimatorController {
    std::string name;
    std::vector<PoseClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorLayer> layers;

    int FindClip(const std::string& clipName) const;
    // Parses the "clips", "states" and "layers" of a data file; errors name `file` and the entry.
    static std::shared_ptr<AnimatorController> FromJson(const Json& data, const std::string& file);
};

} // namespace wc
