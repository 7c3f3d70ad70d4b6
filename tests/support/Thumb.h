#pragma once
// Plays frames as the headless game does and taps widgets as a thumb does: down on the widget's
// centre, held a tenth of a second, lifted, and a moment before the next tap.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"

namespace wc::test {

// `first` runs at the start of the first frame, where a player's touch comes in.
inline void PlayFrames(int n, const std::function<void()>& first = {}) {
    for (int i = 0; i < n; ++i) {
        Input::BeginFrame();
        if (i == 0 && first) first();
        Runtime::Frame(1.0 / 60.0);
        Input::EndFrame();
    }
}

inline void PlaySeconds(double s) { PlayFrames(static_cast<int>(s * 60.0 + 0.5)); }

constexpr int kThumbFinger = 7;

// A tap at a point of the screen (pixels from the bottom-left).
inline void TapAt(Vec2 at) {
    PlayFrames(6, [at] { Input::InjectTouch(kThumbFinger, TouchPhase::Began, at); });
    PlayFrames(12, [at] { Input::InjectTouch(kThumbFinger, TouchPhase::Ended, at); });
}

// A tap on a widget; `where` is the point inside it, 0..1 each way from its bottom-left corner.
inline void Tap(GameObject& widget, Vec2 where = {0.5f, 0.5f}) {
    if (!widget.activeInHierarchy()) throw std::logic_error(widget.path() + " is not on the screen to be tapped");
    UIRect* rect = widget.GetComponent<UIRect>();
    if (!rect) throw std::logic_error(widget.path() + " has no rectangle");
    const ScreenRect r = rect->screenRect();
    TapAt({r.min.x + r.width() * where.x, r.min.y + r.height() * where.y});
}

} // namespace wc::test
