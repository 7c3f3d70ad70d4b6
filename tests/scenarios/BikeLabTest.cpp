// Scratch lab for tuning (not part of the suite): prints a ride's numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Scripts/MotoPhysic/MobileButtonHandler.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "content/BikeCatalogue.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "Scripts/VehicleController.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Collider.h"

namespace wc {
namespace {

// Euler angles come as 0 to 360, so a slightly raised nose would read 350; this turns it into -10.
// Wheelies are therefore negative and a lifted rear wheel positive.
float Pitch(const MotoController& m) {
    float p = m.transform().eulerAngles().x;
    return p > 180 ? p - 360 : p;
}

// Attached to a bike to print what it runs into and with which of its colliders. It only prints
// and never changes the ride.
class LabCollisionLog : public Behaviour {
    WC_COMPONENT(LabCollisionLog)
public:
    // Set by whoever adds the component; while it is null the bike's own speed prints as 0.
    RigidBody* rb = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        // Either side of a contact can lack an object or a collider, hence the "?" fallbacks. The
        // factor 3.6 turns metres per second into km/h.
        std::printf("  hit %s by %s rel=%.2f kmh=%.2f\n", c.gameObject ? c.gameObject->name.c_str() : "?",
                    c.contacts.empty() || !c.contacts[0].thisCollider ? "?" : c.contacts[0].thisCollider->gameObject().name.c_str(),
                    c.relativeVelocity.magnitude() * 3.6f, rb ? rb->velocity().magnitude() * 3.6f : 0);
    }
};

// GoogleTest skips names that start with DISABLED_ unless told to run them. The ride is shaped by
// LAB_ environment variables and judged by reading the output; the only assertions are that a bike
// and a hub exist.
TEST(BikeLab, DISABLED_Ride) {
    // The path is fixed, so saved values carry over from one run to the next, unlike in BikeRide,
    // which makes a new directory each time.
    auto store = Store::Open(std::filesystem::temp_directory_path() / "wc-lab" / "state.db");
    Store::SetCurrent(store.get());
    const char* idx = std::getenv("LAB_BIKE");
    // Written before the scene is loaded, so that code which spawns the bike can read the choice.
    // Without LAB_BIKE it is bike 0.
    store->SetInt("Bike_Selected", idx ? std::atoi(idx) : 0);
    Runtime::Reset();
    SceneManager::LoadScene(std::getenv("LAB_SCENE") ? std::getenv("LAB_SCENE") : "TestTrack");
    Scene& s = *SceneManager::activeScene();
    // A scene without its own controls gets a bare hub here, because the ride below works through
    // the hub's buttons.
    if (!MobileController::instance) {
        GameObject& h = s.CreateGameObject("Hub");
        auto* mc = h.AddComponent<MobileController>();
        // The direction is the value that stands for the button being held, so opposite buttons
        // get opposite signs.
        auto button = [&](const char* name, int dir) {
            GameObject& b = s.CreateGameObject(name, &h.transform());
            auto* handler = b.AddComponent<MobileButtonHandler>();
            handler->direction = dir;
            return handler;
        };
        mc->forward = button("Forward", 1);
        mc->backward = button("Brake", -1);
        mc->left = button("Left", -1);
        mc->right = button("Right", 1);
        mc->wheelie = button("Wheelie", 1);
        mc->Cluth = button("Clutch", 1);
        mc->handbrake = button("Handbrake", 1);
        GameObject& t = s.CreateGameObject("WheelieText", &h.transform());
        mc->angleWheelie = t.AddComponent<Text>();
    }
    // Takes the rider and the vehicle controller out, to see how the bike behaves without them.
    if (std::getenv("LAB_ALONE")) {
        if (auto* r = s.FindObjectOfType<ThirdPersonController>()) s.Destroy(r->gameObject());
        if (auto* c = s.FindObjectOfType<VehicleController>()) s.Destroy(c->gameObject());
    }
    MotoController* m = s.FindObjectOfType<MotoController>();
    ASSERT_TRUE(m);
    MobileController* hub = MobileController::instance.get();
    ASSERT_TRUE(hub);
    // One second of play lets the bike settle on its wheels before anything drives it.
    for (int i = 0; i < 60; ++i) Runtime::Frame(1.0 / 60);
    // Mounting and the engine button are skipped by setting their results directly, which also
    // works when the rider has been removed.
    m->inMoto = true;
    m->statusEngine = true;
    const bool pushOnly = std::getenv("LAB_PUSH") != nullptr;
    // With the controller off, nothing else sets the bodies up: they are made dynamic and given
    // drag by hand, and the push inside the loop becomes the only drive.
    if (pushOnly) { m->SetEnabled(false); m->rb->SetKinematic(false); m->fWheelRb->SetKinematic(false); m->rb->SetDrag(0.1f); m->rb->SetAngularDrag(1); }
    const char* mode = std::getenv("LAB_MODE");
    std::string what = mode ? mode : "accel";
    double t = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        t = i / 60.0;
        // The throttle axis is raised by 2/60 a frame, so left to itself it goes from 0 to 1 in 30
        // frames, half a second. Any other LAB_MODE leaves the throttle alone.
        if (what == "accel") {
            hub->forward->isPressed = true;
            m->rawCustomAccelerationAxis = 2;
            m->customAccelerationAxis = std::min(1.0f, m->customAccelerationAxis + 2 / 60.0f);
        }
        // Steering, lean and friction are written again before every frame, so a value the
        // controller changed during the last frame does not stick.
        if (const char* st = std::getenv("LAB_STEER")) { m->customSteerAxis = std::atof(st); m->customLeanAxis = std::atof(st); }
        if (const char* fr = std::getenv("LAB_FRICTION")) { m->wheelFrictionSettings.fFriction = {float(std::atof(fr)), float(std::atof(fr))}; m->wheelFrictionSettings.rFriction = m->wheelFrictionSettings.fFriction; }
        if (pushOnly) m->rb->AddForce(m->transform().forward() * 600.0f * 3.0f);
        Runtime::Frame(1.0 / 60);
        // World positions of the root and both wheels for the first 100 frames, where the start of
        // a ride shows bouncing or sinking.
        if (std::getenv("LAB_DEBUG2") && i < 100) {
            const auto& g = m->motoGeometry;
            std::printf("  i=%d rootY=%.3f rearY=%.3f frontY=%.3f frontZ=%.3f rearZ=%.3f vz=%.2f vy=%.2f frontVz=%.2f rearVz=%.2f pitch=%.1f\n", i,
                m->transform().position().y, g.rPhysicsWheel->transform().position().y, g.fPhysicsWheel->transform().position().y,
                g.fPhysicsWheel->transform().position().z, g.rPhysicsWheel->transform().position().z, m->rb->velocity().z, m->rb->velocity().y,
                m->fWheelRb->velocity().z, m->rWheelRb->velocity().z, Pitch(*m));
        }
        // Here the wheels are given in the bike's own space, so a wheel drifting off its mount
        // shows even while the bike moves. The spin is relative to the frame's body.
        if (std::getenv("LAB_DEBUG") && i < 90 && i % 3 == 0) {
            const auto& g = m->motoGeometry;
            Vec3 fl = m->transform().InverseTransformPoint(g.fPhysicsWheel->transform().position());
            Vec3 rl = m->transform().InverseTransformPoint(g.rPhysicsWheel->transform().position());
            std::printf("  i=%d pitch=%6.2f fw=(%.3f %.3f %.3f) rw=(%.3f %.3f %.3f) fwAng=%.2f rwAng=%.2f v=%.2f fkin=%d\n", i, Pitch(*m),
                        fl.x, fl.y, fl.z, rl.x, rl.y, rl.z, m->fWheelRb->angularVelocity().x - m->rb->angularVelocity().x, m->rWheelRb->angularVelocity().x - m->rb->angularVelocity().x,
                        m->rb->velocity().z, m->fWheelRb->isKinematic());
        }
        // Casts along the bike's own down, not the world's, so the ray tilts with the wheelie. It
        // starts at the visual wheel; the physics wheel is printed next to it to compare the two.
        if (std::getenv("LAB_RAY") && m->isOnWheelie) {
            Vec3 o = m->motoGeometry.fVisualWheel->transform().position();
            Vec3 d = m->transform().rotation() * Vec3::down();
            RaycastHit h;
            bool hitF = Physics::Raycast(o, d, h, 5.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
            Vec3 pw = m->motoGeometry.fPhysicsWheel->transform().position();
            std::printf("  wheelie i=%d origin=(%.2f %.3f %.2f) phys=(%.2f %.3f %.2f) hit=%d dist=%.3f name=%s\n", i, o.x, o.y, o.z, pw.x, pw.y, pw.z, hitF, h.distance, hitF && h.transform ? h.transform->gameObject().name.c_str() : "-");
        }
        // Twice a second. Only the pitch is signed here; roll and yaw stay in 0 to 360, so a small
        // lean to one side prints near 360.
        if (i % 30 == 0)
            std::printf("t=%5.2f speed=%3.0f gear=%d pitch=%6.1f roll=%6.1f yaw=%6.1f x=%6.2f y=%5.2f z=%7.2f wheelie=%d kin=%d drag=%.1f adrag=%.1f\n", t, m->speed,
                        m->currGear, Pitch(*m), m->transform().eulerAngles().z, m->transform().eulerAngles().y, m->transform().position().x, m->transform().position().y,
                        m->transform().position().z, m->isOnWheelie, m->rb->isKinematic(), m->rb->drag(), m->rb->angularDrag());
    }
    // The runtime is reset while the store is still current. The store itself is freed only when
    // the test returns, after the global pointer to it has been cleared.
    Runtime::Reset();
    Store::SetCurrent(nullptr);
}

} // namespace
} // namespace wc

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace wc {
namespace {

// A bike made of nothing but rigid bodies, colliders and joints, pushed along a flat floor. With
// no controller involved, any pitching or bouncing in the output comes from the physics setup
// alone.
TEST(BikeLab, DISABLED_BareBodies) {
    Runtime::Reset();
    Scene scene("lab");
    scene.Activate();
    GameObject& ground = scene.CreateGameObject("Ground");
    // The box is 1 high and centred at -0.5, so its top is at y 0. The root at 0.3 with wheels of
    // radius 0.3 then just touches it.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({50, 1, 500});
    GameObject& root = scene.CreateGameObject("Bike");
    root.transform().SetPosition({0, 0.3f, 0});
    root.layer = 2;
    auto* rb = root.AddComponent<RigidBody>();
    rb->SetMass(150);
    rb->SetInertiaTensor({150, 40, 40});
    GameObject& body = scene.CreateGameObject("Body", &root.transform());
    body.layer = 2;
    auto* box = body.AddComponent<BoxCollider>();
    box->SetCenter({0, 0.22f, 0.62f});
    box->SetSize({0.28f, 0.4f, 0.9f});
    // Builds one wheel as a separate body on an axle: the joint locks all three linear axes and
    // leaves only the rotation about x free. `at` serves both as the wheel's local position and as
    // the anchor on the frame, so the joint starts without strain.
    auto wheel = [&](const char* name, Vec3 at) {
        GameObject& w = scene.CreateGameObject(name, &root.transform());
        w.layer = 2;
        w.transform().SetLocalPosition(at);
        auto* wrb = w.AddComponent<RigidBody>();
        wrb->SetMass(10);
        w.AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* j = w.AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(rb);
        // Switched off before the anchor is given, so that the anchor set by hand is the one in
        // force.
        j->SetAutoConfigureConnectedAnchor(false);
        j->SetConnectedAnchor(at);
        j->SetAxis({1, 0, 0});
        j->SetXMotion(ConfigurableJointMotion::Locked);
        j->SetYMotion(ConfigurableJointMotion::Locked);
        j->SetZMotion(ConfigurableJointMotion::Locked);
        j->SetAngularXMotion(ConfigurableJointMotion::Free);
        j->SetAngularYMotion(ConfigurableJointMotion::Locked);
        j->SetAngularZMotion(ConfigurableJointMotion::Locked);
        // Rolling at 10 m/s on a radius of 0.3 already takes 10 / 0.3, about 33 rad/s, so a cap on
        // the spin would act as a brake.
        wrb->SetMaxAngularVelocity(INFINITY);
        return &w;
    };
    GameObject* f = wheel("Front", {0, 0, 1.32f});
    wheel("Rear", {0, 0, 0});
    rb->SetMaxAngularVelocity(INFINITY);
    const bool steer = std::getenv("LAB_TELEPORT") != nullptr;
    for (int i = 0; i < 500; ++i) {
        rb->SetCenterOfMass({0, 0.2f, 0.6f});
        rb->SetDrag(0.1f);
        rb->SetAngularDrag(1);
        // Sets roll to zero on every step while keeping pitch and yaw, and turns the front wheel
        // with the frame. This shows what writing rotations directly does to jointed bodies.
        if (steer) {
            Vec3 e = root.transform().eulerAngles();
            root.transform().SetRotation(Quat::Euler(e.x, e.y, 0));
            f->transform().SetRotation(Quat::Euler(e.x, e.y, 0));
            f->GetComponent<ConfigurableJoint>()->SetAxis({1, 0, 0});
        }
        rb->AddForce(root.transform().forward() * 600.0f);
        // The scene is stepped by hand at 0.02 s, so 500 steps make 10 s and a line is printed
        // every half second.
        scene.FixedUpdate(0.02f);
        if (i % 25 == 0) {
            float p = root.transform().eulerAngles().x;
            std::printf("t=%.2f v=%.2f y=%.3f z=%.2f pitch=%.2f frontY=%.3f\n", i * 0.02, rb->velocity().magnitude(),
                        root.transform().position().y, root.transform().position().z, p > 180 ? p - 360 : p,
                        f->transform().position().y);
        }
    }
}

} // namespace
} // namespace wc

