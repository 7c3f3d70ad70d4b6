/*
 * Stores the graphics options in one program-wide state behind static accessors. Each setter
 * raises a generation number, even when the value is unchanged, so a reader can compare it with
 * the one it last saw and rebuild only on a difference.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace wc {
namespace {
struct State {
    ShadowQuality shadows = ShadowQuality::HardOnly;
    ShadowResolution resolution = ShadowResolution::Medium;
    float distance = 30;
    int textureLimit = 0;
    unsigned generation = 1;
};
State& S() {
    static State s;
    return s;
}
} // namespace

ShadowQuality QualitySettings::shadows() { return S().shadows; }
void QualitySettings::SetShadows(ShadowQuality q) { S().shadows = q; ++S().generation; }
ShadowResolution QualitySettings::shadowResolution() { return S().resolution; }
void QualitySettings::SetShadowResolution(ShadowResolution r) { S().resolution = r; ++S().generation; }
float QualitySettings::shadowDistance() { return S().distance; }
void QualitySettings::SetShadowDistance(float m) {
    // Infinity and NaN both become 0, as do negative distances; infinity does not mean unlimited.
    S().distance = std::isfinite(m) ? std::max(0.0f, m) : 0.0f;
    ++S().generation;
}
int QualitySettings::masterTextureLimit() { return S().textureLimit; }
void QualitySettings::SetMasterTextureLimit(int levels) {
    S().textureLimit = std::clamp(levels, 0, 3);
    ++S().generation;
}
unsigned QualitySettings::generation() { return S().generation; }

int QualitySettings::ShadowMapSize(ShadowResolution r) {
    switch (r) {
    case ShadowResolution::Low: return 1024;
    case ShadowResolution::Medium: return 1536;
    case ShadowResolution::High: return 2048;
    case ShadowResolution::VeryHigh: return 4096;
    }
    // Reached only by a value outside the enum, such as a number cast to it.
    return 1024;
}

void QualitySettings::Reset() {
    // The counter must survive the reset. Going back to 1 could match a number some reader already
    // holds and hide the change; from 5 it goes on to 6.
    const unsigned g = S().generation;
    S() = State{};
    S().generation = g + 1;
}

} // namespace wc
