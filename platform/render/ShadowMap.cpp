/*
 * Draws the shadow casters into a depth texture as the sun sees them and keeps the matrix that
 * leads from world space into it. Render fits a square box round the shadowed part of the camera's
 * view, lines it up with the texel grid, then draws the items that can reach it. The lit pass
 * reads the texture and matrix afterwards, so Render must run before it for each camera. When
 * shadows are off it returns false and leaves both as they were.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include "platform/render/Gl.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlMath.h"
#include "platform/render/GlShader.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderStats.h"

namespace wc {
namespace {
// Casters up to this far beyond the covered sphere (towards the sun) still throw their shadow into it.
constexpr float kCasterReach = 80;
} // namespace

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::Ensure(int size) {
    if (size == size_ && fbo_) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what sampler2DShadow needs: a read returns how far the reference depth
    // passes the test, not the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, the draw and read buffers must be off or some GL versions call
    // the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowMap::Render(const Camera& camera, const Light& sun, const std::vector<DrawItem>& items, GlShader& shader,
                       GpuCache& cache, RenderStats& stats) {
    const float distance = std::min(QualitySettings::shadowDistance(), camera.farClipPlane);
    if (QualitySettings::shadows() == ShadowQuality::Disable || sun.shadows == LightShadows::None || distance <= 0) return false;
    Ensure(QualitySettings::ShadowMapSize(QualitySettings::shadowResolution()));

    // The sphere around the part of the view that gets shadows.
    const Transform& ct = camera.transform();
    const Vec3 pos = ct.position(), fwd = ct.forward(), right = ct.right(), up = ct.up();
    const float t = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180);
    Vec3 corners[8];
    int k = 0;
    for (float d : {camera.nearClipPlane, distance}) {
        const float hh = d * t, hw = hh * camera.aspect();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[k++] = pos + fwd * d + right * (hw * sx) + up * (hh * sy);
    }
    Vec3 centre = Vec3::zero();
    for (const Vec3& c : corners) centre += c;
    centre /= 8;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, Vec3::Distance(c, centre));
    // Rounding up hides tiny float changes as the camera turns, so the box and its texels keep
    // their size.
    radius = std::ceil(radius);

    const Vec3 dir = sun.transform().forward().normalized();
    // The eye backs off past the sphere to take in casters on the sun's side. With radius 50 it
    // stands 130 from the centre, the sphere spans depths 80 to 180, and the far plane lies at
    // 190.
    const Vec3 eye = centre - dir * (radius + kCasterReach);
    // Under a nearly vertical sun the world's up is almost parallel to dir and gives no usable
    // roll, so forward stands in.
    const glm::mat4 view = gl::ViewFromPose(eye, Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up()));
    glm::mat4 proj = gl::Orthographic(radius, radius, 0.1f, 2 * radius + kCasterReach + 10);
    // Moving the box in whole texels keeps shadow edges still while the camera moves.
    glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    // Clip space is 2 wide, so half the map size converts it to texels: at size 2048 an origin of
    // 0.1 is texel 102.4, and the box shifts by -0.4 / 1024 to land on 102.
    const float half = size_ * 0.5f;
    const glm::vec2 o(origin.x * half, origin.y * half);
    proj[3][0] += (std::round(o.x) - o.x) / half;
    proj[3][1] += (std::round(o.y) - o.y) / half;
    lightVP_ = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both faces are drawn, so thin or open meshes cast shadows from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shader.Use();
    shader.SetMatrix("uLightVP", glm::value_ptr(lightVP_));
    // Depth has no material: the sub-meshes one renderer draws with its several materials lie end to end
    // in its index buffer, so they go to the shadow map as one draw.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.castShadows || !item.mesh) continue;
        const Vec3 bc = item.bounds.center();
        const float reach = item.bounds.size().magnitude() * 0.5f;
        const Vec3 v = bc - centre;
        const float along = Vec3::Dot(v, dir);
        const Vec3 perp = v - dir * along;
        // Skips casters whose bounding sphere misses the cylinder swept along the sun's rays, or
        // lies wholly beyond the covered sphere. Casters towards the sun are kept.
        if (perp.magnitude() > radius + reach || along > radius + reach) continue;
        const SubMesh first = item.mesh->subMesh(item.subMesh);
        std::uint32_t count = first.indexCount;
        // Joins following items while mesh, matrix and casting agree and the indices continue
        // without a gap: ranges 0 to 299 and 300 to 449 become one draw of 450. Advancing i keeps
        // the outer loop from drawing them again.
        while (i + 1 < items.size()) {
            const DrawItem& next = items[i + 1];
            const SubMesh sm = next.mesh == item.mesh ? next.mesh->subMesh(next.subMesh) : SubMesh{};
            if (next.mesh != item.mesh || !next.castShadows || next.model != item.model ||
                sm.indexStart != first.indexStart + count)
                break;
            count += sm.indexCount;
            ++i;
        }
        if (count == 0) continue;
        const GpuMesh& g = cache.Upload(*item.mesh);
        shader.SetMatrix("uModel", glm::value_ptr(item.model));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.indexStart) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += count / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

} // namespace wc
