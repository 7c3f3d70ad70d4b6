/*
 * Keeps keys in time order at construction and insertion, because Evaluate finds its segment by
 * binary search.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace wc {
namespace {
bool EarlierThan(float t, const Keyframe& k) { return t < k.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(Keyframe key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key.time, EarlierThan), key);
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // The first key later than t ends the segment; at a repeated time the last of those keys starts it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, EarlierThan);
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Tested before blending, since an infinite slope times a zero weight gives NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    // The search leaves a.time <= t < b.time, so span is not zero and s stays within 0 to 1.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, so span scales them to s. Keys (0, 0) and (2, 4) with slopes 2
    // at t = 1 give 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the curve then jumps from v0 to v1.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float v) { return Curve({{0.0f, v, 0.0f, 0.0f}, {1.0f, v, 0.0f, 0.0f}}); }

}  // namespace wc
