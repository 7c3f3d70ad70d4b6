/*
 * Collects injected input events into a state that the game polls frame by frame. The Inject
 * functions pass events to the Apply functions, which update what is held and flag this frame's
 * presses and releases, or defer an event that would clash with one already shown this frame.
 * BeginFrame eases the key axes; EndFrame clears the flags and replays deferred events for the
 * next frame. Everything lives in one static State without a lock, so the calls belong on one
 * thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <stdexcept>

#include "platform/core/Time.h"

namespace wc {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kPadCount = static_cast<int>(GamepadButton::Count);
constexpr int kMouseButtons = 3;

// An event as it was injected, kept whole so that it can be replayed in a later frame.
struct PendingTouch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

struct AxisState {
    InputAxis axis;
    float value = 0;
};

constexpr float kKeyAxisSensitivity = 10;
constexpr float kKeyAxisGravity = 30;

std::vector<AxisState> DefaultAxes() {
    InputAxis h;
    h.name = "Horizontal";
    h.negative = {KeyCode::A, KeyCode::LeftArrow};
    h.positive = {KeyCode::D, KeyCode::RightArrow};
    h.stickAxis = 0;
    InputAxis v;
    v.name = "Vertical";
    v.negative = {KeyCode::S, KeyCode::DownArrow};
    v.positive = {KeyCode::W, KeyCode::UpArrow};
    v.stickAxis = 1;
    // A desktop player expects a released key to stop at once: W also feeds the bike's throttle, and an
    // axis easing back for a third of a second keeps the throttle on long after the thumb has let go.
    // Full in 0.1 s, back to zero in 33 ms.
    for (InputAxis* a : {&h, &v}) {
        a->sensitivity = kKeyAxisSensitivity;
        a->gravity = kKeyAxisGravity;
    }
    return {AxisState{h}, AxisState{v}};
}

struct State {
    // Finished touches stay listed until EndFrame. framePositions runs parallel to this list,
    // index for index, so both must grow and shrink together.
    std::vector<Touch> touches;
    // Position of each finger at the end of the previous frame, for deltas.
    std::vector<Vec2> framePositions;
    std::vector<PendingTouch> deferredTouches;

    // keys is what is held now; keysDown and keysUp are the changes of this frame only. The mouse
    // and pad fields follow the same scheme.
    std::bitset<kKeyCount> keys, keysDown, keysUp;
    std::vector<std::pair<KeyCode, bool>> deferredKeys;

    Vec2 mouse;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<std::pair<int, bool>> deferredMouse;
    float scroll = 0;
    std::string text;

    bool padConnected = false;
    std::bitset<kPadCount> pad, padDown, padUp;
    std::vector<std::pair<GamepadButton, bool>> deferredPad;
    std::array<Vec2, 2> sticks{};

    std::vector<AxisState> axes = DefaultAxes();
};

State& S() {
    static State state;
    return state;
}

// Index of a finger that is down, or -1. A touch that ended this frame is still listed but no
// longer counts, so its id can land again.
int FindTouch(int id) {
    const auto& t = S().touches;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == id && t[i].phase != TouchPhase::Ended && t[i].phase != TouchPhase::Canceled)
            return static_cast<int>(i);
    return -1;
}

bool EndingThisFrame(int id) {
    for (const Touch& t : S().touches)
        if (t.fingerId == id && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) return true;
    return false;
}

// Folds one event into the touch list or defers it. A tap that lands and lifts within one frame
// shows Began in the first frame and Ended in the second, and the second EndFrame drops it.
void ApplyTouch(const PendingTouch& p) {
    State& s = S();
    const int at = FindTouch(p.id);
    switch (p.phase) {
    case TouchPhase::Began:
        if (at >= 0) throw std::invalid_argument("touch " + std::to_string(p.id) + " began but is already down");
        // A finger lifted this frame comes down again next frame, so the lift is seen first.
        if (EndingThisFrame(p.id)) { s.deferredTouches.push_back(p); return; }
        s.touches.push_back(Touch{p.id, p.position, Vec2::zero(), TouchPhase::Began});
        s.framePositions.push_back(p.position);
        return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
        if (at < 0) {
            // The finger's landing is itself waiting for the next frame, so its movement queues
            // behind it.
            for (const PendingTouch& d : s.deferredTouches)
                if (d.id == p.id) { s.deferredTouches.push_back(p); return; }
            throw std::invalid_argument("touch " + std::to_string(p.id) + " moved but is not down");
        }
        // A resting finger needs no update: EndFrame already set its phase and zeroed its delta.
        if (p.phase == TouchPhase::Stationary) return;
        Touch& t = s.touches[at];
        t.position = p.position;
        if (t.phase == TouchPhase::Began) {
            // The frame a finger lands has no movement yet; the next frame measures from here.
            s.framePositions[at] = p.position;
            return;
        }
        // Measured from the end of the previous frame, not from the last event: going from 10 to
        // 12 and then 15 in one frame gives a delta of 5, not 3.
        t.deltaPosition = p.position - s.framePositions[at];
        t.phase = TouchPhase::Moved;
        return;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
        if (at < 0) {
            // As for a move, a lift must stay behind a landing that is still waiting.
            for (const PendingTouch& d : s.deferredTouches)
                if (d.id == p.id) { s.deferredTouches.push_back(p); return; }
            throw std::invalid_argument("touch " + std::to_string(p.id) + " lifted but is not down");
        }
        Touch& t = s.touches[at];
        // Down and up in the same frame: the game sees Began now and the lift in the next frame.
        if (t.phase == TouchPhase::Began) { s.deferredTouches.push_back(p); return; }
        t.position = p.position;
        t.deltaPosition = p.position - s.framePositions[at];
        t.phase = p.phase;
        return;
    }
    }
}

// A down for a held key and an up for a free one change nothing, so keyboard auto-repeat causes no
// further GetKeyDown.
void ApplyKey(KeyCode key, bool down) {
    State& s = S();
    const auto i = static_cast<std::size_t>(key);
    if (key == KeyCode::None || i >= kKeyCount) return;
    if (down) {
        if (s.keys[i]) return;
        if (s.keysUp[i]) { s.deferredKeys.emplace_back(key, down); return; }
        s.keys[i] = true;
        s.keysDown[i] = true;
    } else {
        if (!s.keys[i]) return;
        // Pressed and released within one frame: the release waits, so the key reads as held now
        // and GetKeyUp turns true in the next frame.
        if (s.keysDown[i]) { s.deferredKeys.emplace_back(key, down); return; }
        s.keys[i] = false;
        s.keysUp[i] = true;
    }
}

void ApplyMouse(int button, bool down) {
    State& s = S();
    if (button < 0 || button >= kMouseButtons) return;
    if (down == s.mouseHeld[button]) return;
    // The rule of ApplyKey: a change opposite to one already flagged this frame waits for
    // EndFrame, so a button never reports down and up together.
    if ((down && s.mouseUp[button]) || (!down && s.mouseDown[button])) {
        s.deferredMouse.emplace_back(button, down);
        return;
    }
    s.mouseHeld[button] = down;
    (down ? s.mouseDown : s.mouseUp)[button] = true;
}

void ApplyPad(GamepadButton b, bool down) {
    State& s = S();
    const auto i = static_cast<std::size_t>(b);
    if (i >= kPadCount || s.pad[i] == down) return;
    if ((down && s.padUp[i]) || (!down && s.padDown[i])) {
        s.deferredPad.emplace_back(b, down);
        return;
    }
    s.pad[i] = down;
    (down ? s.padDown : s.padUp)[i] = true;
}

const AxisState& FindAxis(std::string_view name) {
    for (const AxisState& a : S().axes)
        if (a.axis.name == name) return a;
    throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\" (known: \"Horizontal\", \"Vertical\")");
}

// Gives -1, 0 or 1; opposite keys held together cancel out to 0.
float KeysRaw(const InputAxis& a) {
    const State& s = S();
    auto held = [&](const std::array<KeyCode, 2>& keys) {
        for (KeyCode k : keys)
            if (k != KeyCode::None && s.keys[static_cast<std::size_t>(k)]) return true;
        return false;
    };
    return (held(a.positive) ? 1.0f : 0.0f) - (held(a.negative) ? 1.0f : 0.0f);
}

float StickValue(const InputAxis& a) {
    const State& s = S();
    if (!s.padConnected) return 0;
    const float v = a.stickAxis == 0 ? s.sticks[0].x : s.sticks[0].y;
    // The rest of the range is not rescaled: with a dead zone of 0.2, 0.19 reads as 0 and 0.21
    // stays 0.21.
    return std::fabs(v) < a.stickDeadZone ? 0.0f : v;
}

} // namespace

void Input::BeginFrame() {
    // Unscaled time keeps the axes moving while the game is frozen by a time scale of 0. A key
    // injected after this call shows in GetAxisRaw at once, but in GetAxis only after the next
    // BeginFrame.
    const float dt = Time::unscaledDeltaTime();
    for (AxisState& a : S().axes) a.value = StepAxis(a.value, KeysRaw(a.axis), a.axis, dt);
}

void Input::EndFrame() {
    State& s = S();
    std::vector<Touch> kept;
    std::vector<Vec2> keptPositions;
    for (Touch t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2::zero();
        kept.push_back(t);
        keptPositions.push_back(t.position);
    }
    s.touches = std::move(kept);
    s.framePositions = std::move(keptPositions);
    // The flags must go before the replay below; left standing, they would make the Apply
    // functions defer the same events again.
    s.keysDown.reset();
    s.keysUp.reset();
    s.mouseDown = {};
    s.mouseUp = {};
    s.padDown.reset();
    s.padUp.reset();
    s.scroll = 0;
    s.text.clear();

    // Moved out first, because ApplyTouch can defer again. If a landing, a move and a lift are
    // waiting, the first two apply now and the lift goes back for one more frame.
    auto touches = std::move(s.deferredTouches);
    s.deferredTouches.clear();
    for (const PendingTouch& p : touches) ApplyTouch(p);
    auto keys = std::move(s.deferredKeys);
    s.deferredKeys.clear();
    for (auto [k, down] : keys) ApplyKey(k, down);
    auto mouse = std::move(s.deferredMouse);
    s.deferredMouse.clear();
    for (auto [b, down] : mouse) ApplyMouse(b, down);
    auto pad = std::move(s.deferredPad);
    s.deferredPad.clear();
    for (auto [b, down] : pad) ApplyPad(b, down);
}

// Also restores the default axes, dropping what SetAxis changed.
void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// The index is a place in this frame's list, not a finger id, and can shift when EndFrame drops an
// earlier touch.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " with " + std::to_string(t.size()) + " touches");
    return t[index];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
// Already false in the frame that reports the lift.
bool Input::IsFingerDown(int fingerId) { return FindTouch(fingerId) >= 0; }

Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().mouseUp[b]; }
float Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && S().keys[static_cast<std::size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && S().keysDown[static_cast<std::size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k != KeyCode::None && k < KeyCode::Count && S().keysUp[static_cast<std::size_t>(k)]; }
const std::string& Input::inputString() { return S().text; }

float Input::GetAxis(std::string_view name) {
    const AxisState& a = FindAxis(name);
    const float stick = StickValue(a.axis);
    // The stronger source wins and the two are not added: keys at 0.4 against a stick at -0.7 give
    // -0.7.
    return std::fabs(stick) > std::fabs(a.value) ? stick : a.value;
}

float Input::GetAxisRaw(std::string_view name) {
    const AxisState& a = FindAxis(name);
    const float keys = KeysRaw(a.axis);
    // Here held keys outrank the stick whatever its strength. Opposite keys that cancel to 0 let
    // the stick through.
    return keys != 0 ? keys : StickValue(a.axis);
}

// Redefining an axis keeps its current eased value; a new name is added and starts at 0.
void Input::SetAxis(const InputAxis& axis) {
    for (AxisState& a : S().axes)
        if (a.axis.name == axis.name) { a.axis = axis; return; }
    S().axes.push_back(AxisState{axis});
}

bool Input::gamepadConnected() { return S().padConnected; }
bool Input::GetGamepadButton(GamepadButton b) { return b < GamepadButton::Count && S().pad[static_cast<std::size_t>(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return b < GamepadButton::Count && S().padDown[static_cast<std::size_t>(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return b < GamepadButton::Count && S().padUp[static_cast<std::size_t>(b)]; }
Vec2 Input::gamepadLeftStick() { return S().sticks[0]; }
Vec2 Input::gamepadRightStick() { return S().sticks[1]; }

void Input::InjectTouch(int id, TouchPhase phase, Vec2 pixels) { ApplyTouch(PendingTouch{id, phase, pixels}); }
void Input::InjectKey(KeyCode key, bool down) { ApplyKey(key, down); }

void Input::InjectMouseMove(Vec2 pixels) {
    S().mouse = pixels;
    // Dragging with the left button moves a simulated finger. The check is needed because
    // ApplyTouch throws on a move for a finger that is neither down nor waiting to land.
    if (S().mouseHeld[0] && FindTouch(kMouseFingerId) >= 0) ApplyTouch({kMouseFingerId, TouchPhase::Moved, pixels});
}

void Input::InjectMouseButton(int button, bool down, Vec2 pixels) {
    S().mouse = pixels;
    // Read before ApplyMouse updates it; afterwards a real change would look like a repeat to the
    // test below.
    const bool wasHeld = GetMouseButton(button);
    ApplyMouse(button, down);
    if (button != 0 || wasHeld == down) return;
    // The finger may already be gone while the button is held, for instance after a cancelled
    // touch, and lifting it again would throw.
    const bool fingerDown = FindTouch(kMouseFingerId) >= 0;
    if (down && !fingerDown) ApplyTouch({kMouseFingerId, TouchPhase::Began, pixels});
    if (!down && fingerDown) ApplyTouch({kMouseFingerId, TouchPhase::Ended, pixels});
}

// Adds up, so several scroll events in one frame are read as one total; EndFrame sets it back to
// 0.
void Input::InjectScroll(float delta) { S().scroll += delta; }
void Input::InjectText(std::string_view utf8) { S().text += utf8; }
void Input::InjectGamepadButton(GamepadButton b, bool down) { ApplyPad(b, down); }

void Input::InjectGamepadStick(int stick, Vec2 value) {
    if (stick < 0 || stick > 1) return;
    // Each component is clamped on its own, so a diagonal can reach (1,1), which is longer than 1.
    S().sticks[stick] = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
}

void Input::SetGamepadConnected(bool connected) {
    State& s = S();
    s.padConnected = connected;
    if (!connected) {
        // Going through ApplyPad instead of clearing the bits lets the game see a
        // GetGamepadButtonUp for the buttons that were held.
        for (int i = 0; i < kPadCount; ++i) ApplyPad(static_cast<GamepadButton>(i), false);
        s.sticks = {};
    }
}

// Lets go of held keys, pad buttons, touches and mouse buttons by way of ordinary releases, so
// polling code sees them end. Touches finish as Canceled, which the game can tell from a real
// lift.
void Input::ReleaseAll() {
    State& s = S();
    for (int k = 1; k < kKeyCount; ++k) ApplyKey(static_cast<KeyCode>(k), false);
    for (int b = 0; b < kPadCount; ++b) ApplyPad(static_cast<GamepadButton>(b), false);
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // The landing has to be visible for its frame first, so the cancel waits for EndFrame,
        // just as ApplyTouch treats a quick lift.
        if (t.phase == TouchPhase::Began) s.deferredTouches.push_back({t.fingerId, TouchPhase::Canceled, t.position});
        else t.phase = TouchPhase::Canceled;
    }
    // Calls ApplyMouse directly because the loop above has already dealt with the mouse's
    // simulated finger.
    for (int b = 0; b < kMouseButtons; ++b) ApplyMouse(b, false);
}

} // namespace wc
