/*
 * Turns a scene into a finished picture. Render gathers the scene's meshes once into a flat list
 * of draw items, with static meshes merged into batches, then draws that list for each of the
 * scene's cameras into one shared target. The post pass takes that target and fills the frame
 * target, which BindFrame, Present and ReadFrame then use, so a Render call has to come first.
 * Draw items hold plain pointers and last only until the next Collect.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include "platform/render/Gl.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawItem.h"
#include "platform/render/GlMath.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlTarget.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessPass.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/StaticBatcher.h"
#include "platform/render/Texture.h"

namespace wc {
namespace {

// Returned by reference so the constructor and destructor can write it. The renderer built last
// wins, and a destructor clears the pointer only while it still names its own object.
Renderer*& Current() {
    static Renderer* current = nullptr;
    return current;
}

// Walks up the parents, each matrix multiplying from the left, so the local placement applies
// first. Under an unrotated parent at x = 10 with scale 2, a child at local x = 3 lands at world x
// = 16.
glm::mat4 WorldMatrix(const Transform& t) {
    const glm::mat4 local = gl::ModelMatrix(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

// Six planes read straight from a clip matrix: a point is inside when -w <= x, y, z <= w, and each
// half of that is the last row plus or minus row i. glm indexes columns first, so m[c][3] runs
// along the last row. The planes are not normalised, since only the sign of a distance is used.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        for (int i = 0; i < 3; ++i) {
            planes[i * 2] = glm::vec4(m[0][3] + m[0][i], m[1][3] + m[1][i], m[2][3] + m[2][i], m[3][3] + m[3][i]);
            planes[i * 2 + 1] = glm::vec4(m[0][3] - m[0][i], m[1][3] - m[1][i], m[2][3] - m[2][i], m[3][3] - m[3][i]);
        }
    }
    // Tests only the corner farthest along each plane's normal: if that one is behind, the whole
    // box is. A box near a frustum edge can pass while fully outside, which costs a draw but loses
    // no visible object.
    bool Visible(const Bounds& b) const {
        if (b.empty) return false;
        for (const glm::vec4& p : planes) {
            const glm::vec3 far(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y, p.z > 0 ? b.max.z : b.min.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

void SetColor3(GlShader& s, const char* name, Rgba c, float k = 1) { s.Set(name, c.r * k, c.g * k, c.b * k); }

} // namespace

struct Renderer::Impl {
    GlShader lit{"lit", shaders::kLitVertex, shaders::kLitFragment};
    GlShader shadow{"shadow", shaders::kShadowVertex, shaders::kShadowFragment};
    GlShader sky{"sky", shaders::kFullscreenVertex, shaders::kSkyFragment};
    GpuCache cache;
    StaticBatcher batcher;
    ShadowMap shadowMap;
    PostProcessPass post;
    GlTarget scene, frame;
    // Core profile GL needs a vertex array bound for a draw, so the sky's attribute-free triangle
    // uses this empty one.
    unsigned emptyVao = 0;
    RenderStats stats;
    std::uint64_t frameNumber = 0;
    std::vector<DrawItem> items;
    // Serials of the batch meshes now on the GPU, needed because the batcher already holds the new
    // set when the old copies are released.
    std::vector<std::uint64_t> residentBatches;

    void Collect(Scene& s);
    void KeepBatchesOnGpu();
    void DrawCamera(const Camera& cam, bool first, const Light* sun);
    void DrawItems(const std::vector<const DrawItem*>& list);
};

void Renderer::Impl::Collect(Scene& s) {
    items.clear();
    std::vector<MeshRenderer*> statics;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (&r->gameObject().scene() != &s || !r->mesh || r->sharedMaterials.empty()) continue;
        if (r->isStatic) {
            statics.push_back(r);
            continue;
        }
        if (!r->enabled) continue;
        const glm::mat4 model = WorldMatrix(r->transform());
        const Bounds bounds = r->worldBounds();
        for (int sub = 0; sub < r->mesh->subMeshCount(); ++sub) {
            // Sub-meshes beyond the material list reuse the last material: three sub-meshes with
            // two materials draw with materials 0, 1 and 1.
            const Material* m = r->sharedMaterials[std::min<std::size_t>(sub, r->sharedMaterials.size() - 1)].get();
            if (!m) continue;
            // Sub-meshes go in one after another in index order, which lets the shadow pass join
            // them into one draw. Each carries the whole renderer's bounds, so they are culled
            // together.
            items.push_back(DrawItem{r->mesh.get(), sub, m, model, bounds, r->castShadows, r->receiveShadows});
        }
    }
    // Hidden static renderers leave their batch: they are not in the list the batches are built from.
    std::erase_if(statics, [](MeshRenderer* r) { return !r->enabled; });
    if (batcher.Update(statics)) KeepBatchesOnGpu();
    for (const StaticBatcher::Batch& b : batcher.batches())
        items.push_back(DrawItem{b.mesh.get(), 0, b.material.get(), glm::mat4(1), b.bounds, b.castShadows, b.receiveShadows});
    stats.staticBatches = static_cast<int>(batcher.batches().size());
}

// The batches are the city's drawing in world space, a second copy of every static mesh: they go to the
// GPU all at once and their CPU lists are freed. The last set's GPU copies go with them.
void Renderer::Impl::KeepBatchesOnGpu() {
    for (const std::uint64_t serial : residentBatches) cache.Release(serial);
    residentBatches.clear();
    for (const StaticBatcher::Batch& b : batcher.batches()) {
        cache.UploadResident(*b.mesh);
        b.mesh->ReleaseCpuCopy();
        residentBatches.push_back(b.mesh->serial());
    }
}

// Expects the lit shader in use with the camera's uniforms set. Material uniforms are sent only
// when the material pointer changes from one item to the next, so a list grouped by material costs
// less.
void Renderer::Impl::DrawItems(const std::vector<const DrawItem*>& list) {
    const Material* current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem* item : list) {
        const SubMesh sm = item->mesh->subMesh(item->subMesh);
        if (sm.indexCount == 0) continue;
        const GpuMesh& g = cache.Upload(*item->mesh);
        if (item->material != current) {
            current = item->material;
            const Material& m = *current;
            lit.Set("uColor", m.color.r, m.color.g, m.color.b, m.color.a);
            lit.Set("uMetallic", m.metallic());
            lit.Set("uGlossiness", m.glossiness());
            SetColor3(lit, "uEmission", m.emission);
            lit.Set("uUvScaleOffset", m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
            glBindTexture(GL_TEXTURE_2D, m.mainTexture ? cache.Upload(*m.mainTexture) : cache.White());
        }
        lit.SetMatrix("uModel", glm::value_ptr(item->model));
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the stretched surface.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item->model)));
        lit.SetMatrix3("uNormalMatrix", glm::value_ptr(normal));
        lit.Set("uReceiveShadows", item->receiveShadows ? 1 : 0);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sm.indexStart) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += sm.indexCount / 3;
    }
    glBindVertexArray(0);
}

void Renderer::Impl::DrawCamera(const Camera& cam, bool first, const Light* sun) {
    const Transform& ct = cam.transform();
    const glm::mat4 view = gl::ViewFromPose(ct.position(), ct.rotation());
    const glm::mat4 proj = gl::Perspective(cam.fieldOfView, static_cast<float>(scene.width()) / scene.height(),
                                           cam.nearClipPlane, cam.farClipPlane);
    const RenderSettingsValues& rs = RenderSettings::values();

    bool shadows = false;
    // The shadow pass gets the full item list, not the culled one, because an object outside the
    // view can still throw its shadow into it.
    if (sun) shadows = shadowMap.Render(cam, *sun, items, shadow, cache, stats);

    // The shadow pass leaves its own framebuffer bound and face culling off, so target and state
    // are set again here.
    scene.Bind();
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1, equal to the cleared value; a plain GL_LESS test would reject
    // it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our frame is left-handed: a face seen clockwise is a front face.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Depth is cleared for each camera, but colour only for the first, so a later camera draws
        // over the picture made so far.
        glClear(GL_DEPTH_BUFFER_BIT | (first ? GL_COLOR_BUFFER_BIT : 0));
    }

    const Frustum frustum(proj * view);
    std::vector<const DrawItem*> opaque, transparent;
    for (const DrawItem& item : items) {
        if (!frustum.Visible(item.bounds)) {
            ++stats.renderersCulled;
            continue;
        }
        (item.material->transparent ? transparent : opaque).push_back(&item);
    }
    // Pointer order means nothing in itself; it only puts items with the same material side by
    // side for DrawItems.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) { return a->material < b->material; });
    const Vec3 eye = ct.position();
    // Blending mixes with what is already in the target, so the farthest goes first. Distance is
    // taken to the centre of the bounds, and items at equal distance have no fixed order.
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
        return Vec3::Distance(a->bounds.center(), eye) > Vec3::Distance(b->bounds.center(), eye);
    });
    stats.renderersDrawn += static_cast<int>(opaque.size() + transparent.size());

    lit.Use();
    lit.SetMatrix("uView", glm::value_ptr(view));
    lit.SetMatrix("uProj", glm::value_ptr(proj));
    lit.SetMatrix("uLightVP", glm::value_ptr(shadowMap.lightViewProjection()));
    lit.Set("uTex", 0);
    lit.Set("uShadowMap", 1);
    // The light shines along its forward axis, so the way to the sun is the opposite. Without a
    // sun the fixed direction still gives the shaders a vector they can normalise, while the black
    // sun colour removes its light.
    const Vec3 toSun = sun ? -sun->transform().forward().normalized() : Vec3{0.3f, 0.8f, 0.2f}.normalized();
    lit.Set("uSunDir", toSun.x, toSun.y, toSun.z);
    if (sun) SetColor3(lit, "uSunColor", sun->color, sun->intensity);
    else lit.Set("uSunColor", 0.0f, 0.0f, 0.0f);
    SetColor3(lit, "uAmbientSky", rs.ambientSkyColor, rs.ambientIntensity);
    SetColor3(lit, "uAmbientGround", rs.ambientGroundColor, rs.ambientIntensity);
    SetColor3(lit, "uSkyTop", rs.skyTopColor);
    SetColor3(lit, "uSkyHorizon", rs.skyHorizonColor);
    lit.Set("uCamPos", eye.x, eye.y, eye.z);
    lit.Set("uFog", rs.fog ? 1 : 0);
    SetColor3(lit, "uFogColor", rs.fogColor);
    lit.Set("uFogStart", rs.fogStartDistance);
    lit.Set("uFogEnd", rs.fogEndDistance);
    lit.Set("uShadowOn", shadows ? 1 : 0);
    lit.Set("uShadowSoft", QualitySettings::shadows() == ShadowQuality::All && sun && sun->shadows == LightShadows::Soft ? 1 : 0);
    lit.Set("uShadowStrength", sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    // The lower limit keeps the shader from dividing by zero when it fades shadows out.
    lit.Set("uShadowDistance", std::max(0.01f, QualitySettings::shadowDistance()));
    lit.Set("uShadowTexel", shadowMap.texelSize());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    DrawItems(opaque);

    // Drawn after the opaque items, so the depth test leaves it only the pixels they did not
    // cover.
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky.Use();
        glm::mat4 rotationOnly = view;
        // Dropping the translation makes each unprojected pixel a direction from the eye, so the
        // sky does not shift as the camera moves.
        rotationOnly[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 inv = glm::inverse(proj * rotationOnly);
        sky.SetMatrix("uInvViewProj", glm::value_ptr(inv));
        SetColor3(sky, "uTop", rs.skyTopColor);
        SetColor3(sky, "uHorizon", rs.skyHorizonColor);
        SetColor3(sky, "uGround", rs.groundColor);
        sky.Set("uSunDir", toSun.x, toSun.y, toSun.z);
        if (sun) SetColor3(sky, "uSunColor", sun->color, sun->intensity);
        else sky.Set("uSunColor", 0.0f, 0.0f, 0.0f);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // Transparent items come after the sky so that they blend over it. The depth test still hides
    // them behind solid surfaces, but with depth writes off they do not cut each other out.
    if (!transparent.empty()) {
        lit.Use();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    glGenVertexArrays(1, &impl_->emptyVao);
    Current() = this;
}

Renderer::~Renderer() {
    if (impl_->emptyVao) glDeleteVertexArrays(1, &impl_->emptyVao);
    if (Current() == this) Current() = nullptr;
}

Renderer* Renderer::current() { return Current(); }
const RenderStats& Renderer::stats() const { return impl_->stats; }
GpuCache& Renderer::cache() { return impl_->cache; }

void Renderer::Render(Scene* s, int width, int height) {
    Impl& d = *impl_;
    // A window of zero height would otherwise divide by zero in the aspect ratio.
    width = std::max(1, width);
    height = std::max(1, height);
    d.stats = RenderStats{};
    d.cache.SetFrame(++d.frameNumber);
    d.scene.Ensure(width, height, true);
    d.frame.Ensure(width, height, false);

    std::vector<Camera*> cameras;
    if (s)
        for (Camera* c : Camera::allCameras())
            if (&c->gameObject().scene() == s) cameras.push_back(c);
    if (!s || cameras.empty()) {
        d.frame.Bind();
        glClearColor(0.05f, 0.05f, 0.06f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        d.cache.EndFrame(d.frameNumber);
        return;
    }
    d.Collect(*s);
    const Light* sun = Light::sun();
    if (sun && &sun->gameObject().scene() != s) sun = nullptr;
    for (std::size_t i = 0; i < cameras.size(); ++i) d.DrawCamera(*cameras[i], i == 0, sun);
    // Each camera clears the depth buffer, so the depth left in the scene target belongs to the
    // last one, the camera passed here.
    d.post.Run(d.scene, d.frame, PostProcessVolume::activeProfile(), *cameras.back(), d.stats);
    d.cache.EndFrame(d.frameNumber);
}

void Renderer::BindFrame() { impl_->frame.Bind(); }

void Renderer::Present(int w, int h) {
    const GlTarget& f = impl_->frame;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, f.width(), f.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Finish() { glFinish(); }

RgbImage Renderer::ReadFrame() const {
    const GlTarget& f = impl_->frame;
    RgbImage img;
    // Without a framebuffer the picture stays 0 x 0, which SavePng reports as no picture.
    if (!f.fbo()) return img;
    img.width = f.width();
    img.height = f.height();
    // RGBA is the read-back every GL and GLES offers; the picture keeps RGB.
    const std::size_t count = static_cast<std::size_t>(img.width) * img.height;
    std::vector<unsigned char> rgba(count * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f.fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    img.pixels.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < 3; ++c) img.pixels[i * 3 + c] = rgba[i * 4 + c];
    return img;
}

} // namespace wc
