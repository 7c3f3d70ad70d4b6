/*
 * Checks start-up needs in two halves split by thread. CheckAndFixDependenciesAsync takes what it
 * needs from the settings and the store, opens a ticket with ServiceQueue and posts the disk test
 * to ServiceWorker; the worker turns both findings into a status through Check and answers the
 * ticket, which brings the continuation back to the frame loop.
 */
#include "platform/services/AppServices.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceWorker.h"
#include "platform/store/Store.h"

namespace wc {
namespace {
constexpr double kCheckSeconds = 0.3;
} // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

// Settings are judged first, so when both inputs are false the result is UnavailableInvalid.
DependencyStatus AppServices::Check(bool settingsLoaded, bool dataDirWritable) {
    if (!settingsLoaded) return DependencyStatus::UnavailableInvalid;
    if (!dataDirWritable) return DependencyStatus::UnavailableMissing;
    return DependencyStatus::Available;
}

void AppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Read on the frame loop, which owns the settings and the store; the worker only looks at the disk.
    const ServiceSettings& s = ServiceSettings::Current();
    const bool settingsLoaded =
        !s.bannerAdUnitId.empty() && !s.interstitialAdUnitId.empty() && !s.rewardedAdUnitId.empty();
    const std::string dataDir = Store::Current().path().parent_path().string();
    const ServiceQueue::Ticket t = ServiceQueue::Expect(kCheckSeconds);
    // The captures are copies because this function may return before the job runs. The
    // continuation must hold a callable, as it is called without a test.
    ServiceWorker::Post([t, settingsLoaded, dataDir, continuation = std::move(continuation)] {
        const DependencyStatus status = Check(settingsLoaded, access(dataDir.c_str(), W_OK) == 0);
        ServiceQueue::Answer(t, [continuation, status] { continuation(status); });
    });
}

} // namespace wc