namespace wc {
namespace {

// A flat world with controls and a bike but no rider or city, for loading into the first test
// through LAB_SCENE. The environment variables change the size of the ground boxes, to see whether
// that affects the ride.
void LabScene(SceneBuilder& b) {
    b.Step([](Scene& s) {
        GameObject& ground = s.CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->SetSize({std::getenv("LAB_GW") ? float(std::atof(std::getenv("LAB_GW"))) : 60.0f, 1, std::getenv("LAB_GL") ? float(std::atof(std::getenv("LAB_GL"))) : 600.0f});
        // Lays a second box over the first. Its top is at -0.49 + 0.5 = 0.01, one centimetre above
        // the ground, so the wheels run on the strip with another surface close beneath.
        if (std::getenv("LAB_OVERLAP")) {
            GameObject& strip = s.CreateGameObject("Strip");
            strip.transform().SetPosition({0, -0.49f, 0});
            strip.AddComponent<BoxCollider>()->SetSize({std::getenv("LAB_WIDE") ? 100.0f : 14.0f, 1, std::getenv("LAB_LONG") ? 1100.0f : 600.0f});
        }
        GameObject& h = s.CreateGameObject("Hub");
        auto* mc = h.AddComponent<MobileController>();
        auto button = [&](const char* name, int dir) {
            GameObject& bo = s.CreateGameObject(name, &h.transform());
            auto* handler = bo.AddComponent<MobileButtonHandler>();
            handler->direction = dir;
            return handler;
        };
        mc->forward = button("Forward", 1);
        mc->backward = button("Brake", -1);
        mc->left = button("Left", -1);
        mc->right = button("Right", 1);
        mc->wheelie = button("Wheelie", 1);
        mc->Cluth = button("Clutch", 1);
        mc->handbrake = button("Handbrake", 1);
        GameObject& t = s.CreateGameObject("WheelieText", &h.transform());
        mc->angleWheelie = t.AddComponent<Text>();
        // This scene spawns the first template whatever LAB_BIKE says. At z -250 on the default
        // ground, which runs from -300 to 300, it has 550 units ahead of it.
        SpawnBike(s, BikeTemplateNames()[0], {0, 0, -250}, Quat::identity());
    });
}
WC_REGISTER_SCENE("BikeLabScene", LabScene)

} // namespace
} // namespace wc

