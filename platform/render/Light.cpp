/*
 * Registers the light component, lists its reflected fields and finds the scene's sun, searching
 * afresh on each call.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

void Light::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("intensity", intensity);
    r.Field("shadows", shadows);
    r.Field("shadowStrength", shadowStrength);
}

// Null without an active scene or an enabled light. With several enabled, the scene's own order
// decides.
Light* Light::sun() {
    Scene* s = SceneManager::activeScene();
    if (!s) return nullptr;
    for (Light* l : s->FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

WC_REGISTER_COMPONENT(Light)

} // namespace wc
