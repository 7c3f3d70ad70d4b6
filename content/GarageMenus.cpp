/*
 * Connects the garage's layout to the bikes on show. It builds the widgets, binds the click calls
 * listed in the same JSON file to their buttons, empties the loading bar, and fills the MainMenu
 * component with the camera and one vehicle per bike. Widgets are found by path below the layout's
 * root, and a missing widget or component throws a DataError through the shared reader.
 */
#include "content/GarageMenus.h"

#include "Scripts/MainMenu.h"
#include "content/Assets.h"
#include "content/DesignerData.h"
#include "content/TouchOverlay.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAction.h"

namespace wc {
namespace {

constexpr const char* kFile = "ui/garage.json";

const DataReader kReader{kFile};

// `where` is the entry to blame in the error, which may differ from the path being looked up.
GameObject& Widget(const TouchOverlayParts& parts, const std::string& path, const std::string& where) {
    Transform* t = parts.root->transform().Find(path);
    if (!t) kReader.Fail(where, "the garage has no widget at \"" + path + "\"");
    return t->gameObject();
}

void BindClicks(const TouchOverlayParts& parts, const Json& clicks) {
    if (!clicks.is_object()) kReader.Fail("clicks", "expected {\"widget path\": [calls]}");
    for (auto it = clicks.begin(); it != clicks.end(); ++it) {
        // A widget path "Home/Play" is reported as "clicks.Home/Play".
        const std::string where = "clicks." + it.key();
        auto* button = Widget(parts, it.key(), where).GetComponent<Button>();
        if (!button) kReader.Fail(where, "not a push button");
        if (!it.value().is_array()) kReader.Fail(where, "expected a list of calls, got " + it.value().dump());
        for (const Json& call : it.value()) {
            if (!call.is_string()) kReader.Fail(where, "expected a call such as \"MainMenu.PlayButton\", got " + call.dump());
            try {
                // Run only to reject a malformed call now; the button stores the text, not the
                // parsed result.
                UiAction::Parse(call.get<std::string>());
            } catch (const std::invalid_argument& e) {
                kReader.Fail(where, call.get<std::string>() + ": " + e.what());
            }
            button->onClickCalls.push_back(call.get<std::string>());
        }
    }
}

} // namespace

void BuildGarageMenus(Scene& scene, GameObject& camera, const std::vector<GameObject*>& bikes,
                      const std::vector<ShopEntry>& shop) {
    const TouchOverlayParts parts = BuildTouchOverlayParts(scene, kFile);
    const Json data = LoadAsset(kFile);
    // The block may be left out, but if present it must be an object.
    if (data.contains("clicks")) BindClicks(parts, data["clicks"]);
    auto* bar = Widget(parts, "Loading/Bar", "Loading/Bar").GetComponent<Image>();
    if (!bar) kReader.Fail("Loading/Bar", "the loading bar must be an image");
    // Set in code so that the fill amount governs how much of the bar shows, whatever image type
    // the layout gave it.
    bar->type = ImageType::Filled;
    bar->fillAmount = 0;

    MainMenu* menu = Widget(parts, "Logic", "Logic").GetComponent<MainMenu>();
    if (!menu) kReader.Fail("Logic", "carries the MainMenu component");
    menu->camera = &camera.transform();
    // Drops any vehicles the component already holds, so the list matches `bikes` index for index.
    menu->motos.clear();
    // Bike i is paired with shop entry i, so both lists must run in the same order and `shop` must
    // be at least as long as `bikes`.
    for (std::size_t i = 0; i < bikes.size(); ++i)
        menu->motos.push_back(MainMenu::Vehicle{bikes[i], shop[i].isAd, shop[i].value, shop[i].url});
}

} // namespace wc