#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

// Plays a rider who tries to hold a wheelie at a target angle while reacting late, and prints how
// long the best one lasted. LAB_STICK switches from the arrow buttons to the joystick.
TEST(BikeLab, DISABLED_Wheelie) {
    const int bike = std::getenv("LAB_BIKE") ? std::atoi(std::getenv("LAB_BIKE")) : 0;
    const bool arrows = !std::getenv("LAB_STICK");
    const double delay = std::getenv("LAB_DELAY") ? std::atof(std::getenv("LAB_DELAY")) : 0.15;
    const float target = std::getenv("LAB_TARGET") ? std::atof(std::getenv("LAB_TARGET")) : 28;
    const float lead = std::getenv("LAB_LEAD") ? std::atof(std::getenv("LAB_LEAD")) : 0.2f;
    test::BikeRide ride(bike, arrows);
    ride.MountAndStart();
    std::printf("mounted at %.2f, speed %.0f\n", ride.now(), ride.Speed());
    ride.Accelerate(std::getenv("LAB_SPEED") ? std::atof(std::getenv("LAB_SPEED")) : 28);
    std::printf("at speed %.0f at %.2f inMoto=%d engine=%d R=%.1f caa=%.2f fwd=%d kin=%d drag=%.2f riderIn=%d\n", ride.Speed(), ride.now(), ride.moto->inMoto, ride.moto->statusEngine, ride.moto->rawCustomAccelerationAxis, ride.moto->customAccelerationAxis, ride.hub->forward->isPressed, ride.moto->rb->isKinematic(), ride.moto->rb->drag(), ride.rider->inMoto);
    test::DelayedPitch eyes(delay);
    bool lift = true;
    float minP = 0, maxP = -90;
    int onFrames = 0, run = 0, best = 0;
    float runMin = 0, runMax = -90, bestMin = 0, bestMax = 0;
    const bool quiet = std::getenv("LAB_QUIET") != nullptr;
    for (int i = 0; i < 60 * 20; ++i) {
        const float seen = eyes.Push(ride.Pitch());
        // Looks ahead by `lead` seconds at the current rate. Seen at -22 and moving at -50 degrees
        // a second, a lead of 0.2 gives -32; with a target of 28 that is past -30, so lifting
        // stops.
        const float predicted = seen + eyes.Rate() * lead;
        // Between the two limits, -26 and -30 for a target of 28, the last decision stands. This
        // keeps the button from flickering around the target.
        if (predicted > -target + 2) lift = true;
        if (predicted < -target - 2) lift = false;
        // Lifting has already stopped by this point for targets below 43. In joystick mode it also
        // brings the stick back to the centre.
        const bool rescue = predicted < -45;
        // With arrows the throttle stays on and the wheelie button does the balancing; with the
        // joystick the stick is held at -1 and the throttle balances.
        if (arrows) {
            ride.Hold(ride.hub->forward, true);
            ride.Hold(ride.hub->wheelie, lift && !rescue);
        } else {
            ride.Stick(0, rescue ? 0.0f : -1.0f);
            ride.Hold(ride.hub->forward, lift);
        }
        ride.Frames(1);
        const float pnow = ride.Pitch();
        // Counts consecutive frames of a proper wheelie. The angle range is collected only after
        // the first 60 frames, so the initial rise does not widen it; a best run shorter than that
        // prints the starting values instead of a range.
        if (ride.moto->isOnWheelie && pnow < -10 && pnow > -70) {
            ++run; if (run > 60) { runMin = std::min(runMin, pnow); runMax = std::max(runMax, pnow); }
            if (run > best) { best = run; bestMin = runMin; bestMax = runMax; }
        } else { run = 0; runMin = 0; runMax = -90; }
        if (ride.moto->isOnWheelie) {
            ++onFrames;
            minP = std::min(minP, ride.Pitch());
            maxP = std::max(maxP, ride.Pitch());
        }
        if (i % 15 == 0 && !quiet)
            std::printf("t=%5.2f pitch=%6.1f seen=%6.1f lift=%d wheelie=%d dormiu=%d puxando=%d speed=%3.0f cooldown=%.2f damp=%.1f y=%.2f\n", ride.now(), ride.Pitch(),
                        seen, lift, ride.moto->isOnWheelie, ride.moto->Dormiu, ride.moto->puxando, ride.Speed(), ride.moto->Cooldown(),
                        ride.moto->TargetAngularDamping(), ride.Position().y);
    }
    // The last pair covers every frame on the wheelie, rise and fall included. Angles are
    // negative, so the first number of each pair is the steepest.
    std::printf("RESULT on=%.1f s best=%.1f s (%.1f..%.1f) all %.1f..%.1f endspeed=%.0f\n", onFrames / 60.0, best / 60.0, bestMin, bestMax, minP, maxP, ride.Speed());
}

} // namespace
} // namespace wc

