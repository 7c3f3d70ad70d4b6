/*
 * Finds the post-processing profile of the active scene by searching its volumes afresh on each
 * call, so enabling, disabling or replacing a volume's profile counts from the next call.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PostProcessProfile.h"

namespace wc {

void PostProcessVolume::Reflect(Reflector& r) {
    r.Field("profile", profile);
    r.Field("isGlobal", isGlobal);
}

PostProcessProfile* PostProcessVolume::activeProfile() {
    Scene* s = SceneManager::activeScene();
    if (!s) return nullptr;
    // Volumes are not blended: the first match wins, and one without a profile is passed over.
    for (PostProcessVolume* v : s->FindObjectsOfType<PostProcessVolume>())
        if (v->enabled() && v->isGlobal && v->profile) return v->profile.get();
    return nullptr;
}

WC_REGISTER_COMPONENT(PostProcessVolume)

} // namespace wc
