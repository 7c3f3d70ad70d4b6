#pragma once
// The sun's shadow map: depth seen from the sun over a box that follows the camera and covers the
// shadow distance. Its size and reach follow the quality settings.
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/DrawItem.h"

namespace wc {

class Camera;
class GlShader;
class GpuCache;
class Light;
struct RenderStats;

class ShadowMap {
public:
    ~ShadowMap();
    // Fits the box for this camera and sun and draws the casters; false when shadows are off.
    bool Render(const Camera& camera, const Light& sun, const std::vector<DrawItem>& items, GlShader& shader,
                GpuCache& cache, RenderStats& stats);

    const glm::mat4& lightViewProjection() const { return lightVP_; }
    unsigned texture() const { return texture_; }
    float texelSize() const { return size_ > 0 ? 1.0f / size_ : 0.0f; }

private:
    void Ensure(int size);
    unsigned fbo_ = 0, texture_ = 0;
    int size_ = 0;
    glm::mat4 lightVP_{1};
};

} // namespace wc
