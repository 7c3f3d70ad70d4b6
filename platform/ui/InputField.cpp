/*
 * Edits a line of UTF-8 text while the field has focus and mirrors it, with a blinking caret, into
 * a text widget. A click activates the field, Type feeds it a frame of input, and submitting,
 * disabling or deactivating it ends the edit and reports the text. Typed and assigned text both
 * pass through Filter, and Show must run after a change of text or focus to bring the widgets in
 * line.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

// The caret blinks at this period in seconds of real time.
constexpr float kCaretPeriod = 1.0f;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one character.
std::size_t CountChars(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Length of the UTF-8 character starting at s[i].
std::size_t CharLength(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A stray continuation byte or an invalid lead byte counts as length 1, so a loop stepping by
    // this length still advances.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // The clamp keeps a character cut off at the end of the string from reaching past it.
    return std::min(n, s.size() - i);
}

// Drops trailing continuation bytes up to and including the lead byte, so a whole character goes
// at once. An empty string stays empty.
void PopChar(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

} // namespace

std::string InputField::Filter(std::string current, std::string_view typed, InputContentType type, int limit) {
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t len = CharLength(typed, i);
        const std::string_view ch = typed.substr(i, len);
        i += len;
        // The text already present counts towards the limit, but it is not shortened if it is
        // over.
        if (limit > 0 && CountChars(current) >= static_cast<std::size_t>(limit)) break;
        if (ch == "\n" || ch == "\r" || ch == "\t") continue;
        if (type != InputContentType::Standard) {
            // A multi-byte character becomes '\0' here and so fails each of the numeric tests
            // below.
            const char c = ch.size() == 1 ? ch[0] : '\0';
            const bool digit = c >= '0' && c <= '9';
            // The tests look at what has been accepted so far: "-1.5.2" becomes "-1.52" in a
            // decimal field and "-152" in an integer field.
            const bool minus = c == '-' && current.empty();
            const bool point = type == InputContentType::DecimalNumber && c == '.' &&
                               current.find('.') == std::string::npos;
            if (!digit && !minus && !point) continue;
        }
        current += ch;
    }
    return current;
}

void InputField::Reflect(Reflector& r) {
    r.Field("text", text);
    r.Field("contentType", contentType);
    r.Field("characterLimit", characterLimit);
    r.Field("interactable", interactable);
    r.Field("textComponent", textComponent);
    r.Field("placeholder", placeholder);
    r.Field("onEndEdit", onEndEditCalls);
}

void InputField::Awake() {
    Show();
}

void InputField::Update() {
    caretClock_ += Time::unscaledDeltaTime();
    Show();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_) return;
    focused_ = true;
    caretClock_ = 0;
    gameObject().scene().System<EventSystem>().SetFocus(this);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything is notified, so a handler that calls back in here stops at the guard
    // and the end of the edit is reported once.
    focused_ = false;
    if (EventSystem* es = gameObject().scene().FindSystem<EventSystem>())
        if (es->focused() == this) es->SetFocus(nullptr);
    Show();
    onEndEdit.Invoke(text);
    const Json v = text;
    const std::string where = gameObject().path() + " onEndEdit";
    InvokeUiActions(actions_.Get(onEndEditCalls, where), gameObject().scene(), where, &v);
}

void InputField::SetText(std::string_view value) {
    const std::string next = Filter("", value, contentType, characterLimit);
    if (next == text) return;
    text = next;
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Type(std::string_view typed, bool backspace, bool submit) {
    if (!focused_) return;
    std::string next = text;
    if (backspace) PopChar(next);
    // Backspace has already been applied, so a frame with both deletes an old character and then
    // appends the new ones.
    next = Filter(std::move(next), typed, contentType, characterLimit);
    if (next != text) {
        text = next;
        // Restarting the clock keeps the caret visible right after a change.
        caretClock_ = 0;
        onValueChanged.Invoke(text);
    }
    Show();
    // Submit comes last so that text typed in the same frame is part of what onEndEdit receives.
    if (submit) DeactivateInputField();
}

void InputField::Show() {
    // The caret shows in the first half of each period: on at 0.3 s, off at 0.7 s, on again at 1.2
    // s.
    const bool caret = focused_ && std::fmod(caretClock_, kCaretPeriod) < kCaretPeriod / 2;
    if (Text* t = textComponent.get()) t->text = text + (caret ? "|" : "");
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty() && !focused_);
}

WC_REGISTER_COMPONENT(InputField)

} // namespace wc