namespace wc {
namespace {

// Holds the right button for 90 frames, 1.5 s, with the throttle still down from Accelerate, and
// prints the turn ten times a second.
TEST(BikeLab, DISABLED_Turn) {
    const int bike = std::getenv("LAB_BIKE") ? std::atoi(std::getenv("LAB_BIKE")) : 0;
    test::BikeRide ride(bike, true);
    ride.MountAndStart();
    ride.Accelerate(40);
    // Added only after the run-up, so contacts that began earlier are not printed.
    ride.moto->gameObject().AddComponent<LabCollisionLog>()->rb = ride.moto->rb.get();
    ride.Hold(ride.hub->right, true);
    for (int i = 0; i < 90; ++i) {
        ride.Frames(1);
        // `exp` is the yaw rate of a two-wheeler that rolls without slipping: speed times the
        // tangent of the steering angle, over a wheelbase of 1.32. At 10 and 5 degrees that is 10
        // * 0.0875 / 1.32, about 0.66, to set against the measured `wy`.
        if (i % 6 == 0) std::printf("t=%.2f wy=%.2f exp=%.2f yaw=%.0f roll=%.1f pitch=%.1f speed=%.0f riderIn=%d ragdoll=%d lean=%.2f steer=%.2f\n", ride.now(), ride.moto->rb->angularVelocity().y, ride.moto->Magnitude() * std::tan(ride.moto->steerAngle.Evaluate(ride.moto->Magnitude()) * ride.moto->customSteerAxis * 3.14159f / 180) / 1.32f, ride.Yaw(), ride.Roll(), ride.Pitch(), ride.Speed(), ride.rider->inMoto, ride.rider->isRagdolled(), ride.moto->customLeanAxis, ride.moto->customSteerAxis);
    }
}

// One long ride in phases: top speed, braking, reversing, then a half turn. Each phase starts from
// the state the last one left, so changing one shifts the numbers of those after it.
TEST(BikeLab, DISABLED_Drive) {
    const int bike = std::getenv("LAB_BIKE") ? std::atoi(std::getenv("LAB_BIKE")) : 0;
    const bool arrows = !std::getenv("LAB_STICK");
    test::BikeRide ride(bike, arrows);
    ride.MountAndStart();
    // Top speed and gears
    double t40 = -1;
    int shifts = 0, lastGear = 0;
    // Taken after mounting, so the time to 40 leaves out the climb and the engine start. It stays
    // -1 if 40 is not reached.
    const double t0 = ride.now();
    ride.Hold(ride.hub->forward, true);
    for (int i = 0; i < 60 * 25; ++i) {
        ride.Frames(1);
        if (t40 < 0 && ride.Speed() >= 40) t40 = ride.now() - t0;
        // Compares with the highest gear so far, so dropping a gear and taking it again is not
        // counted twice.
        if (ride.moto->currGear > lastGear) { ++shifts; lastGear = ride.moto->currGear; }
    }
    std::printf("RESULT t40=%.2f shifts=%d top=%.0f\n", t40, shifts, ride.Speed());
    // Brake from top speed
    ride.Hold(ride.hub->forward, false);
    ride.Hold(ride.hub->backward, true);
    const Vec3 p0 = ride.Position();
    bool braking = true;
    float maxStoppie = 0;
    // Brakes like a rider who eases off when the rear wheel rises. The callback runs before each
    // frame, and the result is -1 if the bike has not stopped within 15 s.
    const double tb = ride.Until([&] { return ride.moto->Magnitude() < 0.3f; }, 15, [&] {
        if (!ride.moto->RL) return;
        static float last = 0;
        const float p = ride.Pitch();
        const float lift = ride.moto->motoGeometry.rPhysicsWheel->transform().position().y - 0.3f;
        // Estimates the wheel's height 0.15 s from now. Rising from 0.01 to 0.02 in one frame is
        // 0.6 a second, so the estimate is 0.02 + 0.09 = 0.11; above 0.08 the brake is released,
        // and it returns only below 0.03.
        const float ahead = lift + (lift - last) / float(test::kFrame) * 0.15f;
        last = lift;
        maxStoppie = std::max(maxStoppie, p);
        if (ahead > 0.08f) braking = false;
        if (ahead < 0.03f) braking = true;
        ride.Hold(ride.hub->backward, braking);
        static int n = 0;
        if (std::getenv("LAB_TRACE") && n++ % 10 == 0) std::printf("  brake t=%.2f p=%.1f S=%.0f b=%d RL=%d damp=%.1f caa=%.2f R=%.1f\n", ride.now(), p, ride.Speed(), braking, ride.moto->RaycastRL, ride.moto->TargetAngularDamping(), ride.moto->customAccelerationAxis, ride.moto->rawCustomAccelerationAxis);
    });
    // The callback may have ended with the brake released. Holding it for another 4 s after the
    // stop shows whether the bike goes into reverse.
    ride.Hold(ride.hub->backward, true);
    std::printf("RESULT max stoppie pitch %.1f, rider on %d\n", maxStoppie, ride.rider->inMoto);
    std::printf("RESULT brake stop %.2f s over %.1f m\n", tb, Vec3::Distance(p0, ride.Position()));
    ride.Seconds(4);
    std::printf("RESULT reversing=%d speed=%.0f mag=%.2f\n", ride.moto->isReversing, ride.Speed(), ride.moto->Magnitude());
    ride.Hold(ride.hub->backward, false);
    ride.Seconds(2);
    // Turn at 40
    ride.Accelerate(40);
    ride.Hold(ride.hub->forward, true);
    const float yaw0 = ride.Yaw();
    const Vec3 start = ride.Position();
    float turned = 0, prevYaw = yaw0, maxDist = 0, minPitch = 0, maxPitch = 0, maxRoll = 0;
    double tt = 0;
    ride.Hold(ride.hub->right, true);
    if (!arrows) ride.Stick(1, 0);
    for (int i = 0; i < 60 * 15 && turned < 180; ++i) {
        ride.Frames(1);
        // Yaw wraps at 360: going from 359 to 2 gives -357, which becomes +3. Without this one
        // crossing would spoil the total.
        float d = ride.Yaw() - prevYaw;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        turned += d;
        prevYaw = ride.Yaw();
        // Over a half circle the farthest point from the start is one diameter away, which is why
        // this is printed as the diameter.
        maxDist = std::max(maxDist, Vec3::Distance(start, ride.Position()));
        minPitch = std::min(minPitch, ride.Pitch());
        maxPitch = std::max(maxPitch, ride.Pitch());
        maxRoll = std::max(maxRoll, std::fabs(ride.Roll()));
        tt += test::kFrame;
    }
    std::printf("RESULT turn %.0f deg in %.2f s, diameter~%.1f m, pitch %.1f..%.1f, roll %.1f, speed now %.0f\n", turned, tt, maxDist, minPitch,
                maxPitch, maxRoll, ride.Speed());
}

} // namespace
} // namespace wc

