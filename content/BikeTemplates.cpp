/*
 * Turns one JSON designer file into a bike hierarchy under `root`: physics bodies first, then
 * looks, rider points, triggers and sound. BuildBikeTemplate drives it, and the order matters: the
 * controller's fields are applied before the tyre materials are made from them, the wheels exist
 * before the fork is measured from the front axle, and the handles exist before the grips hang
 * from them. The helpers read values through one DataReader, which fails with the object and key
 * named. What is built is handed to the controller, the sound component and the rider references
 * as pointers into the same hierarchy.
 */
#include "content/BikeTemplates.h"

#include <limits>

#include "Scripts/MotoCustonsRef.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/MotoPhysic/MotoSound.h"
#include "Scripts/MotoPhysic/MotoSuspensionManager.h"
#include "Scripts/Ralar.h"
#include "Scripts/ReferencesInVehicle.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "content/DesignerData.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipGenerator.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace wc {
namespace {

// The bike's bodies stay out of default queries, so its own rays (and the camera's) only find the world.
// Its reach trigger stays on the default layer, where the rider's search looks.
constexpr int kBikeLayer = Physics::kIgnoreRaycastLayer;
constexpr int kReachLayer = 0;

// A bike's data names a bad value "<object>: <key>: <what is wrong>".
template <class T>
T Get(const DataReader& in, const Json& j, const std::string& key, const std::string& where) {
    // At finds the key and Read converts it, so a missing key and a value of the wrong type both
    // report under `where`. For "FrontWheel" and "mass" the second passes the label "FrontWheel:
    // mass".
    return in.Read<T>(in.At(j, key, where), where + ": " + key);
}

float Positive(const DataReader& in, const Json& j, const std::string& key, const std::string& where) {
    const float v = Get<float>(in, j, key, where);
    // Written as a negation so that NaN is refused along with 0 and negatives; `v <= 0` would let
    // it through. The message prints the JSON value as it stands in the data.
    if (!(v > 0)) in.Fail(where, key + ": must be above 0, got " + j.at(key).dump());
    return v;
}

// The layer is set on this one object and is not taken from the parent, so callers name it for
// each child. The position is in the parent's space, and rotation is left alone.
GameObject& Child(GameObject& parent, const std::string& name, Vec3 localPosition, int layer) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.transform().SetLocalPosition(localPosition);
    g.layer = layer;
    return g;
}

// A wheel body on a joint to `body`: it spins about its axle and holds every other axis; the suspension
// manager frees the front's travel when the model has a fork.
GameObject& MakeWheel(GameObject& root, const std::string& name, const Json& w, std::shared_ptr<PhysicMaterial> material,
                      RigidBody& body, const DataReader& in) {
    // The name doubles as the error label, so a bad mass on the front wheel is reported against
    // "FrontWheel". Position, mass and radius are required, and the last two must be above 0.
    GameObject& wheel = Child(root, name, Get<Vec3>(in, w, "position", name), kBikeLayer);
    auto* rb = wheel.AddComponent<RigidBody>();
    rb->SetMass(Positive(in, w, "mass", name));
    auto* sphere = wheel.AddComponent<SphereCollider>();
    sphere->SetRadius(Positive(in, w, "radius", name));
    sphere->SetMaterial(std::move(material));
    auto* joint = wheel.AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&body);
    // The axle's place on the chassis is fixed: the riding step re-bases the joint's axes every step to
    // steer, and an anchor found afresh each time would let the wheel creep up into the frame.
    joint->SetAutoConfigureConnectedAnchor(false);
    // `body` is the root's and the wheel is a direct child of the root, so the wheel's local
    // position is already a point in the body's space and needs no conversion.
    joint->SetConnectedAnchor(wheel.transform().localPosition());
    // The joint's x axis becomes the axle, which is why Angular X is the one motion left free
    // below: freeing it lets the wheel roll, while locked X, Y and Z keep it at its anchor.
    joint->SetAxis(Vec3::right());
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    // Free about Y or Z the wheel's frame tumbles and the bike stops turning.
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    return wheel;
}

std::shared_ptr<PhysicMaterial> TyreMaterial(const std::string& name, Vec2 friction) {
    auto m = std::make_shared<PhysicMaterial>();
    m->name = name;
    // The friction pair is read as x static, y dynamic: (1.2, 0.9) grips with 1.2 at rest and 0.9
    // once sliding.
    m->staticFriction = friction.x;
    m->dynamicFriction = friction.y;
    return m;
}

