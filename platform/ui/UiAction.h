#pragma once
// A widget's bound call, written in data as text:
//   "ThirdPersonController.EnterBike"          the first such component in the scene
//   "ThirdPersonController.SetManobra(2)"      with arguments (JSON values)
//   "Canvas/Pause:GameManager.ToggleDrone"     on the object at that path
// The call goes through the component's reflected operations. An operation that takes one argument and
// is bound without any gets the widget's value (a toggle's state, a slider's value, a picked colour).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

namespace wc {

class Scene;

class UiAction {
public:
    // Throws std::invalid_argument with the reason when the text is not a call.
    static UiAction Parse(std::string_view text);

    // Throws std::runtime_error naming the call when its component or operation is missing, or when the
    // operation refuses its arguments.
    void Invoke(Scene& scene, const Json* widgetValue = nullptr) const;

    const std::string& text() const { return text_; }
    const std::string& typeName() const { return typeName_; }
    const std::string& operation() const { return operation_; }

private:
    std::string text_;
    std::string objectPath_;
    std::string typeName_;
    std::string operation_;
    std::string argsJson_;  // a JSON array, empty when written without parentheses
};

// Parses a widget's bound calls, logging (and dropping) the ones that are not calls.
std::vector<UiAction> ParseUiActions(const std::vector<std::string>& texts, std::string_view where);
// Runs the calls, logging the ones that fail so one broken binding does not stop the others.
void InvokeUiActions(const std::vector<UiAction>& actions, Scene& scene, std::string_view where,
                     const Json* widgetValue = nullptr);

} // namespace wc
