#pragma once
// What the last frame cost the GPU side: draw calls (shadow and post passes included) and triangles.
#include <cstddef>

namespace wc {

struct RenderStats {
    int drawCalls = 0;
    std::size_t triangles = 0;
    int shadowDrawCalls = 0;
    int staticBatches = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
};

} // namespace wc
