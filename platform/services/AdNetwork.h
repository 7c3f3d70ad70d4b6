#pragma once
// The advertising network the game's adverts come from: a local stand-in that answers every load
// after a configurable latency of real time, fails a share of the loads with an error and leaves a
// share unfilled, and fills the rest with one of the game's own house adverts. Its answers reach the
// frame loop through the ServiceQueue; draws come from a generator of its own, so a script replays the
// same fills and errors without disturbing the game's random numbers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Rgba.h"

namespace wc {

// What a full-screen or banner advert shows.
struct HouseAd {
    std::string title;
    std::string body;
    std::string action;  // the call-to-action button's text
    Rgba background{0.1f, 0.12f, 0.18f, 1};
    Rgba accent{1, 0.7f, 0, 1};
};

struct AdNetworkSettings {
    double latencySeconds = 1.0;  // from a load to its answer, real time
    float errorRate = 0;          // share of loads that fail with a network error
    float fillRate = 1;           // share of the other loads that get an advert (the rest: no fill)
    float rewardSeconds = 5;      // how long a rewarded advert must be watched
    std::uint32_t seed = 1;
    std::vector<HouseAd> houseAds;
};

// An advert request; the stand-in needs nothing from it, a real network takes targeting from it.
struct AdRequest {};

struct AdError {
    enum Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
    Code code = InternalError;
    std::string message;
};

class AdNetwork {
public:
    static void Configure(AdNetworkSettings settings);
    static const AdNetworkSettings& settings();
    // Reports completion on the frame loop once the network is ready (after one latency).
    static void Initialize(std::function<void()> onComplete);

    // One load's answer: an advert, or the error. `adUnitId` empty is an invalid request.
    struct Answer {
        std::optional<HouseAd> ad;
        std::optional<AdError> error;
    };
    // Asks the network; `onAnswer` runs on the frame loop when the answer arrives.
    static void Fetch(const std::string& adUnitId, std::function<void(Answer)> onAnswer);
};

} // namespace wc
