/*
 * Reads the device-service settings and the house adverts from two asset files and installs them
 * as process-wide state. LoadServiceSettings is the entry point and runs Load until it has
 * succeeded once. Load fills a local ServiceSettings and then a local AdNetworkSettings, checking
 * values as it goes, and moves each into place only when its own part has been read. The service
 * settings therefore take effect before the ad network part is checked, and the network is
 * configured last.
 */
#include "content/ServiceSettingsFile.h"

#include <string>

#include "content/Assets.h"
#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/ServiceSettings.h"

namespace wc {
namespace {

constexpr const char* kSettingsFile = "settings/services.json";
constexpr const char* kHouseAdsFile = "ui/house_ads.json";

// Reads a fraction. The range test is negated so that a NaN, which fails both comparisons, is
// rejected as well; 0 and 1 themselves pass.
float Share(const DataReader& in, const Json& j, const char* key) {
    const float v = in.Get<float>(j, key, "adNetwork");
    if (!(v >= 0 && v <= 1)) in.Fail(std::string("adNetwork.") + key, "must lie in 0..1, got " + j.at(key).dump());
    return v;
}

void Load() {
    const Json data = LoadAsset(kSettingsFile);
    const DataReader in{kSettingsFile};
    ServiceSettings s;
    const Json& units = in.At(data, "adUnits", "settings");
    s.bannerAdUnitId = in.Get<std::string>(units, "banner", "adUnits");
    s.interstitialAdUnitId = in.Get<std::string>(units, "interstitial", "adUnits");
    s.rewardedAdUnitId = in.Get<std::string>(units, "rewarded", "adUnits");
    s.videoSitePrefix = in.Get<std::string>(data, "videoSitePrefix", "settings");
    const Json& links = in.At(data, "links", "settings");
    if (!links.is_object()) in.Fail("links", "expected {\"name\": \"address\"}");
    for (auto it = links.begin(); it != links.end(); ++it) {
        if (!it.value().is_string()) in.Fail("links." + it.key(), "expected an address, got " + it.value().dump());
        s.links[it.key()] = it.value().get<std::string>();
    }
    s.linkOpener = in.Get<std::vector<std::string>>(data, "linkOpener", "settings");
    if (s.linkOpener.empty()) in.Fail("linkOpener", "names the program that opens links");
    ServiceSettings::Current() = std::move(s);

    const Json& net = in.At(data, "adNetwork", "settings");
    AdNetworkSettings a;
    a.latencySeconds = in.Get<float>(net, "latencySeconds", "adNetwork");
    if (!(a.latencySeconds >= 0)) in.Fail("adNetwork.latencySeconds", "must be 0 or more");
    a.errorRate = Share(in, net, "errorRate");
    a.fillRate = Share(in, net, "fillRate");
    a.rewardSeconds = in.Get<float>(net, "rewardSeconds", "adNetwork");
    if (!(a.rewardSeconds > 0)) in.Fail("adNetwork.rewardSeconds", "must be above 0");
    // A negative seed is accepted and wraps around on the cast: -1 becomes 4294967295.
    a.seed = static_cast<std::uint32_t>(in.Get<int>(net, "seed", "adNetwork"));

    const Json ads = LoadAsset(kHouseAdsFile);
    const DataReader adsIn{kHouseAdsFile};
    const Json& list = adsIn.At(ads, "houseAds", "file");
    // Refusing an empty list here means Configure is handed at least one advert.
    if (!list.is_array() || list.empty()) adsIn.Fail("houseAds", "lists at least one advert");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "houseAds[" + std::to_string(i) + "]";
        HouseAd ad;
        ad.title = adsIn.Get<std::string>(list[i], "title", where);
        ad.body = adsIn.Get<std::string>(list[i], "body", where);
        ad.action = adsIn.Get<std::string>(list[i], "action", where);
        ad.background = adsIn.Get<Rgba>(list[i], "background", where);
        ad.accent = adsIn.Get<Rgba>(list[i], "accent", where);
        a.houseAds.push_back(std::move(ad));
    }
    AdNetwork::Configure(std::move(a));
}

} // namespace

void LoadServiceSettings() {
    // Once a process: a test that sets its own network keeps it across the scenes it loads.
    static bool loaded = false;
    if (loaded) return;
    Load();
    // Set only after Load returns: a data error thrown out of it leaves this false, so the next
    // call reads the files again.
    loaded = true;
}

} // namespace wc
