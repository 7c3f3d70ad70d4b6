/*
 * Builds the gate, the ball and the scrape strip as templates from one data file, and places
 * copies of them in a scene. Each builder loads a PropData, takes its own section and hangs
 * children with colliders and shapes under the root it is given. The builders are registered by
 * name, and SpawnProp fetches a template by that name and instantiates it. SpawnRalarRail goes the
 * same way, then stretches the copy.
 */
#include "content/PropTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Bola/Bola.h"
#include "Scripts/Gate.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "content/ColliderData.h"
#include "content/DesignerData.h"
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

const DataReader kReader{kFile};

// `all` must stay declared before `materials`, whose initializer reads it. Of() returns a
// reference into `all`, so the builders keep their PropData in a local for as long as they use the
// section.
struct PropData {
    Json all = LoadAsset(kFile);
    BikeMaterials materials = MakeBikeMaterials(kReader.At(all, "materials", "props"), kFile);
    const Json& Of(const char* prop) const { return kReader.At(all, prop, "props"); }
};

GameObject& Child(GameObject& parent, const std::string& name) {
    return parent.scene().CreateGameObject(name, &parent.transform());
}

// The frame and its wall stand still; the panel slides in a scaled rail frame, where the gate's fixed
// open point (41.1 units back) is a gate's width plus a little.
void BuildGate(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("Gate");
    BuildBikeShapes(Child(root, "Frame").transform(), kReader.At(data, "frame", "Gate"), props.materials, kFile);
    AddBoxCollider(Child(root, "PocketWall"), kReader.At(data, "wallCollider", "Gate"), "Gate.wallCollider", kReader);
    GameObject& rail = Child(root, "Rail");
    const float scale = kReader.Get<float>(data, "railScale", "Gate");
    // Checked before the division below; written with a negation so that NaN fails too.
    if (!(scale > 0)) kReader.Fail("Gate.railScale", "must be above 0");
    rail.transform().SetLocalScale(Vec3::one() * scale);
    GameObject& panel = Child(rail, "Panel");
    // Undoes the rail's scale, so the panel keeps its real size while its local position is still
    // measured in rail units. With a railScale of 0.1 the panel gets 10, which makes 1 overall,
    // and a slide of 41.1 units covers 4.11 metres.
    panel.transform().SetLocalScale(Vec3::one() * (1 / scale));
    AddBoxCollider(panel, kReader.At(data, "collider", "Gate"), "Gate.collider", kReader);
    BuildBikeShapes(panel.transform(), kReader.At(data, "panel", "Gate"), props.materials, kFile);
    panel.AddComponent<Gate>();
}

void BuildBola(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("Bola");
    const float radius = kReader.Get<float>(data, "radius", "Bola");
    GameObject& ball = Child(root, "Ball");
    // Lifts the centre by one radius, so the ball touches the ground at the root's origin: a
    // radius of 0.4 puts the centre 0.4 up.
    ball.transform().SetLocalPosition({0, radius, 0});
    // The body sits on the child, so physics moves the ball and leaves the root where it was
    // placed.
    auto* body = ball.AddComponent<RigidBody>();
    body->SetMass(kReader.Get<float>(data, "mass", "Bola"));
    body->SetDrag(kReader.Get<float>(data, "drag", "Bola"));
    body->SetAngularDrag(kReader.Get<float>(data, "angularDrag", "Bola"));
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    auto bounce = std::make_shared<PhysicMaterial>();
    bounce->bounciness = kReader.Get<float>(data, "bounciness", "Bola");
    sphere->SetMaterial(bounce);
    auto* bola = ball.AddComponent<Bola>();
    ApplyFields(*bola, kReader.At(data, "fields", "Bola"), DataSource{kFile, "Bola"});
    // The data gives layers by name and they become a mask here. It is set after ApplyFields, so
    // this value is the one that stays.
    bola->layerPlayer = LayerMask::GetMask(kReader.Get<std::vector<std::string>>(data, "layerPlayer", "Bola"));
    BuildBikeShapes(ball.transform(), kReader.At(data, "look", "Bola"), props.materials, kFile);
}

// A trigger over the strip: a wheelie's tail dipping into it scrapes; a bike riding level passes above.
void BuildRalarRail(GameObject& root) {
    const PropData props;
    const Json& data = props.Of("RalarRail");
    // The zone and the strip are both children of the root, so scaling the root stretches what
    // scrapes and what is seen by the same amount.
    AddBoxCollider(Child(root, "ScrapeZone"), kReader.At(data, "trigger", "RalarRail"), "RalarRail.trigger", kReader).SetIsTrigger(true);
    BuildBikeShapes(Child(root, "Strip").transform(), kReader.At(data, "look", "RalarRail"), props.materials, kFile);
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
    // The length the template was modelled at. The temporary PropData lives until the end of this
    // statement, and only the float is kept.
    const float built = kReader.Get<float>(PropData().Of("RalarRail"), "length", "RalarRail");
    GameObject& rail = SpawnProp(scene, kRalarRailTemplateName, groundPoint, rotation);
    // Only Z is scaled, so width and height stay: a strip built 2 long and asked to be 6 gets a Z
    // scale of 3.
    rail.transform().SetLocalScale({1, 1, length / built});
    return rail;
}

} // namespace wc
