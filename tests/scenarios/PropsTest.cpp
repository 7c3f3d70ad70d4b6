// The world's props in play: the gate opens for the rider and closes behind him, the ball jumps away
// from the rider's layers only, and a wheelie's tail scrapes on the steel strip.
#include <gtest/gtest.h>

#include "Scripts/Bola/Bola.h"
#include "Scripts/Ralar.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "content/PropTemplates.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFile.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "scenarios/BikeHarness.h"
#include "scenarios/RiderYard.h"
#include "support/HumanThumbs.h"

namespace wc::test {
namespace {

// Plays props against a walking rider and, at the end, a ridden bike. The yard tests spawn a prop
// from its template, place the rider or throw a crate, step frames and read the prop's transform
// or rigid body, so how many frames pass between two reads is part of each check. The scrape rule
// is first tested alone as a function of wheelie and speed, then through the sound source on a
// bike that crosses two strips, one level and one on the back wheel.
class PropsYard : public RiderYard {
protected:
    void SetUp() override { Build({.bike = false, .car = false}); }
    void StandAt(Vec3 p) {
        rider->transform().SetPosition(p);
        Frames(1);
    }
    // The body is looked up through the spawned prop's children and belongs to the scene. The
    // reference holds only as long as the ball does.
    RigidBody& Ball(Vec3 at) { return *SpawnProp(scene(), kBolaTemplateName, at, Quat::identity()).GetComponentInChildren<RigidBody>(); }
    // A 1 kg crate on `layer` thrown sideways at 3 m/s into what stands 1.5 m along +x.
    void Throw(Vec3 target, int layer) {
        // The crate is 0.3 m wide, so its front face has at most 1.35 m to go to the target's
        // centre: 0.45 s at 3 m/s. A caller has to play about 30 frames to see the hit.
        GameObject& crate = scene().CreateGameObject("Crate");
        crate.layer = layer;
        crate.transform().SetPosition(target + Vec3{-1.5f, 0, 0});
        crate.AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto* body = crate.AddComponent<RigidBody>();
        body->SetMass(1);
        // Without gravity the crate flies level at the height of the target's centre instead of
        // dropping on the way.
        body->SetUseGravity(false);
        body->SetVelocity({3, 0, 0});
    }
};

TEST_F(PropsYard, TheGateSlidesOpenWithinFiveAndAHalfMetresAndShutsBeyond) {
    StandAt({0, 0, 0});
    GameObject& gate = SpawnProp(scene(), kGateTemplateName, {10, 0, 0}, Quat::identity());
    Transform& panel = *gate.transform().Find("Rail/Panel");
    // The second spent 10 m away also gives the gate the first frame it needs to find the rider,
    // so the next move shows at once.
    Frames(60);
    EXPECT_FLOAT_EQ(panel.localPosition().z, 0) << "10 m away it stays shut";
    StandAt({4.6f, 0, 0});
    EXPECT_LT(panel.localPosition().z, 0) << "5.4 m away it starts to open at once";
    // The panel covers 1/60 of the remaining way each frame. After 301 frames (59/60)^301, about
    // 0.6 %, of the 41.1 units is left, which puts it near -40.84 and just past the bound. With
    // fewer frames the check would fail.
    Frames(5 * 60);
    EXPECT_LT(panel.localPosition().z, -40.5f);
    // Local and world distances differ: some 41 units on the rail are only a few metres in the
    // world, so both are checked.
    EXPECT_LT(panel.position().z, -4) << "slid a gate's width aside";
    StandAt({4.4f, 0, 0});
    // StandAt has already played a frame at the new distance, so this reading may be one step into
    // closing. The next frame must still move the panel further towards 0.
    const float open = panel.localPosition().z;
    Frames(1);
    EXPECT_GT(panel.localPosition().z, open) << "5.6 m away it closes";
    Frames(5 * 60);
    // Easing back from about -40.84 at the same rate leaves roughly -0.26 after 300 frames, inside
    // the half unit allowed.
    EXPECT_GT(panel.localPosition().z, -0.5f);
}

TEST_F(PropsYard, AGateSpawnedBesideTheRiderFirstFindsHimThenOpens) {
    StandAt({0, 0, 0});
    GameObject& gate = SpawnProp(scene(), kGateTemplateName, {3, 0, 0}, Quat::identity());
    Transform& panel = *gate.transform().Find("Rail/Panel");
    Frames(1);
    EXPECT_FLOAT_EQ(panel.localPosition().z, 0) << "its first frame only finds the rider";
    Frames(1);
    // One step from 0 is 41.1 / 60 = 0.685 units. A changed frame rate or opening distance shows
    // up here first.
    EXPECT_NEAR(panel.localPosition().z, -41.1f / 60, 0.01f) << "then eases open at a rate of the frame time";
}

TEST_F(PropsYard, TheBallJumpsAwayFromTheRidersLayerOnly) {
    RigidBody& pushed = Ball({20, 0, 10});
    RigidBody& plain = Ball({30, 0, 10});
    // Half a second for the balls to come to rest, since the throws aim at where they lie then.
    // The 10 m between them keeps one crate away from the other ball.
    Frames(30);
    Throw(pushed.position(), Physics::kIgnoreRaycastLayer);
    Throw(plain.position(), 0);
    Frames(30);
    const float pushedSpeed = pushed.velocity().magnitude();
    const float plainSpeed = plain.velocity().magnitude();
    EXPECT_GT(pushedSpeed, 3.3f) << "10 N·s on 2.5 kg, less the roll";
    // A 1 kg crate at 3 m/s can give a 2.5 kg ball at most 2 * 3 / 3.5 = 1.7 m/s, even in a
    // perfectly elastic hit. Reaching 3 would take the extra push.
    EXPECT_LT(plainSpeed, 3) << "a crate on the default layer only knocks it";
    EXPECT_GT(pushedSpeed - plainSpeed, 2.5f);
    EXPECT_GT(pushed.velocity().x, 0) << "away from the crate";
}

TEST_F(PropsYard, TheRiderWalkingIntoTheBallKicksItAway) {
    RigidBody& ball = Ball({0, 0, 2.5f});
    Frames(30);
    float fastest = 0;
    MoveJoystick(stick->gameObject(), 0, 1);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // The ball slows as it rolls, so the peak over the two seconds is kept rather than the
        // speed at the end.
        fastest = std::fmax(fastest, ball.velocity().magnitude());
    }
    MoveJoystick(stick->gameObject(), 0, 0);
    EXPECT_GT(fastest, 3.5f);
    EXPECT_GT(ball.position().z, 4);
}

TEST_F(PropsYard, AScrapeStripStretchesToTheLengthAsked) {
    GameObject& rail = SpawnRalarRail(scene(), {5, 0, 20}, Quat::Euler(0, 90, 0), 30);
    Frames(1);
    // The bounds lie along the world's axes, so their x extent equals the strip's length only
    // because the strip is turned by exactly 90 degrees.
    const Bounds zone = rail.transform().Find("ScrapeZone")->gameObject().GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(zone.max.x - zone.min.x, 30, 0.05f) << "laid along x";
    EXPECT_NEAR(zone.max.y, 0.3f, 0.01f);
    EXPECT_THROW(SpawnRalarRail(scene(), {}, Quat::identity(), 0), DataError);
}

TEST(RalarScrapes, NeedsAWheelieAndMoreThanFiveShownSpeed) {
    struct Case { bool wheelie; float ms; bool scrapes; } cases[] = {
        {true, 2.4f, true}, {true, 2.39f, false}, {true, 10, true}, {false, 10, false}, {true, 0, false}};
    // The rows at 2.4 and 2.39 m/s pin the threshold from both sides, which shows that the
    // displayed figure runs higher than metres per second.
    for (const Case& c : cases) EXPECT_EQ(RalarScrapes(c.wheelie, c.ms), c.scrapes) << c.wheelie << " " << c.ms;
}

// Over a strip laid along the straight: level riding passes silently, a held wheelie scrapes until the
// tail leaves the strip.
TEST(Ralar, AWheelieOverTheStripScrapesAndStopsPastIt) {
    BikeRide ride(0);
    AudioSource& scrape = *ride.moto->transform().Find("Ralar")->gameObject().GetComponent<AudioSource>();
    ride.MountAndStart();
    ride.Accelerate(14);
    // Level over the first strip, laid where the rider steers.
    SpawnProp(*ride.scene, kRalarRailTemplateName, {ride.Position().x, 0, 40}, Quat::identity());
    bool scrapedLevel = false;
    ride.Until([&] { return ride.Position().z > 47; }, 20, [&] {
        // The throttle is held only below 16 m/s, so the speed hovers there while the rider steers
        // over the strip.
        ride.Hold(ride.hub->forward, ride.Speed() < 16);
        // Gathered every frame, since a short scrape would be missed by a single look at the end.
        scrapedLevel = scrapedLevel || scrape.isPlaying();
    });
    EXPECT_FALSE(scrapedLevel);
    // On the back wheel over the second, laid in his way as he comes.
    bool laid = false;
    // The controls are let go before the thumbs take them over, so the throttle held for the level
    // run doesn't carry on.
    ride.LetGo();
    HumanThumbs thumbs(0.2, 7);
    bool scrapedBefore = false, scrapedOn = false, onWheelieOver = false;
    ride.Until([&] { return ride.Position().z > 113; }, 30, [&] {
        thumbs.Play(*ride.hub, ride.Pitch(), ride.now());
        const float z = ride.Position().z;
        if (!laid && z > 95) {
            // Laid once, at the rider's x when he is about 15 m short of it, so that sideways
            // drift during the wheelie can't take him past its side.
            SpawnProp(*ride.scene, kRalarRailTemplateName, {ride.Position().x, 0, 110}, Quat::identity());
            laid = true;
        }
        if (z < 102) scrapedBefore = scrapedBefore || scrape.isPlaying();
        if (z > 105 && z < 115 && ride.moto->isOnWheelie) {
            // Noted apart from the sound, so a failed run tells whether the wheelie was missing or
            // the scrape was.
            onWheelieOver = true;
            scrapedOn = scrapedOn || scrape.isPlaying();
        }
    });
    EXPECT_TRUE(onWheelieOver) << "the thumbs never held the wheelie over the strip";
    EXPECT_FALSE(scrapedBefore) << "the tail high above the road makes no sound";
    EXPECT_TRUE(scrapedOn);
    // The thumbs keep working the controls past the strip, so the run doesn't simply end with the
    // bike left to itself.
    ride.Until([&] { return ride.Position().z > 120; }, 10, [&] { thumbs.Play(*ride.hub, ride.Pitch(), ride.now()); });
    EXPECT_FALSE(scrape.isPlaying()) << "past the strip the sound stops";
}

} // namespace
} // namespace wc::test
