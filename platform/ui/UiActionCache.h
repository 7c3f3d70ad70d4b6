#pragma once
// A widget's bound calls parsed once and parsed again only when the texts change, so calls written
// after the widget woke up (by a builder, a test or the inspector) still count.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiAction.h"

namespace wc {

class UiActionCache {
public:
    const std::vector<UiAction>& Get(const std::vector<std::string>& texts, std::string_view where) {
        if (!parsed_ || texts != source_) {
            source_ = texts;
            actions_ = ParseUiActions(texts, where);
            parsed_ = true;
        }
        return actions_;
    }

private:
    bool parsed_ = false;
    std::vector<std::string> source_;
    std::vector<UiAction> actions_;
};

} // namespace wc
