#pragma once
// The garage's notification banner: each firing of its animator's "Start" trigger slides it down into
// view, holds it while the message is read, and slides it back out of sight. Real time, so it runs on
// whatever the game's clock does.
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace wc {

class Animator;

class MainMenuNotifyMotion final : public Behaviour {
    WC_COMPONENT(MainMenuNotifyMotion)
public:
    Vec2 shownPosition;
    Vec2 hiddenPosition;
    float slideSeconds = 0.25f;
    float holdSeconds = 2.2f;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Seconds since the last firing; below 0 before the first.
    float age() const { return age_; }

private:
    void Pose(float shown);
    Ref<Animator> animator_;
    float age_ = -1;
};

} // namespace wc
