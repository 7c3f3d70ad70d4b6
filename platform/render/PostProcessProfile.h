#pragma once
// The screen effects of a scene. A profile may or may not carry each effect; one it carries can be
// switched on and off (the graphics menu switches ambient occlusion and bloom, the drone view depth of
// field).
#include <optional>
#include <string>

namespace wc {

struct AmbientOcclusionEffect {
    bool active = true;
    float intensity = 0.8f;
    // World radius of the occlusion sampling, metres.
    float radius = 0.6f;
};

struct BloomEffect {
    bool active = true;
    float intensity = 0.7f;
    // Brightness (0..1 of white) above which a pixel glows.
    float threshold = 0.82f;
};

struct DepthOfFieldEffect {
    bool active = true;
    // Metres from the camera that stay sharp.
    float focusDistance = 10;
    // Smaller is blurrier away from the focus (a photographer's f-number).
    float aperture = 5.6f;
    float focalLength = 50;
};

class PostProcessProfile {
public:
    std::string name = "PostProcessProfile";

    // nullptr when the profile does not carry the effect.
    AmbientOcclusionEffect* ambientOcclusion() { return ao_ ? &*ao_ : nullptr; }
    BloomEffect* bloom() { return bloom_ ? &*bloom_ : nullptr; }
    DepthOfFieldEffect* depthOfField() { return dof_ ? &*dof_ : nullptr; }
    const AmbientOcclusionEffect* ambientOcclusion() const { return ao_ ? &*ao_ : nullptr; }
    const BloomEffect* bloom() const { return bloom_ ? &*bloom_ : nullptr; }
    const DepthOfFieldEffect* depthOfField() const { return dof_ ? &*dof_ : nullptr; }

    AmbientOcclusionEffect& AddAmbientOcclusion() { return ao_.emplace(); }
    BloomEffect& AddBloom() { return bloom_.emplace(); }
    DepthOfFieldEffect& AddDepthOfField() { return dof_.emplace(); }
    void RemoveAmbientOcclusion() { ao_.reset(); }
    void RemoveBloom() { bloom_.reset(); }
    void RemoveDepthOfField() { dof_.reset(); }

private:
    std::optional<AmbientOcclusionEffect> ao_;
    std::optional<BloomEffect> bloom_;
    std::optional<DepthOfFieldEffect> dof_;
};

} // namespace wc