// The data gives right-hand points in the root's space; the left ones are the same points with x
// negated. A grip on the bars must also be moved into the handles' space by subtracting `head`,
// which works because the handles sit at `head` unrotated. With head (0, 0.8, 1.0) and grip (0.35,
// 1.0, 0.9), the right grip lands at (0.35, 0.2, -0.1) and the left at (-0.35, 0.2, -0.1).
void BuildRiderPoints(GameObject& root, GameObject& handles, Vec3 head, const Json& refs, const DataReader& in) {
    const std::string where = "riderPoints";
    auto* seatRefs = root.AddComponent<ReferencesInVehicle>();
    GameObject& group = Child(root, "RiderPoints", Vec3::zero(), 0);
    seatRefs->playerPosition = &Child(group, "Seat", Get<Vec3>(in, refs, "seat", where), 0).transform();
    const Vec3 grip = Get<Vec3>(in, refs, "rightGrip", where);
    const Vec3 peg = Get<Vec3>(in, refs, "rightPeg", where);
    const Vec3 hint = Get<Vec3>(in, refs, "rightElbowHint", where);
    auto mirror = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
    // The grips turn with the bars; the throttle hand hangs from its grip through a constraint the rider
    // rolls while the throttle is held.
    GameObject& leftGrip = Child(handles, "LeftGrip", mirror(grip) - head, 0);
    GameObject& rightGrip = Child(handles, "RightGrip", grip - head, 0);
    seatRefs->leftHand = &leftGrip.transform();
    // Placed at `grip` in the root's space, the very spot where RightGrip lies under the handles,
    // so the hand starts out level with its constraint source. It is kept outside the handles'
    // subtree because the constraint, not the parent, ties it to the bars.
    GameObject& rightHand = Child(group, "RightHand", grip, 0);
    auto* hang = rightHand.AddComponent<ParentConstraint>();
    ConstraintSource source;
    source.sourceTransform = &rightGrip.transform();
    hang->sources.push_back(source);
    seatRefs->rightHand = &rightHand.transform();
    seatRefs->leftFoot = &Child(group, "LeftPeg", mirror(peg), 0).transform();
    seatRefs->rightFoot = &Child(group, "RightPeg", peg, 0).transform();
    seatRefs->leftHint = &Child(group, "LeftElbowHint", mirror(hint), 0).transform();
    seatRefs->rightHint = &Child(group, "RightElbowHint", hint, 0).transform();
}

// Adds the box to `g` itself, with the offset in the collider's center instead of the object's
// position. The collider is returned so that a caller can turn it into a trigger.
BoxCollider& Box(GameObject& g, const Json& j, const std::string& where, const DataReader& in) {
    auto* box = g.AddComponent<BoxCollider>();
    box->SetCenter(Get<Vec3>(in, j, "center", where));
    box->SetSize(Get<Vec3>(in, j, "size", where));
    return *box;
}

void BuildParts(GameObject& root, const Json& parts, const BikeMaterials& materials, const DataReader& in) {
    // Each group shows one of its variants; the garage switches them and paints what is shown.
    GameObject& all = Child(root, "Parts", Vec3::zero(), 0);
    auto* custom = root.AddComponent<MotoCustonsRef>();
    if (!parts.is_array()) in.Fail("parts", "must be a list of part groups");
    for (const Json& group : parts) {
        const std::string name = Get<std::string>(in, group, "PartName", "parts");
        const Json& variants = in.At(group, "variants", "parts/" + name);
        // The array test comes first because size() of a JSON object counts its members: an object
        // with three keys would otherwise pass as three variants.
        if (!variants.is_array() || variants.size() < 2 || variants.size() > 4)
            in.Fail("parts/" + name, "a part group has two to four variants");
        GameObject& holder = Child(all, name, Vec3::zero(), 0);
        // This reference is used only within the current turn of the loop; the next emplace_back
        // may move the records, so don't keep it longer.
        Parts& record = custom->modifications.emplace_back();
        record.PartName = name;
        for (std::size_t i = 0; i < variants.size(); ++i) {
            GameObject& variant = Child(holder, name + "_" + std::to_string(i), Vec3::zero(), 0);
            // Each variant is the `parent` of its own build, so its opaque shapes get a renderer
            // apart from the other variants'. Building them under `holder` would merge them, and
            // hiding one could no longer hide just it.
            BuildBikeShapes(variant.transform(), variants[i], materials, in.file());
            // Variant 0 is the one shown at first. With three variants of "Tank", Tank_0 stays
            // active while Tank_1 and Tank_2 are switched off, yet they are still recorded, so an
            // index in `record.parts` matches the index in the data.
            if (i != 0) variant.SetActive(false);
            record.parts.push_back(&variant);
        }
    }
}

