/*
 * Turns activation and the enabled flag into lifecycle calls: Awake once, then OnEnable and
 * OnDisable in alternation, with Start queued on the scene. SetEnabled, OnActivated and
 * OnDeactivated all go through NotifyEnabledState, which compares the wanted state with the last
 * one announced. Sequences are run by Runtime, with this behaviour as owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace wc {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    NotifyEnabledState();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && alive() && gameObject().activeInHierarchy(); }

void Behaviour::NotifyEnabledState() {
    const bool shouldRun = enabled_ && alive() && isActivated();
    if (shouldRun && !enabledNotified_) {
        // Set before the call, so a SetEnabled inside OnEnable already sees it as announced.
        enabledNotified_ = true;
        OnEnable();
        if (!started_) gameObject().scene().QueueStart(*this);
    } else if (!shouldRun && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

void Behaviour::OnActivated() {
    // Awake runs even on a disabled behaviour.
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    NotifyEnabledState();
}

void Behaviour::OnDeactivated() {
    NotifyEnabledState();
    // A sequence belongs to its object: it ends when the object stops being active.
    Runtime::StopAllOf(*this);
}

void Behaviour::OnRemoved() {
    // One that never became active had no Awake, so it gets no OnDestroy.
    if (awoken_) OnDestroy();
    Runtime::StopAllOf(*this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine sequence) {
    if (!alive() || !gameObject().activeInHierarchy()) {
        Log::Warning("sequence not started: " + gameObject().path() + " is inactive");
        return {};
    }
    return Runtime::Start(*this, std::move(sequence));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { Runtime::Stop(handle); }

void Behaviour::StopAllCoroutines() { Runtime::StopAllOf(*this); }

} // namespace wc
