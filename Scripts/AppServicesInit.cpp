/*
 * Requests the dependency check in Start and passes a callback that captures nothing, so the
 * callback does not depend on this component still existing when the status arrives; both outcomes
 * are only logged.
 */
#include "Scripts/AppServicesInit.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/AppServices.h"

namespace wc {

WC_REGISTER_COMPONENT(AppServicesInit)

void AppServicesInit::Start() {
    AppServices::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        if (status == DependencyStatus::Available)
            Log::Info(std::string(AppServices::kName) + ": analytics ativo.");
        else
            Log::Error("Erro ao inicializar " + std::string(AppServices::kName) + ": " +
                       std::string(DependencyStatusName(status)));
    });
}

} // namespace wc