void BuildSound(GameObject& root, MotoSound& sound, const Json& s, const DataReader& in) {
    const Json& engine = in.At(s, "engine", "sound");
    GameObject& engineObject = Child(root, "EngineSound", Vec3{0, 0.3f, 0.6f}, 0);
    auto* loop = engineObject.AddComponent<AudioSource>();
    // Clip names start with the root's name, which keeps the clips of differently named bikes
    // apart.
    loop->clip = ClipGenerator::EngineLoop(root.name + "_Engine", Positive(in, engine, "firingHertz", "sound/engine"), 1.0f,
                                           Get<float>(in, engine, "roughness", "sound/engine"));
    loop->loop = true;
    // The loop starts silent, so it is not heard until its volume is raised.
    loop->SetVolume(0);
    GameObject& starterObject = Child(root, "StarterSound", Vec3{0, 0.3f, 0.6f}, 0);
    auto* starter = starterObject.AddComponent<AudioSource>();
    starter->clip = ClipGenerator::Starter(root.name + "_Starter", Positive(in, in.At(s, "starter", "sound"), "seconds", "sound/starter"));
    sound.engineAS = loop;
    sound.startEngineAS = starter;
}

} // namespace

void BuildBikeTemplate(GameObject& root, const std::string& file) {
    const Json data = LoadAsset(file);
    const DataReader in{file};
    const Json& frontData = in.At(data, "frontWheel", "bike");
    const Json& rearData = in.At(data, "rearWheel", "bike");
    const Json& controllerData = in.At(data, "MotoController", "bike");
    const BikeMaterials materials = MakeBikeMaterials(in.At(data, "materials", "bike"), file);

    // The root sits on the rear axle, so the template stands on the ground at its origin.
    root.transform().SetLocalPosition({0, Positive(in, rearData, "radius", "rearWheel"), 0});
    root.layer = kBikeLayer;

    const Json& chassis = in.At(data, "chassis", "bike");
    auto* rb = root.AddComponent<RigidBody>();
    rb->SetMass(Positive(in, chassis, "mass", "chassis"));
    // Set, not computed from the boxes: a box's inertia never lets the front rise.
    rb->SetInertiaTensor(Get<Vec3>(in, chassis, "inertia", "chassis"));
    for (const Json& c : in.At(chassis, "colliders", "chassis")) {
        const std::string name = Get<std::string>(in, c, "name", "chassis/colliders");
        // The child stays at the root's origin, so the box's center in the data is measured from
        // the root. It gets the bike layer explicitly, to keep it out of the bike's own rays.
        Box(Child(root, name, Vec3::zero(), kBikeLayer), c, "chassis/" + name, in);
    }

    auto* moto = root.AddComponent<MotoController>();
    const HierarchyResolver resolver(root);
    ApplyFields(*moto, controllerData, DataSource{file, "MotoController"}, &resolver);
    auto& friction = moto->wheelFrictionSettings;
    // Made after ApplyFields, so the friction values from the data are the ones used. The same
    // material object goes to the wheel's collider through MakeWheel, so controller and collider
    // refer to one tyre, not to copies.
    friction.fPhysicMaterial = TyreMaterial(root.name + "_FrontTyre", friction.fFriction);
    friction.rPhysicMaterial = TyreMaterial(root.name + "_RearTyre", friction.rFriction);
    GameObject& front = MakeWheel(root, "FrontWheel", frontData, friction.fPhysicMaterial, *rb, in);
    GameObject& rear = MakeWheel(root, "RearWheel", rearData, friction.rPhysicMaterial, *rb, in);
    // Equal radii pass: 0.33 in front with 0.33 behind is fine, while 0.30 in front with 0.33
    // behind stops the build.
    if (front.GetComponent<SphereCollider>()->radius() < rear.GetComponent<SphereCollider>()->radius())
        in.Fail("frontWheel", "the ground test reaches as far as the front radius, so the rear wheel may not be larger");

    const Vec3 head = Get<Vec3>(in, data, "steeringHead", "bike");
    const Vec3 toAxle = front.transform().localPosition() - head;
    GameObject& handles = Child(root, "Handles", head, 0);
    // The steering axis runs from the front axle up to the head. With the head at (0, 0.6, 1.0)
    // and the axle at (0, 0, 1.4), toAxle is (0, -0.6, 0.4) and the axis about (0, 0.83, -0.55),
    // up and leaning back. Head and axle must differ, or there is no direction to take.
    moto->RotationAxis = (-toAxle).normalized();
    BuildForkLook(handles.transform(), toAxle, in.At(data, "fork", "bike"), materials, file);
    BuildBikeShapes(handles.transform(), in.At(data, "handlebarLook", "bike"), materials, file);
    // head + toAxle is the physics wheel's position, so the visible front wheel starts exactly
    // over it. It hangs from the handles to steer with them, and the "Spin" child below keeps
    // rolling apart from steering.
    GameObject& visualWheel = Child(handles, "FrontVisualWheel", toAxle, 0);
    const Json& wheelStyle = in.At(data, "wheelLook", "bike");
    BuildWheelLook(Child(visualWheel, "Spin", Vec3::zero(), 0).transform(), Positive(in, frontData, "radius", "frontWheel"),
                   Positive(in, frontData, "width", "frontWheel"), wheelStyle, materials, file);
    // The rear look hangs from the physics wheel itself and so follows its body; the front one
    // needs the separate visual wheel because it hangs from the handles.
    BuildWheelLook(Child(rear, "Spin", Vec3::zero(), 0).transform(), Positive(in, rearData, "radius", "rearWheel"),
                   Positive(in, rearData, "width", "rearWheel"), wheelStyle, materials, file);
    moto->motoGeometry.handles = &handles;
    moto->motoGeometry.fVisualWheel = &visualWheel;
    moto->motoGeometry.fPhysicsWheel = &front;
    moto->motoGeometry.rPhysicsWheel = &rear;

    Child(root, "BikeRoot", Get<Vec3>(in, data, "bikeRoot", "bike"), 0);
    GameObject& look = Child(root, "Look", Vec3::zero(), 0);
    BuildBikeShapes(look.transform(), in.At(data, "look", "bike"), materials, file);
    BuildParts(root, in.At(data, "parts", "bike"), materials, in);
    BuildRiderPoints(root, handles, head, in.At(data, "riderPoints", "bike"), in);

    // The rider's search finds the bike through this volume; the scrape trigger under the tail sounds
    // when it drags on a wheelie.
    Box(Child(root, "ReachTrigger", Vec3::zero(), kReachLayer), in.At(data, "reachTrigger", "bike"), "reachTrigger", in)
        .SetIsTrigger(true);
    GameObject& scrape = Child(root, "Ralar", Vec3::zero(), kBikeLayer);
    Box(scrape, in.At(data, "scrapeTrigger", "bike"), "scrapeTrigger", in).SetIsTrigger(true);
    auto* scrapeSound = scrape.AddComponent<AudioSource>();
    scrape.AddComponent<Ralar>();
    // The scrape clip is set to loop, since a drag can outlast the clip.
    scrapeSound->clip = ClipGenerator::Noise(root.name + "_Scrape", 0.6f, true);
    scrapeSound->loop = true;

    auto* sound = root.AddComponent<MotoSound>();
    ApplyFields(*sound, in.At(data, "MotoSound", "bike"), DataSource{file, "MotoSound"}, &resolver);
    // Runs after the MotoSound fields are applied, so the two audio sources assigned in it are the
    // final ones, whatever the data set.
    BuildSound(root, *sound, in.At(data, "sound", "bike"), in);
    auto* suspension = root.AddComponent<MotoSuspensionManager>();
    ApplyFields(*suspension, in.At(data, "MotoSuspensionManager", "bike"), DataSource{file, "MotoSuspensionManager"}, &resolver);
}

} // namespace wc
