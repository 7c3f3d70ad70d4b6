#include "content/PropTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Bola/Bola.h"
#include "Scripts/Gate.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace wc {
namespace {

constexpr const char* kFile = "props/props.json";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DataError(std::string(kFile) + ": " + where + ": " + what);
}

const Json& Section(const Json& data, const char* key, const std::string& where) {
    if (!data.is_object() || !data.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return data.at(key);
}

template <class T>
T Read(const Json& j, const char* key, const std::string& where) {
    T value{};
    std::string error;
    if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, Section(j, key, where), nullptr, error))
        Fail(where + "." + key, error);
    return value;
}

struct PropData {
    Json all = LoadAsset(kFile);
    BikeMaterials materials = MakeBikeMaterials(Section(all, "materials", "props"), kFile);
    const Json& Of(const char* prop) const { return Section(all, prop, "props"); }
};

GameObject& Child(GameObject& parent, const std::string& name) {
    return parent.scene().CreateGameObject(name, &parent.transform());
}

BoxCollider& Box(GameObject& g, const Json& data, const std::string& where) {
    auto* box = g.AddComponent<BoxCollider>();
    box->SetSize(Read<Vec3>(data, "size", where));
    if (data.contains("center")) box->SetCenter(Read<Vec3>(data, "center", where));
    return *box;
}

// The frame and its wall stand still; the panel slides in a scaled rail frame, where the gate's fixed
// open point (41.1 units back) is a gate's width plus a little.
void BuildGate(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("Gate");
    BuildBikeShapes(Child(root, "Frame").transform(), Section(data, "frame", "Gate"), props.materials, kFile);
    Box(Child(root, "PocketWall"), Section(data, "wallCollider", "Gate"), "Gate.wallCollider");
    GameObject& rail = Child(root, "Rail");
    const float scale = Read<float>(data, "railScale", "Gate");
    if (!(scale > 0)) Fail("Gate.railScale", "must be above 0");
    rail.transform().SetLocalScale(Vec3::one() * scale);
    GameObject& panel = Child(rail, "Panel");
    panel.transform().SetLocalScale(Vec3::one() * (1 / scale));
    Box(panel, Section(data, "collider", "Gate"), "Gate.collider");
    BuildBikeShapes(panel.transform(), Section(data, "panel", "Gate"), props.materials, kFile);
    panel.AddComponent<Gate>();
}

void BuildBola(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("Bola");
    const float radius = Read<float>(data, "radius", "Bola");
    GameObject& ball = Child(root, "Ball");
    ball.transform().SetLocalPosition({0, radius, 0});
    auto* body = ball.AddComponent<RigidBody>();
    body->SetMass(Read<float>(data, "mass", "Bola"));
    body->SetDrag(Read<float>(data, "drag", "Bola"));
    body->SetAngularDrag(Read<float>(data, "angularDrag", "Bola"));
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    auto bounce = std::make_shared<PhysicMaterial>();
    bounce->bounciness = Read<float>(data, "bounciness", "Bola");
    sphere->SetMaterial(bounce);
    auto* bola = ball.AddComponent<Bola>();
    ApplyFields(*bola, Section(data, "fields", "Bola"), DataSource{kFile, "Bola"});
    bola->layerPlayer = LayerMask::GetMask(Read<std::vector<std::string>>(data, "layerPlayer", "Bola"));
    BuildBikeShapes(ball.transform(), Section(data, "look", "Bola"), props.materials, kFile);
}

// A trigger over the strip: a wheelie's tail dipping into it scrapes; a bike riding level passes above.
void BuildRalarRail(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("RalarRail");
    Box(Child(root, "ScrapeZone"), Section(data, "trigger", "RalarRail"), "RalarRail.trigger").SetIsTrigger(true);
    BuildBikeShapes(Child(root, "Strip").transform(), Section(data, "look", "RalarRail"), props.materials, kFile);
}

WC_REGISTER_TEMPLATE(kGateTemplateName, BuildGate)
WC_REGISTER_TEMPLATE(kBolaTemplateName, BuildBola)
WC_REGISTER_TEMPLATE(kRalarRailTemplateName, BuildRalarRail)

} // namespace

GameObject& SpawnProp(Scene& scene, const char* templateName, Vec3 groundPoint, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(templateName), groundPoint, rotation);
}

GameObject& SpawnRalarRail(Scene& scene, Vec3 groundPoint, Quat rotation, float length) {
    if (!(length > 0)) throw DataError("RalarRail: length must be above 0, got " + std::to_string(length));
    const float built = Read<float>(PropData().Of("RalarRail"), "length", "RalarRail");
    GameObject& rail = SpawnProp(scene, kRalarRailTemplateName, groundPoint, rotation);
    rail.transform().SetLocalScale({1, 1, length / built});
    return rail;
}

} // namespace wc
