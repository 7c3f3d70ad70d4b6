/*
 * Turns the rendered scene into the final picture through a chain of full-screen draws. Run first
 * decides which effects are on; each of them fills its own reduced-size target and softens it with
 * Blur, and one composite draw then combines the results with the full-size scene. With no effect
 * on, a plain copy replaces the whole chain. The targets are kept between calls, and a current GL
 * context is needed from construction to destruction.
 */
#include "platform/render/PostProcessPass.h"

#include <algorithm>
#include <cmath>
#include "platform/render/Gl.h"

#include "platform/render/Camera.h"
#include "platform/render/GlShader.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Shaders.h"

namespace wc {

PostProcessPass::PostProcessPass()
    : ao_(std::make_unique<GlShader>("ambient occlusion", shaders::kFullscreenVertex, shaders::kAmbientOcclusionFragment)),
      blur_(std::make_unique<GlShader>("blur", shaders::kFullscreenVertex, shaders::kBlurFragment)),
      bright_(std::make_unique<GlShader>("bright pass", shaders::kFullscreenVertex, shaders::kBrightFragment)),
      composite_(std::make_unique<GlShader>("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment)) {
    glGenVertexArrays(1, &vao_);
}

PostProcessPass::~PostProcessPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Draws one triangle without vertex buffers, so its corners have to come from the vertex shader.
// The core profile still demands a bound vertex array, which is why the empty vao_ exists. The
// caller binds target, shader and textures first.
void PostProcessPass::Fullscreen(RenderStats& stats) {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Blurs sideways from a into b, then vertically from b back into a, so the result ends up in a and
// b is scratch space of the same size. A target is never read while it is being drawn to.
void PostProcessPass::Blur(GlTarget& a, GlTarget& b, int passes, RenderStats& stats) {
    blur_->Use();
    blur_->Set("uSource", 0);
    glActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < passes; ++i) {
        // Later passes step further: in a target 480 wide the first pass steps 1/480 and the
        // second 2/480, which widens the blur without more samples.
        const float spread = 1.0f + i;
        b.Bind();
        glBindTexture(GL_TEXTURE_2D, a.color());
        blur_->Set("uStep", spread / a.width(), 0.0f);
        Fullscreen(stats);
        a.Bind();
        glBindTexture(GL_TEXTURE_2D, b.color());
        blur_->Set("uStep", 0.0f, spread / a.height());
        Fullscreen(stats);
    }
}

void PostProcessPass::Run(const GlTarget& scene, GlTarget& out, const PostProcessProfile* profile, const Camera& camera,
                          RenderStats& stats) {
    const AmbientOcclusionEffect* ao = profile ? profile->ambientOcclusion() : nullptr;
    const BloomEffect* bloom = profile ? profile->bloom() : nullptr;
    const DepthOfFieldEffect* dof = profile ? profile->depthOfField() : nullptr;
    const bool useAo = ao && ao->active && ao->intensity > 0;
    const bool useBloom = bloom && bloom->active && bloom->intensity > 0;
    const bool useDof = dof && dof->active;
    const int w = scene.width(), h = scene.height();
    // This path returns before any GL state is switched off, and needs no shader.
    if (!useAo && !useBloom && !useDof) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.fbo());
        glBlitFramebuffer(0, 0, w, h, 0, 0, out.width(), out.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // These stay off when Run returns, so whatever draws next has to enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Occlusion and depth of field work at half size, bloom at a quarter: a 1920 x 1080 scene
    // gives 960 x 540 and 480 x 270. The minimum of 1 keeps tiny windows from asking for an empty
    // target.
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    const int qw = std::max(1, w / 4), qh = std::max(1, h / 4);
    glActiveTexture(GL_TEXTURE0);

    if (useAo) {
        aoA_.Ensure(hw, hh, false);
        aoB_.Ensure(hw, hh, false);
        aoA_.Bind();
        ao_->Use();
        ao_->Set("uDepth", 0);
        glBindTexture(GL_TEXTURE_2D, scene.depth());
        ao_->Set("uTexel", 1.0f / hw, 1.0f / hh);
        ao_->Set("uNear", camera.nearClipPlane);
        ao_->Set("uFar", camera.farClipPlane);
        ao_->Set("uRadius", std::max(0.05f, ao->radius));
        // Pixels that one metre covers at a distance of one metre, with the field of view in
        // degrees and measured vertically. At 60 degrees and hh = 540 this is about 468.
        ao_->Set("uProjScale", hh / (2.0f * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180)));
        Fullscreen(stats);
        Blur(aoA_, aoB_, 1, stats);
    }
    if (useBloom) {
        bloomA_.Ensure(qw, qh, false);
        bloomB_.Ensure(qw, qh, false);
        bloomA_.Bind();
        bright_->Use();
        bright_->Set("uSource", 0);
        bright_->Set("uThreshold", std::clamp(bloom->threshold, 0.0f, 0.99f));
        glBindTexture(GL_TEXTURE_2D, scene.color());
        Fullscreen(stats);
        Blur(bloomA_, bloomB_, 2, stats);
    }
    if (useDof) {
        dofA_.Ensure(hw, hh, false);
        dofB_.Ensure(hw, hh, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dofA_.fbo());
        // Shrinks the picture with linear filtering, which GL allows for colour but not for depth;
        // hence just the colour bit.
        glBlitFramebuffer(0, 0, w, h, 0, 0, hw, hh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        Blur(dofA_, dofB_, 2, stats);
    }

    out.Bind();
    composite_->Use();
    const unsigned units[5] = {scene.color(), scene.depth(), aoA_.color(), bloomA_.color(), dofA_.color()};
    const char* names[5] = {"uScene", "uDepth", "uAo", "uBloom", "uBlurred"};
    for (int i = 0; i < 5; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, units[i]);
        composite_->Set(names[i], i);
    }
    // The targets of inactive effects are bound below their real use, so these switches tell the
    // shader which of the textures count.
    composite_->Set("uUseAo", useAo ? 1 : 0);
    composite_->Set("uUseBloom", useBloom ? 1 : 0);
    composite_->Set("uUseDof", useDof ? 1 : 0);
    composite_->Set("uAoIntensity", useAo ? std::clamp(ao->intensity, 0.0f, 1.0f) : 0.0f);
    composite_->Set("uBloomIntensity", useBloom ? bloom->intensity : 0.0f);
    // The sharp zone grows with the f-number and the focus distance, as with a real lens.
    composite_->Set("uFocus", useDof ? std::max(0.1f, dof->focusDistance) : 10.0f);
    // Focus at 10 m with aperture 5.6 gives a range of 7 m, and aperture 2.8 gives 3.5 m. The
    // lower limit of 0.5 keeps the range from shrinking to nothing.
    composite_->Set("uFocusRange", useDof ? std::max(0.5f, dof->focusDistance * dof->aperture / 8.0f) : 1.0f);
    composite_->Set("uNear", camera.nearClipPlane);
    composite_->Set("uFar", camera.farClipPlane);
    Fullscreen(stats);
    // The loop above leaves unit 4 active; later code that binds a texture without choosing a unit
    // would otherwise hit that one.
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace wc
