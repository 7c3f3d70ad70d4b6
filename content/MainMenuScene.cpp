// The garage: where the game starts. The room with its stand, one display copy of every catalogue
// bike (the designer's first shown, the rest hidden), the garage's screens and the advert layer.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/AppServicesInit.h"
#include "content/AdvertLayer.h"
#include "content/Assets.h"
#include "content/BikeCatalogue.h"
#include "content/DesignerData.h"
#include "content/GarageMenus.h"
#include "content/GarageRoom.h"
#include "content/ServiceSettingsFile.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DataFile.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

constexpr const char* kCatalogueFile = "bikes/catalogue.json";
constexpr const char* kRoomFile = "scenes/main_menu.json";
// Under the garage's screens, over the room.
constexpr int kNameTagSortingOrder = 5;

struct Garage {
    GarageRoom room;
    std::vector<GameObject*> bikes;
    std::vector<ShopEntry> shop;
    std::vector<std::string> names;
};

// The bike's name under it on the screen. Its canvas hangs from the display bike, so it shows and hides
// with the bike the menu shows.
void NameTag(GameObject& bike, const std::string& name, std::size_t index, std::size_t count) {
    using namespace service_ui;
    GameObject& tag = Overlay(bike.scene(), "NameTag", kNameTagSortingOrder);
    tag.transform().SetParent(&bike.transform(), false);
    Image& plate = Panel(tag, "Plate", {0.5f, 0}, {0, 236}, {420, 62}, Rgba{0, 0, 0, 0}, 0);
    plate.raycastTarget = false;
    Text& title = Label(plate.gameObject(), "Name", name, 46, Rgba{1, 1, 1, 1}, true, 0);
    title.shadowColor = Rgba{0, 0, 0, 0.6f};
    Image& line = Panel(tag, "Underline", {0.5f, 0}, {0, 203}, {120, 4}, Rgba{1, 0.7f, 0, 1}, 2);
    line.raycastTarget = false;
    Image& counter = Panel(tag, "Count", {0.5f, 0}, {0, 184}, {200, 26}, Rgba{0, 0, 0, 0}, 0);
    counter.raycastTarget = false;
    Label(counter.gameObject(), "Text", std::to_string(index + 1) + " / " + std::to_string(count), 20,
          Rgba{1, 1, 1, 0.7f}, true, 0);
    tag.GetComponent<Canvas>()->Layout();
}

std::vector<ShopEntry> ReadShop(std::vector<std::string>& names) {
    const Json data = LoadAsset(kCatalogueFile);
    const auto& links = ServiceSettings::Current().links;
    std::vector<ShopEntry> shop;
    for (const Json& entry : data.at("bikes")) {
        const std::string where = std::string(kCatalogueFile) + ": " + entry.value("template", std::string("?")) + ": ";
        ShopEntry e;
        if (!entry.contains("name") || !entry["name"].is_string())
            throw DataError(where + "name: the name the garage shows, a text");
        if (entry.contains("value")) {
            if (!entry["value"].is_number_integer() || entry["value"].get<long long>() < 0 ||
                entry["value"].get<long long>() > 2147483647LL)
                throw DataError(where + "value: expected a price in whole reais, got " + entry["value"].dump());
            e.value = entry["value"].get<int>();
        }
        if (entry.contains("isAd")) {
            if (!entry["isAd"].is_boolean()) throw DataError(where + "isAd: expected true or false, got " + entry["isAd"].dump());
            e.isAd = entry["isAd"].get<bool>();
        }
        if (entry.contains("link")) {
            if (!entry["link"].is_string()) throw DataError(where + "link: expected a link name, got " + entry["link"].dump());
            const auto it = links.find(entry["link"].get<std::string>());
            if (it == links.end())
                throw DataError(where + "link: no link \"" + entry["link"].get<std::string>() +
                                "\" in settings/services.json");
            e.url = it->second;
        }
        shop.push_back(e);
        names.push_back(entry["name"].get<std::string>());
    }
    return shop;
}

// A bike on show stands still: its bodies hold their pose and nothing of it rides, sounds or springs.
GameObject& DisplayBike(Scene& s, const std::string& name, Vec3 at, Quat rotation) {
    GameObject& bike = SpawnBike(s, name, at, rotation);
    for (RigidBody* rb : bike.GetComponentsInChildren<RigidBody>(true)) rb->SetKinematic(true);
    for (Behaviour* b : bike.GetComponentsInChildren<Behaviour>(true))
        if (b->typeName() == "MotoController" || b->typeName() == "MotoSound" || b->typeName() == "MotoSuspensionManager")
            b->SetEnabled(false);
    return bike;
}

void BuildMainMenu(SceneBuilder& b) {
    auto garage = std::make_shared<Garage>();
    b.Step([garage](Scene& s) {
        LoadServiceSettings();
        garage->room = BuildGarageRoom(s);
        garage->shop = ReadShop(garage->names);
    });
    // One bike a step, so a loading bar moves while they are made.
    const std::size_t count = BikeTemplateNames().size();
    for (std::size_t i = 0; i < count; ++i)
        b.Step([garage, i](Scene& s) {
            const Json data = LoadAsset(kRoomFile);
            const DataReader in{kRoomFile};
            const Vec3 at = in.Read<Vec3>(data.at("bike").at("position"), "bike");
            const Vec3 euler = in.Read<Vec3>(data.at("bike").at("eulerAngles"), "bike");
            GameObject& bike = DisplayBike(s, BikeTemplateNames()[i], at, Quat::Euler(euler));
            NameTag(bike, garage->names[i], i, BikeTemplateNames().size());
            // The scene shows only the designer's first bike at load; the menu takes it from there.
            if (i != 0) bike.SetActive(false);
            garage->bikes.push_back(&bike);
        });
    b.Step([garage](Scene& s) {
        BuildGarageMenus(s, *garage->room.camera, garage->bikes, garage->shop);
        BuildAdvertLayer(s);
        s.CreateGameObject("AppServices").AddComponent<AppServicesInit>();
    });
}

} // namespace
WC_REGISTER_SCENE("MainMenu", BuildMainMenu)
} // namespace wc
