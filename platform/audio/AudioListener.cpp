#include "platform/audio/AudioListener.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

AudioListener* AudioListener::current() {
    Scene* s = SceneManager::activeScene();
    if (!s) return nullptr;
    for (AudioListener* l : s->FindObjectsOfType<AudioListener>())
        if (l->enabled()) return l;
    return nullptr;
}

WC_REGISTER_COMPONENT(AudioListener)

} // namespace wc
