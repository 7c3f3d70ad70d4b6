/*
 * Builds two groups of objects into a scene: the phone with its delivery marker, blip and balance
 * read-out, and the game manager with its screen effects and pause menu. Both load a layout, pick
 * widgets out of it and hand them to the scripts that use them, throwing DataError when a required
 * piece is absent. The manager has to be built first, because the phone looks it up in the scene
 * to register its panel for hiding. The phone also needs the touch overlay's balance widgets to be
 * in the scene already.
 */
#include "content/GameMenus.h"

#include <memory>
#include <string>

#include "Scripts/BalanceReadout.h"
#include "Scripts/Cellphone.h"
#include "Scripts/ConfigMenu.h"
#include "Scripts/GameManager.h"
#include "content/Assets.h"
#include "content/BikeCatalogue.h"
#include "content/City.h"
#include "content/TouchOverlay.h"
#include "platform/core/DataFile.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

// Only names the file in the spawn point's error; nothing is loaded from it here.
constexpr const char* kSceneFile = "scenes/game.json";
constexpr const char* kPhoneLayout = "ui/phone.json";
constexpr const char* kPauseLayout = "ui/pause_menu.json";
constexpr const char* kOverlayBalance = "TouchControls/Balance";
constexpr const char* kOverlayBalanceGain = "TouchControls/BalanceGain";
// The marker's ring shows the arrival zone: a rider inside it has delivered.
constexpr float kArrivalRingRadius = 2;

// `at` is relative to the parent, so the pieces follow the marker wherever it is moved.
GameObject& MarkerPiece(Scene& s, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, Rgba colour, Vec3 at) {
    GameObject& g = s.CreateGameObject(name, &parent.transform());
    g.transform().SetLocalPosition(at);
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->castShadows = false;
    auto material = Material::Create(name, colour, 0, 0.2f);
    // The glow is the piece's own colour at 80 percent: a red of 0.92 gives an emission of 0.736.
    material->emission = Rgba{colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1};
    r->sharedMaterials = {material};
    return g;
}

// A glowing pole with the arrival ring at its foot and the delivery bag turning above it, seen from
// far down a street.
GameObject& DeliveryMarker(Scene& s) {
    GameObject& marker = s.CreateGameObject("DeliveryMarker");
    const Rgba red{0.92f, 0.11f, 0.17f, 1};
    // The heights fit together when the meshes are centred on their origins: the pole spans 0 to
    // 4, and the 0.6 bag at 4.4 spans 4.1 to 4.7, just clear of the pole's top. Changing the
    // pole's length means moving the pole and the bag as well.
    MarkerPiece(s, marker, "Pole", MeshBuilder::Cylinder(0.09f, 4.0f, 12), red, {0, 2.0f, 0});
    MarkerPiece(s, marker, "Ring", MeshBuilder::Torus(kArrivalRingRadius, 0.07f, 48, 8), red, {0, 0.05f, 0});
    MarkerPiece(s, marker, "Bag", MeshBuilder::Box({0.6f, 0.6f, 0.6f}), red, {0, 4.4f, 0});
    // The pieces hang under one parent, so this one switch hides the whole marker until it is
    // activated.
    marker.SetActive(false);
    return marker;
}

} // namespace

void BuildPhone(Scene& scene) {
    const TouchOverlayParts phone = BuildTouchOverlayParts(scene, kPhoneLayout);
    Cellphone* cellphone = phone.root->GetComponentInChildren<Cellphone>(true);
    if (!cellphone) throw DataError(std::string(kPhoneLayout) + ": no widget carries the Cellphone");
    // Checked while the scene is built, so that an empty list stops the build with the layout's
    // name in the message.
    if (cellphone->NamesFict.empty() || cellphone->EndFict.empty())
        throw DataError(std::string(kPhoneLayout) + ": Cellphone: NamesFict and EndFict need at least one entry each");
    cellphone->positions = CityDeliveryPositions();
    cellphone->markerIfoo = &DeliveryMarker(scene);
    // The minimap sees the blip from above the roofs; the world camera never looks up there.
    GameObject& blip = scene.CreateGameObject("DeliveryBlip");
    blip.SetActive(false);
    cellphone->blipIfoo = &blip;
    // The phone, open or peeking, makes way for the drone view.
    if (auto* manager = scene.FindObjectOfType<GameManager>(true))
        if (Transform* panel = cellphone->cellObj.get()) manager->hideForDrone.emplace_back(&panel->gameObject());

    // The balance read-out sits on the touch overlay, under the menu buttons.
    GameObject* balance = scene.Find(kOverlayBalance);
    GameObject* gain = scene.Find(kOverlayBalanceGain);
    // Both widgets come from the touch overlay, not from the phone's layout, which is why the
    // error names another file.
    if (!balance || !gain) throw DataError(std::string("ui/touch_overlay.json: no widgets ") + kOverlayBalance + " and " + kOverlayBalanceGain);
    auto* readout = balance->AddComponent<BalanceReadout>();
    readout->balanceText = balance->GetComponent<Text>();
    readout->gainText = gain->GetComponent<Text>();
}

void BuildGameManager(Scene& scene) {
    GameObject& effects = scene.CreateGameObject("PostProcessing");
    auto* volume = effects.AddComponent<PostProcessVolume>();
    // One volume is shared: the settings panel and the manager both receive this pointer below, so
    // they act on the same effects.
    volume->profile = std::make_shared<PostProcessProfile>();
    // The settings panel switches these two on and off; the drone view switches the depth of field.
    volume->profile->AddAmbientOcclusion().active = false;
    volume->profile->AddBloom().active = false;
    volume->profile->AddDepthOfField().active = false;

    const TouchOverlayParts pause = BuildTouchOverlayParts(scene, kPauseLayout);
    // Paths start below the pause layout's root. The manager's screens are required, so a wrong
    // path throws here and no null pointer is stored.
    auto widget = [&](const char* path) -> GameObject& {
        Transform* t = pause.root->transform().Find(path);
        if (!t) throw DataError(std::string(kPauseLayout) + ": no widget \"" + path + "\"");
        return t->gameObject();
    };
    // The settings panel is optional: a layout without a ConfigMenu is accepted and simply gets no
    // volume.
    if (ConfigMenu* settings = pause.root->GetComponentInChildren<ConfigMenu>(true)) settings->postProcessingVolume = volume;

    GameObject& managerObject = scene.CreateGameObject("GameManager");
    auto* manager = managerObject.AddComponent<GameManager>();
    // The list keeps the order of BikeTemplateNames, so an index stands for the same bike in both.
    for (const std::string& name : BikeTemplateNames()) manager->prefabMotos.emplace_back(&TemplateLibrary::Get(name));
    manager->loadingScreen = &widget("LoadingScreen");
    manager->buyDrone = &widget("BuyDrone");
    manager->menuPause = &widget("PauseMenu");
    manager->postProcessingVolume = volume;
    // The position and angles are read once, here, so the spawn point must already stand in its
    // final place.
    const GameObject* spawn = scene.Find("SpawnPoint");
    if (!spawn) throw DataError(std::string(kSceneFile) + ": spawnPoint: the scene has no spawn point");
    manager->spawnPos = spawn->transform().position();
    manager->spawnRot = spawn->transform().eulerAngles();
}

} // namespace wc
