#pragma once
// Puts a post-processing profile on the scene. The renderer uses the first enabled global volume.
#include <memory>

#include "platform/core/Behaviour.h"

namespace wc {

class PostProcessProfile;

class PostProcessVolume final : public Behaviour {
    WC_COMPONENT(PostProcessVolume)
public:
    std::shared_ptr<PostProcessProfile> profile;
    bool isGlobal = true;

    void Reflect(Reflector& r) override;

    // The profile in use in the active scene (nullptr when none).
    static PostProcessProfile* activeProfile();
};

} // namespace wc
