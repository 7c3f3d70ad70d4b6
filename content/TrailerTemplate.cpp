/*
 * Turns the trailer's JSON data into a template object and places copies of it in a scene.
 * BuildTrailer, registered under the template's name, gives the root its body and boxes, then the
 * Trailer component, and then creates the children whose transforms that component keeps.
 * BuildWheels fills the component's wheel lists in the same way. SpawnTrailer fetches the template
 * by the same name and instantiates it, so the name has to match on both sides.
 */
#include "content/TrailerTemplate.h"

#include <string>

#include "Scripts/Trailer.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "content/ColliderData.h"
#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace wc {
namespace {

constexpr const char* kFile = "props/trailer.json";

// One reader serves the whole file; the text passed last to its calls is the path of the section
// being read, such as "wheels.positions".
const DataReader kReader{kFile};

// The child is made in the parent's own scene, and its position counts from the parent, not from
// the world.
GameObject& Child(GameObject& parent, const std::string& name, Vec3 localPosition) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.transform().SetLocalPosition(localPosition);
    return g;
}

void BuildWheels(GameObject& root, Trailer& trailer, const Json& wheels, const BikeMaterials& materials) {
    const std::string where = "wheels";
    GameObject& colliders = Child(root, "WheelColliders", Vec3::zero());
    GameObject& meshes = Child(root, "WheelMeshes", Vec3::zero());
    const Json& positions = kReader.At(wheels, "positions", where);
    // The key names the wheel: a key "Left" gives a collider object and a mesh object both called
    // "WheelLeft".
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        const std::string name = "Wheel" + it.key();
        GameObject& w = Child(colliders, name, kReader.Get<Vec3>(positions, it.key().c_str(), where + ".positions"));
        // Each wheel reads its settings from the same section, so the wheels differ in position
        // only.
        WheelCollider& wheel = AddWheelCollider(w, wheels, where, kReader);
        // The meshes are not under the colliders: every frame they take the wheel's pose in the world.
        GameObject& mesh = Child(meshes, name, w.transform().localPosition());
        // The half turn goes on a child because the mesh object's own rotation is replaced by the
        // wheel's pose. A wheel at x = -0.8 is turned and one at x = 0.8 is not.
        GameObject& side = Child(mesh, "Side", Vec3::zero());
        // The outer face of a left wheel looks to -x.
        if (w.transform().localPosition().x < 0) side.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        BuildBikeShapes(side.transform(), kReader.At(wheels, "look", where), materials, kFile);
        // Both lists grow together, so one index means the same wheel in each.
        trailer.wheelColliders.emplace_back(&wheel);
        trailer.wheelTransforms.emplace_back(&mesh.transform());
    }
}

void BuildTrailer(GameObject& root) {
    const Json data = LoadAsset(kFile);
    root.name = kTrailerTemplateName;
    const BikeMaterials materials = MakeBikeMaterials(kReader.At(data, "materials", "trailer"), kFile);

    const Json& bodyData = kReader.At(data, "body", "trailer");
    auto* body = root.AddComponent<RigidBody>();
    body->SetMass(kReader.Get<float>(bodyData, "mass", "body"));
    body->SetDrag(kReader.Get<float>(bodyData, "drag", "body"));
    body->SetAngularDrag(kReader.Get<float>(bodyData, "angularDrag", "body"));
    body->SetCenterOfMass(kReader.Get<Vec3>(bodyData, "centerOfMass", "body"));
    GameObject& shell = Child(root, "Collision", Vec3::zero());
    for (const Json& c : kReader.At(bodyData, "colliders", "body")) AddBoxCollider(shell, c, "body.colliders", kReader);

    // Added before the parts below, since BuildWheels and the hitch, slot and foot steps write
    // into it.
    auto* trailer = root.AddComponent<Trailer>();
    GameObject& look = Child(root, "Frame", Vec3::zero());
    BuildBikeShapes(look.transform(), kReader.At(data, "look", "trailer"), materials, kFile);
    BuildWheels(root, *trailer, kReader.At(data, "wheels", "trailer"), materials);

    // The hitch and the car's attach point are direct children of their bodies' objects: their local
    // positions are the joint's anchors.
    const Json& hitch = kReader.At(data, "hitch", "trailer");
    GameObject& attach = Child(root, "AttachPointTrailer", kReader.Get<Vec3>(hitch, "position", "hitch"));
    // A ball round the hitch: a tow ball deep inside it keeps touching it whatever the two bodies' angle.
    auto* trigger = attach.AddComponent<SphereCollider>();
    trigger->SetRadius(kReader.Get<float>(hitch, "triggerRadius", "hitch"));
    trigger->SetIsTrigger(true);
    trailer->attachPointTrailer = &attach.transform();

    // Slots are numbered in the order of the data, Slot0 first, and the component's list keeps
    // that order.
    int k = 0;
    for (const Json& s : kReader.At(data, "slots", "trailer"))
        trailer->slots.emplace_back(&Child(root, "Slot" + std::to_string(k++), kReader.Get<Vec3>(s, "position", "slots")).transform());

    const Json& footData = kReader.At(data, "foot", "trailer");
    GameObject& foot = Child(root, "Foot", kReader.Get<Vec3>(footData, "position", "foot"));
    AddBoxCollider(foot, kReader.At(footData, "collider", "foot"), "foot.collider", kReader);
    BuildBikeShapes(foot.transform(), kReader.At(footData, "look", "foot"), materials, kFile);
    trailer->foot = &foot.transform();
}

WC_REGISTER_TEMPLATE(kTrailerTemplateName, BuildTrailer)

} // namespace

// The ground point becomes the root's position unchanged, so heights in the data count from the
// ground.
GameObject& SpawnTrailer(Scene& scene, Vec3 groundPoint, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(kTrailerTemplateName), groundPoint, rotation);
}

} // namespace wc
