#pragma once
// The garage's screens from assets/ui/garage.json: the home screen, the bike catalogue and the
// customisation screen, the balance, the notification banner and the loading screen, with the main
// menu and the customisation screen behind them wired to the catalogue's bikes and the menu camera.
#include <string>
#include <vector>

namespace wc {

class GameObject;
class Scene;

// What the catalogue says about buying one bike.
struct ShopEntry {
    int value = 0;
    bool isAd = false;
    std::string url;
};

// Throws DataError naming the file, the widget and the field when the layout data is wrong.
void BuildGarageMenus(Scene& scene, GameObject& camera, const std::vector<GameObject*>& bikes,
                      const std::vector<ShopEntry>& shop);

} // namespace wc