namespace wc {
namespace {

// Rides at a chosen speed into whatever stands beyond z 77 and tells whether the rider comes off.
TEST(BikeLab, DISABLED_Wall) {
    const int bike = std::getenv("LAB_BIKE") ? std::atoi(std::getenv("LAB_BIKE")) : 0;
    const float kmh = std::getenv("LAB_KMH") ? std::atof(std::getenv("LAB_KMH")) : 16;
    test::BikeRide ride(bike, true);
    ride.MountAndStart();
    const float height = ride.Position().y;
    ride.moto->transform().SetPosition({-60, height, 62});
    // Frame and wheels are separate bodies with their own velocities. All three are stopped, so
    // that nothing from the old place pulls at the joints after the move.
    for (RigidBody* b : {ride.moto->rb.get(), ride.moto->fWheelRb.get(), ride.moto->rWheelRb.get()}) { b->SetVelocity(Vec3::zero()); b->SetAngularVelocity(Vec3::zero()); }
    ride.Frames(2);
    ride.moto->gameObject().AddComponent<LabCollisionLog>()->rb = ride.moto->rb.get();
    bool fell = false;
    float impact = 0;
    for (int i = 0; i < 60 * 12 && !fell; ++i) {
        const float v = ride.moto->rb->velocity().magnitude() * 3.6f;
        // Throttle on below the wanted speed and off above it, with a small margin: for 16 km/h it
        // is released from 15.85 upwards.
        ride.Hold(ride.hub->forward, v < kmh - 0.15f);
        // Keeps the last speed measured before z 77, so the printed approach is not lowered by the
        // collision itself.
        if (ride.Position().z < 77) impact = v;
        ride.Frames(1);
        fell = !ride.rider->inMoto;
    }
    std::printf("RESULT kmh=%.1f approach=%.2f fell=%d z=%.2f\n", kmh, impact, fell, ride.Position().z);
}

} // namespace
} // namespace wc
