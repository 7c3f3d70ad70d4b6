#pragma once
// The browser's touches, mouse and keys turned into the game's input. The page's handlers only queue
// what happened; the frame loop feeds it to the input at the start of its frame, so an event lands on a
// frame boundary as on the desktop.
#include <map>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vec2.h"

namespace wc {

class WebInput {
public:
    // Listens on the canvas (touches, mouse) and the page (keys).
    void Listen(const char* canvas);
    // `scale`: drawn pixels per CSS pixel; `height`: drawn height (to turn y upwards).
    // `uiWantsMouse`/`uiWantsKeys`: the debug inspector is using them.
    void Feed(float scale, int height, bool uiWantsMouse, bool uiWantsKeys);
    // The mouse in CSS pixels, for the inspector.
    Vec2 mouseCss() const { return mouse_; }
    bool mouseLeftDown() const { return mouseLeft_; }

    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCanceled, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp, Text, Blur };
    struct Event {
        explicit Event(Kind k, long long finger = 0, Vec2 at = {}) : kind(k), id(finger), css(at) {}
        Kind kind;
        long long id = 0;      // the browser's finger id, or the mouse button
        Vec2 css;              // position in CSS pixels from the top-left
        float amount = 0;      // scroll
        KeyCode key = KeyCode::None;
        std::string text;      // typed, UTF-8
    };
    void Queue(const Event& e) { queue_.push_back(e); }

private:
    int FingerId(long long browserFinger, bool create);
    std::vector<Event> queue_;
    std::map<long long, int> fingers_;
    Vec2 mouse_;
    bool mouseLeft_ = false;
};

} // namespace wc
