#pragma once
// The app-services SDK's start-up: it checks, off the frame loop, that what it needs on this device is
// there (its settings, the data folder) and answers with a dependency status.
#include <functional>
#include <string_view>

namespace wc {

enum class DependencyStatus : int { Available, UnavailableMissing, UnavailableInvalid };
std::string_view DependencyStatusName(DependencyStatus status);

class AppServices {
public:
    // The service's name as its log lines give it.
    static constexpr std::string_view kName = "Wheelie Services";

    // `continuation` runs on the frame loop with the result.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The status for what the check found: settings without advert placements are invalid, a data
    // folder the game cannot write is missing.
    static DependencyStatus Check(bool settingsLoaded, bool dataDirWritable);
};

} // namespace wc
