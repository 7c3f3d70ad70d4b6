/*
 * Assembles the touch overlay, the hub, the main camera and the sun from one JSON file. The file
 * is loaded and its "rig" block checked first; then the overlay is built, since the buttons,
 * clicks and reference fields are all matched against its widgets. The hub and the bike camera are
 * each wired to the overlay by field name and then given their designer values. Data that does not
 * fit ends in RigData's Fail, whose DataError carries the file and the entry's path. A failure
 * part way leaves the objects built so far in the scene.
 */
#include "content/GameplayRig.h"

#include <stdexcept>
#include <string>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "content/Assets.h"
#include "content/DesignerData.h"
#include "content/TouchOverlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiAction.h"

namespace wc {
namespace {

constexpr const char* kDefaultRigFile = "scenes/game.json";

// The rig file's reader, with its blocks.
class RigData : public DataReader {
public:
    // The base class is constructed first, so Fail already knows the file name when the check in
    // the body needs it.
    RigData(const std::filesystem::path& file) : DataReader(file.string()), all_(LoadAsset(file)) {
        if (!all_.contains("rig") || !all_["rig"].is_object()) Fail("rig", "missing the \"rig\" block");
    }
    // A block of the rig, an object; `required` false gives an empty object when it is absent.
    const Json& Block(const char* key, bool required = true) const {
        // Static because a reference to it is returned; a local object would be gone by the time
        // the caller read it.
        static const Json empty = Json::object();
        const Json& rig = all_["rig"];
        if (!rig.contains(key)) {
            if (required) Fail(std::string("rig.") + key, "missing");
            return empty;
        }
        // A block that is present must be an object even when it is optional: only absence gives
        // the empty one.
        if (!rig[key].is_object()) Fail(std::string("rig.") + key, "expected an object, got " + rig[key].dump());
        return rig[key];
    }
    // Errors carry the full path: key "position" with `where` "rig.camera" is reported at
    // "rig.camera.position", whether it is missing or of the wrong shape.
    Vec3 Vector(const Json& block, const char* key, const std::string& where) const {
        return Read<Vec3>(Section(block, key, where), where + "." + key);
    }
    // The sun is a top-level block beside "rig", so it is read from the whole file and not through
    // Block.
    const Json& sun() const {
        if (!all_.contains("sun") || !all_["sun"].is_object()) Fail("sun", "missing");
        return all_["sun"];
    }

private:
    Json all_;
};

// Turns the overlay's out_of_range into a DataError that names the rig entry asking for the field.
// Fail does not return, so the catch branch needs no return value.
GameObject& OverlayField(const TouchOverlayParts& parts, const std::string& name, const RigData& data, const char* block) {
    try {
        return parts.field(name);
    } catch (const std::out_of_range& e) {
        data.Fail(std::string("rig.") + block + "." + name, e.what());
    }
}

// A widget named by a path below the overlay's root ("ButtonsBike/StuntPanel/Stunt1").
GameObject& OverlayWidget(const TouchOverlayParts& parts, const std::string& path, const RigData& data) {
    Transform* t = parts.root->transform().Find(path);
    if (!t) data.Fail("rig.widgetClicks." + path, "the touch overlay has no widget at this path");
    return t->gameObject();
}

// Appends to the button's calls in list order and keeps those it already has, so a widget reached
// through both "clicks" and "widgetClicks" collects the calls of both.
void BindClicks(GameObject& widget, const Json& calls, const RigData& data, const std::string& where) {
    auto* button = widget.GetComponent<Button>();
    if (!button) data.Fail(where, "\"" + widget.name + "\" is not a push button");
    if (!calls.is_array()) data.Fail(where, "expected a list of calls, got " + calls.dump());
    for (const Json& call : calls) {
        if (!call.is_string()) data.Fail(where, "expected a call such as \"BikeCamera.CameraSwitch\", got " + call.dump());
        try {
            // Parsed only for its exception: the result is dropped and the text itself is stored,
            // so a malformed call stops the scene's build and does not wait for a press.
            UiAction::Parse(call.get<std::string>());
        } catch (const std::invalid_argument& e) {
            data.Fail(where, call.get<std::string>() + ": " + e.what());
        }
        button->onClickCalls.push_back(call.get<std::string>());
    }
}

// Points every reference field of `c` that the overlay has a widget for at that widget: at the object
// itself for an object reference, else at the first component on it that the reference can hold.
void WireToOverlay(Component& c, const TouchOverlayParts& parts, const RigData& data) {
    for (auto& [name, field] : ListFields(c)) {
        if (field.type->kind != FieldKind::Reference) continue;
        // Matching is by name alone, so renaming a reference field or an overlay field silently
        // undoes the link: a field without a widget of that name is left as it was.
        auto it = parts.fields.find(name);
        if (it == parts.fields.end()) continue;
        GameObject& widget = *it->second;
        // setTarget reports whether the field can hold what it is offered. The object is tried
        // first, then its living components in order, and the first fit wins.
        if (field.type->setTarget(field.ptr, &widget)) continue;
        bool wired = false;
        for (const auto& component : widget.components())
            if (component->alive() && field.type->setTarget(field.ptr, component.get())) {
                wired = true;
                break;
            }
        // A matching name with nothing suitable on the widget is an error, unlike a name the
        // overlay lacks.
        if (!wired)
            data.Fail(std::string(c.typeName()) + "." + name,
                      "the overlay widget \"" + widget.name + "\" is not the kind of widget this field holds");
    }
}

// The drone view's controls keep their colour through the fade, their labels and knobs included.
void AddWithDescendants(GameObject& g, std::vector<Ref<GameObject>>& out) {
    // Lists the object before its children and goes down through every level below it.
    out.emplace_back(&g);
    for (Transform* child : g.transform().children()) AddWithDescendants(child->gameObject(), out);
}

} // namespace

GameplayRig BuildGameplayRig(Scene& scene) { return BuildGameplayRig(scene, kDefaultRigFile); }

GameplayRig BuildGameplayRig(Scene& scene, const std::filesystem::path& dataFile) {
    const RigData data(dataFile);
    const TouchOverlayParts parts = BuildTouchOverlayParts(scene);
    GameplayRig rig;
    rig.overlay = parts.root;

    const Json& buttons = data.Block("buttons");
    for (auto it = buttons.begin(); it != buttons.end(); ++it) {
        // A value of 1 becomes direction 1, while 1.5 or "1" fails here and is not rounded or
        // converted.
        if (!it.value().is_number_integer()) data.Fail("rig.buttons." + it.key(), "expected a whole-number direction");
        auto* handler = OverlayField(parts, it.key(), data, "buttons").AddComponent<MobileButtonHandler>();
        handler->direction = it.value().get<int>();
    }
    const Json& fieldClicks = data.Block("clicks", false);
    for (auto it = fieldClicks.begin(); it != fieldClicks.end(); ++it)
        BindClicks(OverlayField(parts, it.key(), data, "clicks"), it.value(), data, "rig.clicks." + it.key());
    const Json& widgetClicks = data.Block("widgetClicks", false);
    for (auto it = widgetClicks.begin(); it != widgetClicks.end(); ++it)
        BindClicks(OverlayWidget(parts, it.key(), data), it.value(), data, "rig.widgetClicks." + it.key());

    rig.hub = parts.root->AddComponent<MobileController>();
    WireToOverlay(*rig.hub, parts, data);
    // Comes after the wiring, so where the data names a field that was also wired, the data has
    // the last word. The bike camera below follows the same order.
    ApplyFields(*rig.hub, data.Block("hub", false), DataSource{data.file(), "rig.hub"});
    for (GameObject* g : parts.droneButtons) AddWithDescendants(*g, rig.hub->droneButtons);

    const Json& cameraData = data.Block("camera");
    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition(data.Vector(cameraData, "position", "rig.camera"));
    // Stands in for a missing "Camera", "BikeCamera" or "Light" entry: no fields are applied and
    // the component keeps its defaults. The position and the sun's angles have no such fallback
    // and must be given.
    const Json empty = Json::object();
    ApplyFields(*camera.AddComponent<Camera>(), cameraData.value("Camera", empty), DataSource{data.file(), "rig.camera"});
    rig.bikeCamera = camera.AddComponent<BikeCamera>();
    WireToOverlay(*rig.bikeCamera, parts, data);
    ApplyFields(*rig.bikeCamera, cameraData.value("BikeCamera", empty), DataSource{data.file(), "rig.camera"});
    camera.AddComponent<AudioListener>();
    rig.camera = &camera;

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetEulerAngles(data.Vector(data.sun(), "eulerAngles", "sun"));
    ApplyFields(*sun.AddComponent<Light>(), data.sun().value("Light", empty), DataSource{data.file(), "sun"});
    rig.sun = &sun;
    return rig;
}

} // namespace wc
