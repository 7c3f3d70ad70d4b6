/*
 * Looks for a component whose type name is "MonetizationManager" and that offers a
 * ShowInterstitialAd operation, invokes the first match with the reward type as its one JSON
 * argument, and stops there.
 */
#include "Scripts/AdvertRequest.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"

namespace wc {

bool RequestInterstitialAd(Scene& scene, std::string_view rewardType) {
    for (Component* c : scene.AllComponents(false)) {
        if (c->typeName() != "MonetizationManager") continue;
        Operation storage;
        if (const Operation* show = FindOperation(*c, "ShowInterstitialAd", storage)) {
            show->invoke(Json::array({std::string(rewardType)}));
            return true;
        }
    }
    // Also reached when such a component exists but has no operation of that name.
    Log::Info("sem gerenciador de anúncios na cena; pedido \"" + std::string(rewardType) + "\" ignorado");
    return false;
}

} // namespace wc
