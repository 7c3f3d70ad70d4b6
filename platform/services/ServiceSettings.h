#pragma once
// The settings of the device services: which advert placements the game asks the network for, the
// addresses the garage's unlock links open, and how a link is opened on this desktop.
#include <map>
#include <string>
#include <vector>

namespace wc {

struct ServiceSettings {
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // Links that begin with this are the video site's (the garage shows its icon on them).
    std::string videoSitePrefix;
    // Named addresses ("video", "photo") that the catalogue's link bikes open.
    std::map<std::string, std::string> links;
    // The program (and leading arguments) that opens a link; the address is passed as one more argument.
    std::vector<std::string> linkOpener{"xdg-open"};

    static ServiceSettings& Current();
};

} // namespace wc
