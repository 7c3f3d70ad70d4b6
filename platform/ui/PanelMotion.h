#pragma once
// Moves a panel in and out as its animation clips would, driven by an animator's parameters: while the
// bool `parameter` (and `alsoRequires`, when named) is true the panel eases to `shownPosition` and its
// own image fades to `shownAlpha`; otherwise it eases back out and stops catching touches. With
// `trigger` set the parameter is a trigger instead: each firing replays the entrance from the hidden
// position. It runs on real time, so menus still move while the game is frozen.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace wc {

class Animator;

class PanelMotion final : public Behaviour {
    WC_COMPONENT(PanelMotion)
public:
    // The animator whose parameters drive the panel; the nearest one on this object or above it when empty.
    Ref<Animator> animator;
    std::string parameter;
    std::string alsoRequires;
    bool trigger = false;
    Vec2 shownPosition;
    Vec2 hiddenPosition;
    // Seconds for the whole way in or out.
    float duration = 0.3f;
    // The alpha of the panel's own image when shown; below 0 the image's alpha is left alone.
    float shownAlpha = -1;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // 0 hidden .. 1 shown, before easing.
    float progress() const { return progress_; }

private:
    bool Wanted();
    void Pose();
    float progress_ = 0;
};

// The ease of the slide: fast out of the start, settling softly into place.
float PanelEase(float t);

} // namespace wc
