/*
 * Decides the outcome of advert loads from a seeded generator and delivers it later through the
 * service worker and queue. All calls share one state: settings, generator and the position in the
 * advert list. Configure replaces the settings and restarts the other two, so equal settings
 * followed by equal calls give equal outcomes.
 */
#include "platform/services/AdNetwork.h"

#include <random>

#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceWorker.h"

namespace wc {
namespace {

struct NetworkState {
    AdNetworkSettings settings;
    std::mt19937 random{1};
    std::size_t nextAd = 0;
};

NetworkState& N() {
    static NetworkState n = [] {
        NetworkState s;
        s.settings.houseAds.push_back(HouseAd{"Wheelie City", "Segure o grau e ganhe dinheiro!", "JOGAR"});
        return s;
    }();
    return n;
}

float Draw() { return std::uniform_real_distribution<float>(0, 1)(N().random); }

} // namespace

void AdNetwork::Configure(AdNetworkSettings settings) {
    // An empty list keeps the adverts already set. Together with the default advert in N() this
    // ensures the list is never empty, which the modulo in Fetch relies on.
    if (settings.houseAds.empty()) settings.houseAds = N().settings.houseAds;
    N().random.seed(settings.seed);
    N().nextAd = 0;
    N().settings = std::move(settings);
}

const AdNetworkSettings& AdNetwork::settings() { return N().settings; }

void AdNetwork::Initialize(std::function<void()> onComplete) {
    const ServiceQueue::Ticket t = ServiceQueue::Expect(N().settings.latencySeconds);
    ServiceWorker::Post([t, done = std::move(onComplete)] { ServiceQueue::Answer(t, done); });
}

void AdNetwork::Fetch(const std::string& adUnitId, std::function<void(Answer)> onAnswer) {
    // The outcome is drawn here, on the frame loop, so the draws keep their order whatever the worker does.
    Answer answer;
    // An empty id uses no draw, an error one, and other loads two. With errorRate 0.1 and fillRate
    // 0.8, about 0.9 * 0.8 = 72% get an advert.
    if (adUnitId.empty()) {
        answer.error = AdError{AdError::InvalidRequest, "ad unit id is empty"};
    } else if (Draw() < N().settings.errorRate) {
        answer.error = AdError{AdError::NetworkError, "network error"};
    } else if (Draw() >= N().settings.fillRate) {
        answer.error = AdError{AdError::NoFill, "no fill"};
    } else {
        const auto& ads = N().settings.houseAds;
        // Adverts take turns, and only filled loads advance the turn.
        answer.ad = ads[N().nextAd++ % ads.size()];
    }
    const ServiceQueue::Ticket t = ServiceQueue::Expect(N().settings.latencySeconds);
    // mutable lets the captured answer and callback be moved on instead of copied.
    ServiceWorker::Post([t, answer = std::move(answer), done = std::move(onAnswer)]() mutable {
        ServiceQueue::Answer(t, [answer = std::move(answer), done = std::move(done)] { done(answer); });
    });
}

} // namespace wc
