/*
 * Builds the rider as a template from one data file, and SpawnRider places copies of it.
 * BuildRider makes the skeleton first, because the shapes, the ragdoll, the limb IK and the eye
 * point all hang from its bones or point at them. It then adds the capsule, the animator and the
 * controller, and hands the controller the parts it works with. Parts are looked up by name only
 * after the shapes exist, and the layer is set last, over the whole tree.
 */
#include "content/RiderTemplate.h"

#include <map>
#include <set>
#include <string>

#include "Scripts/TPS/ThirdPersonController.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "content/DesignerData.h"
#include "content/RiderRagdoll.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigBuilder.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace wc {
namespace {

constexpr const char* kFile = "rider/rider.json";

const DataReader kReader{kFile};

// Every object of the figure stays off rays and overlaps: the camera, the bike's ground probes and
// the rider's own probes look through him.
void SetLayerTree(GameObject& g, int layer) {
    g.layer = layer;
    for (Transform* child : g.transform().children()) SetLayerTree(child->gameObject(), layer);
}

// Makes one object per bone, each under its parent's object, with positions local to that parent.
// The loop relies on the bone order putting parents before children, since the parent's transform
// is fetched from the skeleton while it is being filled. A bone without a parent goes under the
// root. Every bone must be in the data, or the build fails with its name.
HumanoidSkeleton& BuildSkeleton(GameObject& root, const Json& bones) {
    auto* skeleton = root.AddComponent<HumanoidSkeleton>();
    Scene& scene = root.scene();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const std::string name(HumanBoneName(bone));
        if (!bones.contains(name)) kReader.Fail("bones", "missing the bone \"" + name + "\"");
        const auto parent = HumanBoneParent(bone);
        Transform* p = parent ? skeleton->GetBoneTransform(*parent) : &root.transform();
        GameObject& g = scene.CreateGameObject(name, p);
        g.transform().SetLocalPosition(kReader.GetOr<Vec3>(bones, name, "bones", Vec3::zero()));
        skeleton->SetBone(bone, &g.transform());
    }
    return *skeleton;
}

Ref<TwoBoneIKConstraint> AddLimbIK(Transform& rig, const std::string& name, HumanoidSkeleton& skeleton, HumanBone rootBone,
                                   HumanBone midBone, HumanBone tipBone, const Json& ik) {
    GameObject& g = rig.gameObject().scene().CreateGameObject(name, &rig);
    auto* c = g.AddComponent<TwoBoneIKConstraint>();
    c->root = skeleton.GetBoneTransform(rootBone);
    c->mid = skeleton.GetBoneTransform(midBone);
    c->tip = skeleton.GetBoneTransform(tipBone);
    // Starts with no weight, so the animation alone poses the limb until the weight is raised.
    c->weight = 0;
    // The entry is optional and is found by the constraint's own name, such as "LeftHandIK".
    // Without one the component's defaults stay; an entry that leaves out a key gets a zero offset
    // or a full rotation weight.
    if (ik.contains(name)) {
        const Json& entry = ik.at(name);
        c->tipRotationOffset = kReader.GetOr<Vec3>(entry, "tipRotationOffset", "ik." + name, Vec3::zero());
        c->targetRotationWeight = kReader.GetOr<float>(entry, "targetRotationWeight", "ik." + name, 1.0f);
    }
    return c;
}

// Tries `path` from this object, then searches each child's subtree in order, and last compares
// its own name. With two parts of the same name, the one met first in that order is returned. Null
// means there is none, and the callers turn that into a data error.
Transform* FindPart(Transform& root, const std::string& path) {
    if (Transform* t = root.Find(path)) return t;
    // Parts hang from bones deep in the figure; a bare name is looked for anywhere below.
    for (Transform* child : root.children())
        if (Transform* t = FindPart(*child, path)) return t;
    if (root.gameObject().name == path) return &root;
    return nullptr;
}

