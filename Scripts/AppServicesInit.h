#pragma once
// Starts the app services at launch: their dependency check runs in the background and its outcome
// goes to the log.
#include "platform/core/Behaviour.h"

namespace wc {

class AppServicesInit : public Behaviour {
    WC_COMPONENT(AppServicesInit)
public:
    void Start() override;
};

} // namespace wc
