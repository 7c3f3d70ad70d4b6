/*
 * Turns browser events into game input in two steps. The handlers, registered by Listen, translate
 * each event and append it to the queue; Feed later replays the queue in order, converts CSS
 * positions to drawn pixels and calls Input. Finger numbers are given out and freed during Feed,
 * so they follow the order of the queue. Presses and typing that the inspector claims are held
 * back there, while the mouse state it reads is still kept up to date.
 */
#include "platform/window/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string>

#include "platform/input/Input.h"

namespace wc {
namespace {

// The key's place on the keyboard ("KeyA", "ArrowUp"), whatever the layout prints on it.
KeyCode FromCode(const char* code) {
    // The arithmetic below relies on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12
    // without gaps: "KeyC" is A + 2.
    const std::string c = code;
    if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F' && c[1] >= '1' && c[1] <= '9') {
        const int n = std::stoi(c.substr(1));
        // "F12" gives n = 12 and so F1 + 11; "F13" fails the test, is not in the table either and
        // ends as None.
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static const std::pair<const char*, KeyCode> kNamed[] = {
        {"ArrowUp", KeyCode::UpArrow}, {"ArrowDown", KeyCode::DownArrow}, {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow}, {"Space", KeyCode::Space}, {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return}, {"Escape", KeyCode::Escape}, {"Tab", KeyCode::Tab},
        {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete}, {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt}, {"AltRight", KeyCode::RightAlt}};
    for (const auto& [name, key] : kNamed)
        if (c == name) return key;
    return KeyCode::None;
}

// One handler serves four event types; whatever is not start, move or end is the cancel that
// Listen also registers.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const WebInput::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? WebInput::Kind::TouchBegan
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Kind::TouchMoved
                                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::Kind::TouchEnded
                                                                     : WebInput::Kind::TouchCanceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists resting fingers too; only those that caused it are queued.
        if (!t.isChanged) continue;
        input.Queue(WebInput::Event(kind, t.identifier, Vec2{static_cast<float>(t.targetX), static_cast<float>(t.targetY)}));
    }
    // Handled here: the browser neither scrolls, zooms nor makes mouse clicks of it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const WebInput::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInput::Kind::MouseDown
                                : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebInput::Kind::MouseUp
                                                                   : WebInput::Kind::MouseMove;
    // The button travels in the event's id field. Feed reads it for presses and releases and
    // ignores it for moves.
    input.Queue(WebInput::Event(kind, e->button, Vec2{static_cast<float>(e->targetX), static_cast<float>(e->targetY)}));
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    WebInput::Event scroll(WebInput::Kind::Scroll);
    // Only the direction is kept, since browsers report the distance in differing units: a deltaY
    // of 120 becomes -1, one of -3 becomes 1.
    scroll.amount = e->deltaY < 0 ? 1.0f : e->deltaY > 0 ? -1.0f : 0.0f;
    static_cast<WebInput*>(self)->Queue(scroll);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const KeyCode key = FromCode(e->code);
    // A key that types one character (its name is that character) also types it.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !e->repeat && !e->ctrlKey && !e->metaKey && std::strlen(e->key) == 1) {
        WebInput::Event typed(WebInput::Kind::Text);
        typed.text = e->key;
        input.Queue(typed);
    }
    // An unmapped key returns false and stays with the browser. A repeat of a mapped key is
    // swallowed without being queued, so holding it gives one KeyDown.
    if (key == KeyCode::None || e->repeat) return key != KeyCode::None;
    WebInput::Event pressed(type == EMSCRIPTEN_EVENT_KEYDOWN ? WebInput::Kind::KeyDown : WebInput::Kind::KeyUp);
    pressed.key = key;
    input.Queue(pressed);
    // The game's keys do not also scroll the page; the browser keeps the others (reload, devtools).
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    // Queued like the rest, so that input from before the loss of focus is replayed before the
    // release.
    static_cast<WebInput*>(self)->Queue(WebInput::Event(WebInput::Kind::Blur));
    return EM_FALSE;
}

} // namespace

// Each handler gets `this` back as its `self` argument.
void WebInput::Listen(const char* canvas) {
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &OnMouse);
    // On the document, not the canvas, so that a drag let go outside the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, &OnMouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, &OnWheel);
    // On the window, because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnBlur);
}

// Maps the browser's finger ids to small numbers. Browser fingers 7 and 9 become 1 and 2; once 7
// lifts, the next new finger is 1 again. With `create` false an unknown finger gives -1, which
// callers must check.
int WebInput::FingerId(long long browserFinger, bool create) {
    auto it = fingers_.find(browserFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Real fingers take the lowest free number from 1; 0 is the mouse.
    int id = 1;
    // Tries each number against all fingers in use: with 1 and 3 taken it stops at 2. The break
    // leaves before `++id`, so `id` is still the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& finger : fingers_) taken = taken || finger.second == id;
        if (!taken) break;
    }
    fingers_[browserFinger] = id;
    return id;
}

void WebInput::Feed(float scale, int height, bool uiMouse, bool uiKeys) {
    // Scales and turns y upwards: at scale 2 and height 1440, CSS (100, 50) becomes (200, 1340).
    auto pixel = [&](Vec2 css) { return Vec2{css.x * scale, height - css.y * scale}; };
    for (const Event& e : queue_) {
        switch (e.kind) {
        case Kind::TouchBegan: {
            const int id = FingerId(e.id, true);
            if (!Input::IsFingerDown(id)) Input::InjectTouch(id, TouchPhase::Began, pixel(e.css));
            break;
        }
        case Kind::TouchMoved: {
            const int id = FingerId(e.id, false);
            // A finger forgotten by a Blur has no number any more, so its later moves are dropped
            // until it touches again.
            if (id >= 0 && Input::IsFingerDown(id)) Input::InjectTouch(id, TouchPhase::Moved, pixel(e.css));
            break;
        }
        case Kind::TouchEnded:
        case Kind::TouchCanceled: {
            const int id = FingerId(e.id, false);
            if (id >= 0 && Input::IsFingerDown(id))
                Input::InjectTouch(id, e.kind == Kind::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled, pixel(e.css));
            // Frees the number only after the end was sent with it, and also when Input no longer
            // had the finger down.
            fingers_.erase(e.id);
            break;
        }
        case Kind::MouseMove:
            mouse_ = e.css;
            Input::InjectMouseMove(pixel(e.css));
            break;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            const bool down = e.kind == Kind::MouseDown;
            mouse_ = e.css;
            // Noted before the inspector check below, as the inspector takes its own clicks from
            // this flag.
            if (e.id == 0) mouseLeft_ = down;
            // Only presses are withheld. Releases go through, so a button pressed in the game and
            // let go over the inspector does not stay down.
            if (down && uiMouse) break;
            // The browser numbers the buttons left 0, middle 1, right 2.
            const int b = e.id == 0 ? 0 : e.id == 2 ? 1 : e.id == 1 ? 2 : -1;
            // Back, forward and other extra buttons map to -1 and are dropped.
            if (b >= 0) Input::InjectMouseButton(b, down, pixel(e.css));
            break;
        }
        case Kind::Scroll: Input::InjectScroll(e.amount); break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            if (!uiKeys) Input::InjectKey(e.key, e.kind == Kind::KeyDown);
            break;
        case Kind::Text:
            if (!uiKeys) Input::InjectText(e.text);
            break;
        case Kind::Blur:
            // Without focus the page may never hear the releases, so all that is held is let go at
            // once.
            fingers_.clear();
            mouseLeft_ = false;
            Input::ReleaseAll();
            break;
        }
    }
    queue_.clear();
}

} // namespace wc
