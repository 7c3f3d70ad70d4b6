#pragma once
// A text entry box. A tap focuses it; while focused it takes the typed text (filtered by its content
// type: a numeric field takes digits and a leading minus), Backspace deletes, Return ends the edit, and
// a tap elsewhere ends it too. Ending the edit tells `onEndEdit` (the bet amount is read there).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiActionCache.h"
#include "platform/ui/UiEvent.h"

namespace wc {

class Graphic;
class Text;

enum class InputContentType : int { Standard, IntegerNumber, DecimalNumber };

class InputField final : public Behaviour, public IPointerClickHandler {
    WC_COMPONENT(InputField)
public:
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    // 0: no limit. Counts characters, not bytes.
    int characterLimit = 0;
    bool interactable = true;
    Ref<Text> textComponent;
    // Shown while the field is empty and not being edited ("Valor da aposta").
    Ref<Graphic> placeholder;
    std::vector<std::string> onEndEditCalls;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit (and tells onEndEdit) when the field was focused.
    void DeactivateInputField();
    // Sets the text as typing would, through the content filter.
    void SetText(std::string_view value);
    // One frame of typing: the text typed, whether Backspace and Return went down.
    void Type(std::string_view typed, bool backspace, bool submit);

    // `current` with `typed` appended as far as the content type and the limit allow.
    static std::string Filter(std::string current, std::string_view typed, InputContentType type, int limit);

private:
    void Show();
    bool focused_ = false;
    float caretClock_ = 0;
    UiActionCache actions_;
};

} // namespace wc
