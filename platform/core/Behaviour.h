#pragma once
// A component with a life: the runtime calls it at creation, on enable, at start, every physics step,
// every frame, late every frame, on disable and destroy, and on collision and trigger events.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

namespace wc {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a sequence owned by this behaviour; its first step runs before this returns.
    CoroutineHandle StartCoroutine(Coroutine sequence);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

private:
    friend class Scene;
    void NotifyEnabledState();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable has been called and OnDisable not yet
};

} // namespace wc
