#pragma once
// GLSL of the renderer, written for 3.3 core and kept close to GLSL ES 3.0.
namespace wc::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
extern const char* const kAmbientOcclusionFragment;
extern const char* const kBlurFragment;
extern const char* const kBrightFragment;
extern const char* const kCompositeFragment;

} // namespace wc::shaders
