#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"

namespace wc {
namespace {
// Every source asks for the listener every frame: the enabled ones sign in here instead of being searched
// for, in creation order so that "the first" is the one a search of the scene would find.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> enabled;
    return enabled;
}

bool CreatedBefore(const AudioListener* a, const AudioListener* b) {
    const auto ga = a->gameObject().instanceId(), gb = b->gameObject().instanceId();
    return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
}
} // namespace

void AudioListener::OnEnable() {
    auto& enabled = Enabled();
    enabled.insert(std::upper_bound(enabled.begin(), enabled.end(), this, CreatedBefore), this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

AudioListener* AudioListener::current() {
    Scene* s = SceneManager::activeScene();
    if (!s) return nullptr;
    for (AudioListener* l : Enabled())
        if (&l->gameObject().scene() == s) return l;
    return nullptr;
}

WC_REGISTER_COMPONENT(AudioListener)

} // namespace wc
