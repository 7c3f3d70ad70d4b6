#pragma once
// The look of the world around the scene: the sky's gradient, the ambient light from sky and ground,
// and the distance fog. The scene builders set these from their data when they build a scene.
#include "platform/math/Rgba.h"

namespace wc {

struct RenderSettingsValues {
    Rgba skyTopColor{0.23f, 0.45f, 0.78f, 1};
    Rgba skyHorizonColor{0.72f, 0.82f, 0.92f, 1};
    Rgba groundColor{0.36f, 0.34f, 0.31f, 1};
    Rgba ambientSkyColor{0.52f, 0.6f, 0.72f, 1};
    Rgba ambientGroundColor{0.3f, 0.28f, 0.25f, 1};
    float ambientIntensity = 1;
    bool fog = true;
    Rgba fogColor{0.7f, 0.79f, 0.88f, 1};
    // Linear fog from start to end distance (metres).
    float fogStartDistance = 60;
    float fogEndDistance = 420;
};

class RenderSettings {
public:
    static RenderSettingsValues& values();
    static void Reset();
};

} // namespace wc
