#pragma once
// Draws a scene with OpenGL: the sun's shadow map, every enabled camera in depth order (sky, solid
// surfaces, then transparent ones back to front), the static batches, the screen effects, into a frame
// picture that the window then draws the UI over and shows. Needs a current GL context; headless runs
// never make one.
#include <memory>

#include "platform/render/RenderStats.h"
#include "platform/render/ScreenCapture.h"

namespace wc {

class Scene;
class GpuCache;

class Renderer {
public:
    // Throws std::runtime_error when a shader does not build on this GPU.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The scene's cameras and effects into the frame picture of `width` x `height` pixels.
    void Render(Scene* scene, int width, int height);
    // Binds the frame picture so the UI can be drawn over it.
    void BindFrame();
    // Shows the frame picture in the window's back buffer.
    void Present(int drawableWidth, int drawableHeight);
    // The frame picture as it was last finished (UI included once drawn).
    RgbImage ReadFrame() const;
    // Waits until the GPU has drawn everything asked of it (for timing frames).
    void Finish();

    const RenderStats& stats() const;
    GpuCache& cache();

    // The renderer of the open window, or nullptr.
    static Renderer* current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace wc
