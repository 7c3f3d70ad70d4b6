#pragma once
// A designer-set keyframed curve, sampled at a float: cubic Hermite segments between keys, the end values
// held outside the keys.
#include <vector>

namespace wc {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes in value per unit of time arriving at and leaving the key. An infinite slope on either side of
    // a segment makes it a step that holds the left key's value.
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time; keys with equal times keep their order, so a curve can jump at a time.
    explicit Curve(std::vector<Keyframe> keys);

    // No keys: 0. One key: its value. Before the first key or after the last: that key's value.
    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Inserted after any keys at the same time.
    void AddKey(Keyframe key);

    // A straight line from (t0, v0) to (t1, v1), held flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float v);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace wc
