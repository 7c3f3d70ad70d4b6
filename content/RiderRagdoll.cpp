/*
 * Gives a finished skeleton its ragdoll: for each bone listed in the data it adds a rigid body, a
 * collider and, where a body exists higher up, a joint to it. BuildRagdoll walks the bones in
 * skeleton order and calls AddCollider, BodyAbove and AddJoint for each. The order matters,
 * because BodyAbove finds a parent only if its body has already been added. A Reader carries the
 * file and the bone's place along, so a failure says where the data is wrong.
 */
#include "content/RiderRagdoll.h"

#include "content/DesignerData.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace wc {
namespace {

// The ragdoll's data at one place in it.
struct Reader {
    DataReader data;
    std::string where;

    [[noreturn]] void Fail(const std::string& what) const { data.Fail(where, what); }
    template <class T>
    T Get(const Json& j, const char* key, T fallback) const {
        // A missing key gives the fallback; a key that is there is read with its full place, such
        // as "ragdoll.bodies.Head: mass", for the error message.
        return j.contains(key) ? data.Read<T>(j.at(key), where + ": " + key, fallback) : fallback;
    }
};

void AddCollider(GameObject& bone, const Json& c, const Reader& in) {
    const std::string shape = in.Get<std::string>(c, "shape", "");
    const Vec3 center = in.Get<Vec3>(c, "center", Vec3::zero());
    if (shape == "box") {
        auto* box = bone.AddComponent<BoxCollider>();
        box->SetCenter(center);
        box->SetSize(in.Get<Vec3>(c, "size", Vec3{0.2f, 0.2f, 0.2f}));
    } else if (shape == "capsule") {
        auto* capsule = bone.AddComponent<CapsuleCollider>();
        capsule->SetCenter(center);
        capsule->SetRadius(in.Get<float>(c, "radius", 0.06f));
        capsule->SetHeight(in.Get<float>(c, "height", 0.3f));
        capsule->SetDirection(in.Get<int>(c, "direction", 1));
    } else if (shape == "sphere") {
        auto* sphere = bone.AddComponent<SphereCollider>();
        sphere->SetCenter(center);
        sphere->SetRadius(in.Get<float>(c, "radius", 0.1f));
    } else {
        // Reached by a missing shape as well as by an unknown one, so a body in the data cannot
        // end up without a collider.
        in.Fail("collider shape must be \"box\", \"capsule\" or \"sphere\"");
    }
}

// Climbs from parent to parent and passes over bones that have no transform or no body. If the
// lower arm has no body, the hand is joined to the upper arm. Null means that nothing above has
// one.
RigidBody* BodyAbove(const HumanoidSkeleton& skeleton, HumanBone bone) {
    for (auto p = HumanBoneParent(bone); p; p = HumanBoneParent(*p))
        if (Transform* t = skeleton.GetBoneTransform(*p))
            if (auto* body = t->gameObject().GetComponent<RigidBody>()) return body;
    return nullptr;
}

void AddJoint(GameObject& bone, RigidBody& above, const Json& j, const Reader& in) {
    auto* joint = bone.AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&above);
    joint->SetAxis(in.Get<Vec3>(j, "axis", Vec3::right()));
    joint->SetSecondaryAxis(in.Get<Vec3>(j, "secondaryAxis", Vec3::up()));
    // The three linear motions are locked so that limbs turn about the joint but do not pull
    // apart.
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    const float y = in.Get<float>(j, "y", 0);
    const float z = in.Get<float>(j, "z", 0);
    joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
    // A limit of 0 locks the axis, and that is also what a missing "y" or "z" gives. With neither
    // in the data the joint bends about X alone, from -20 to 20 by default, like a hinge. With
    // only "z" at 15 it turns about X and Z.
    joint->SetAngularYMotion(y > 0 ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(z > 0 ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Locked);
    joint->SetLowAngularXLimit(SoftJointLimit{in.Get<float>(j, "lowX", -20)});
    joint->SetHighAngularXLimit(SoftJointLimit{in.Get<float>(j, "highX", 20)});
    joint->SetAngularYLimit(SoftJointLimit{y});
    joint->SetAngularZLimit(SoftJointLimit{z});
}

} // namespace

void BuildRagdoll(HumanoidSkeleton& skeleton, const Json& ragdoll, const std::string& file) {
    Reader top{DataReader(file), "ragdoll"};
    if (!ragdoll.is_object() || !ragdoll.contains("bodies") || !ragdoll.at("bodies").is_object())
        top.Fail("needs \"bodies\", an object of bones");
    const Json& bodies = ragdoll.at("bodies");
    // Bodies in skeleton order, so every joint finds its body above already made.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const std::string name(HumanBoneName(bone));
        // The loop goes over bones, not over the data, so a bone that is not listed simply gets no
        // body.
        if (!bodies.contains(name)) continue;
        const Json& b = bodies.at(name);
        Reader in{DataReader(file), "ragdoll.bodies." + name};
        Transform* t = skeleton.GetBoneTransform(bone);
        if (!t) in.Fail("the skeleton has no such bone");
        GameObject& g = t->gameObject();
        auto* body = g.AddComponent<RigidBody>();
        body->SetMass(in.Get<float>(b, "mass", 3));
        body->SetDrag(in.Get<float>(b, "drag", 0.05f));
        body->SetAngularDrag(in.Get<float>(b, "angularDrag", 0.5f));
        // Limbs fling fast in a crash; the default spin cap would make them float.
        body->SetMaxAngularVelocity(in.Get<float>(b, "maxAngularVelocity", 30));
        // Kinematic bodies follow their bones and ignore forces, so the ragdoll does not disturb
        // the figure until something releases it.
        body->SetKinematic(true);
        if (!b.contains("collider")) in.Fail("needs a \"collider\"");
        AddCollider(g, b.at("collider"), in);
        // The topmost body has nothing to hang from, so it gets no joint and its data needs none.
        if (RigidBody* above = BodyAbove(skeleton, bone)) {
            if (!b.contains("joint")) in.Fail("needs a \"joint\" to the body above it");
            AddJoint(g, *above, b.at("joint"), in);
        }
    }
}

} // namespace wc