void BuildRider(GameObject& root) {
    const Json data = LoadAsset(kFile);
    root.name = "Rider";

    HumanoidSkeleton& skeleton = BuildSkeleton(root, kReader.Section(data, "bones"));
    const BikeMaterials materials = MakeBikeMaterials(kReader.Section(data, "materials"), kFile);
    // The same name is used twice: here to keep the bag's shapes apart, and further down to find
    // the bag's object.
    const std::string bagName = data.value("bag", std::string("Bag"));
    // The parts the game shows and hides on their own keep renderers of their own.
    std::set<std::string> shownApart{bagName};
    // With a bag "Bag" and a hidden part "Helmet", the set holds both names, and the shape builder
    // gets it for each bone. Hiding one of them then leaves the rest of the figure drawn.
    for (const Json& name : data.value("hiddenInFirstPerson", Json::array()))
        if (name.is_string()) shownApart.insert(name.get<std::string>());
    const Json& look = kReader.Section(data, "look");
    for (auto it = look.begin(); it != look.end(); ++it) {
        // The keys of "look" are bone names, and each value is the list of shapes that hangs from
        // that bone and moves with it.
        Transform* bone = skeleton.GetBoneTransform(it.key());
        if (!bone) kReader.Fail("look." + it.key(), "is not a humanoid bone name");
        BuildBikeShapes(*bone, it.value(), materials, kFile, shownApart);
    }

    const Json& capsuleData = kReader.Section(data, "capsule");
    // The capsule sits on the root, apart from the ragdoll's colliders on the bones. With the
    // defaults it is 1.8 high with its centre at 0.9, so its foot is at the root's origin.
    auto* capsule = root.AddComponent<CharacterController>();
    capsule->SetRadius(kReader.GetOr<float>(capsuleData, "radius", "capsule", 0.3f));
    capsule->SetHeight(kReader.GetOr<float>(capsuleData, "height", "capsule", 1.8f));
    capsule->SetCenter(kReader.GetOr<Vec3>(capsuleData, "center", "capsule", Vec3{0, 0.9f, 0}));
    capsule->SetStepOffset(kReader.GetOr<float>(capsuleData, "stepOffset", "capsule", 0.3f));
    capsule->SetSlopeLimit(kReader.GetOr<float>(capsuleData, "slopeLimit", "capsule", 45.0f));

    // Needs the finished skeleton, as it adds its bodies to the bones' own objects.
    BuildRagdoll(skeleton, kReader.Section(data, "ragdoll"), kFile);

    auto* animator = root.AddComponent<Animator>();
    const std::string animatorFile = data.value("animator", std::string("rider/animator.json"));
    animator->controller = AnimatorController::FromJson(LoadAsset(animatorFile), animatorFile);

    // The IK layer: hands to the grips or the wheel, feet to the pegs or the pedals.
    root.AddComponent<RigBuilder>();
    // The four limb constraints go under this one object, which is kept apart from the bones they
    // bend.
    GameObject& rigObject = root.scene().CreateGameObject("Rig", &root.transform());
    rigObject.AddComponent<Rig>();
    // An absent section becomes an empty object, so AddLimbIK finds no entries and leaves the
    // defaults.
    const Json ik = data.value("ik", Json::object());
    auto* rider = root.AddComponent<ThirdPersonController>();
    rider->leftHandIK = AddLimbIK(rigObject.transform(), "LeftHandIK", skeleton, HumanBone::LeftUpperArm,
                                  HumanBone::LeftLowerArm, HumanBone::LeftHand, ik);
    rider->rightHandIK = AddLimbIK(rigObject.transform(), "RightHandIK", skeleton, HumanBone::RightUpperArm,
                                   HumanBone::RightLowerArm, HumanBone::RightHand, ik);
    rider->leftFootIK = AddLimbIK(rigObject.transform(), "LeftFootIK", skeleton, HumanBone::LeftUpperLeg,
                                  HumanBone::LeftLowerLeg, HumanBone::LeftFoot, ik);
    rider->rightFootIK = AddLimbIK(rigObject.transform(), "RightFootIK", skeleton, HumanBone::RightUpperLeg,
                                   HumanBone::RightLowerLeg, HumanBone::RightFoot, ik);

    const Json& eyes = kReader.Section(data, "eyes");
    Transform* head = skeleton.GetBoneTransform(HumanBone::Head);
    // Hung from the head, so the first-person view point follows the head's movement; its position
    // is in the head's space.
    GameObject& eyePoint = root.scene().CreateGameObject("FirstVisionPos", head);
    eyePoint.transform().SetLocalPosition(kReader.GetOr<Vec3>(eyes, "position", "eyes", Vec3::zero()));
    rider->FirstVisionPos = &eyePoint.transform();
    for (const Json& name : data.value("hiddenInFirstPerson", Json::array())) {
        // The shapes must be built by now, since these parts are found by the names they were
        // given there. A name that matches nothing stops the build, so a renamed part is noticed
        // when the template is made.
        Transform* part = FindPart(root.transform(), name.get<std::string>());
        if (!part) kReader.Fail("hiddenInFirstPerson", "no part named \"" + name.get<std::string>() + "\"");
        rider->NoOnFirstVision.emplace_back(&part->gameObject());
    }
    Transform* bag = FindPart(root.transform(), bagName);
    if (!bag) kReader.Fail("bag", "no part named \"" + bagName + "\"");
    // The reference is stored before the bag is switched off, so the controller can reach it while
    // it is hidden.
    rider->bag = &bag->gameObject();
    // No delivery runs when the game starts; the phone shows the bag for one.
    bag->gameObject().SetActive(data.value("bagShownAtStart", false));

    // Comes after the references above are set, and the section may be left out to keep the
    // controller's own values.
    if (data.contains("controller"))
        ApplyFields(*rider, data.at("controller"), DataSource{kFile, "Rider"});
    // Must stay last: it reaches only objects that exist now, and the bones, shapes, rig and eye
    // point are all made above.
    SetLayerTree(root, Physics::kIgnoreRaycastLayer);
}

WC_REGISTER_TEMPLATE(kRiderTemplateName, BuildRider)

} // namespace

GameObject& SpawnRider(Scene& scene, Vec3 position, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(kRiderTemplateName), position, rotation);
}

} // namespace wc
