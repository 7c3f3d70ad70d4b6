/*
 * Checks how parameters and time become bone rotations, first through the Animator and its JSON
 * controller, then through the simpler ClipPlayer. The Animator tests set parameters, call
 * Evaluate with a time step and read the bones back; a step of 0 applies new parameters without
 * moving time on. Each clip turns few bones, so a bone's angle tells which clip is acting and how
 * strongly. Controller data errors are checked separately, without a scene. The ClipPlayer test
 * lets scene frames pass instead.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Two states and three layers; poses are easy to tell apart by one bone each.
const char* kController = R"({
  "clips": {
    "idle":   { "keys": [ { "t": 0, "Spine": [0, 0, 0] } ] },
    "walk":   { "length": 1, "keys": [ { "t": 0, "LeftUpperLeg": [-30, 0, 0] },
                                       { "t": 0.5, "LeftUpperLeg": [30, 0, 0] } ] },
    "seat":   { "keys": [ { "t": 0, "LeftUpperLeg": [-80, 0, 0], "hipsOffset": [0, -0.8, 0] } ] },
    "climb":  { "length": 1, "loop": false, "keys": [ { "t": 0, "Spine": [40, 0, 0] }, { "t": 1, "Spine": [0, 0, 0] } ] },
    "leanR":  { "keys": [ { "t": 0, "Chest": [0, 0, -20] } ] },
    "leanL":  { "keys": [ { "t": 0, "Chest": [0, 0, 20] } ] },
    "stunt1": { "keys": [ { "t": 0, "LeftUpperArm": [0, 0, -90] } ] },
    "stunt2": { "keys": [ { "t": 0, "RightUpperArm": [0, 0, 90] } ] }
  },
  "states": [
    { "name": "bike", "when": { "inMoto": true }, "clip": "seat", "enterClip": "climb", "fade": 0.5 },
    { "name": "walk", "when": { "run": true }, "clip": "walk", "fade": 0 },
    { "name": "idle", "clip": "idle" }
  ],
  "layers": [
    { "parameter": "Horizontal", "states": ["bike"], "positive": "leanR", "negative": "leanL" },
    { "parameter": "Manobra", "states": ["bike"], "mode": "override", "indexed": ["stunt1", "stunt2"] }
  ]
})";

// Builds a figure with one transform for every humanoid bone and an Animator driven by
// kController.
class AnimatorTest : public test::SceneFixture {
protected:
    void SetUp() override {
        // The base goes first because the lines below already use scene().
        SceneFixture::SetUp();
        GameObject& figure = scene().CreateGameObject("Figure");
        skeleton = figure.AddComponent<HumanoidSkeleton>();
        for (int i = 0; i < kHumanBoneCount; ++i) {
            auto bone = static_cast<HumanBone>(i);
            auto parent = HumanBoneParent(bone);
            // Relies on a parent bone having a lower number than its children: its transform must
            // have been set by an earlier pass of this loop.
            Transform* p = parent ? skeleton->GetBoneTransform(*parent) : &figure.transform();
            GameObject& g = scene().CreateGameObject(std::string(HumanBoneName(bone)), p);
            // This rest height is what a clip's hipsOffset is added to; the seated test counts on
            // it.
            if (bone == HumanBone::Hips) g.transform().SetLocalPosition({0, 0.95f, 0});
            skeleton->SetBone(bone, &g.transform());
        }
        animator = figure.AddComponent<Animator>();
        animator->controller = AnimatorController::FromJson(Json::parse(kController), "test.json");
    }
    Quat Local(HumanBone b) { return skeleton->GetBoneTransform(b)->localRotation(); }
    // Degrees between a bone's local rotation and the given Euler angles; 0 means they match,
    // whatever the sign of the turn.
    float Angle(HumanBone b, Vec3 euler) { return Quat::Angle(Local(b), Quat::Euler(euler)); }

    HumanoidSkeleton* skeleton = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsPickTheStateAndTheClipPlaysOverTime) {
    animator->Evaluate(0);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->SetBool("run", true);
    animator->Evaluate(0);
    EXPECT_EQ(animator->currentState(), "walk");
    // The walk has a fade of 0, so its first key shows at once with nothing left of idle.
    EXPECT_LT(Angle(HumanBone::LeftUpperLeg, {-30, 0, 0}), 0.1f);
    animator->Evaluate(0.5f);
    EXPECT_LT(Angle(HumanBone::LeftUpperLeg, {30, 0, 0}), 0.1f);
    // The walk has now run 1 s, its whole length, so it wraps to the key at 0. There is no key at
    // 1, which is why the length is given in the data.
    animator->Evaluate(0.5f);  // the loop comes round
    EXPECT_LT(Angle(HumanBone::LeftUpperLeg, {-30, 0, 0}), 0.1f);
    // A bone by its humanoid name is the same transform.
    EXPECT_EQ(skeleton->GetBoneTransform("LeftUpperLeg"), skeleton->GetBoneTransform(HumanBone::LeftUpperLeg));
    // An unknown name gives null instead of an error.
    EXPECT_EQ(skeleton->GetBoneTransform("Tail"), nullptr);
}

// The bike state fades in over 0.5 s and first plays the 1 s climb, whose Spine goes from 40
// degrees to 0, before the seat clip takes over.
TEST_F(AnimatorTest, EnteringAStateFadesAndPlaysItsOneShotFirst) {
    animator->Evaluate(0);
    animator->SetBool("inMoto", true);
    // The state has changed but the fade has not advanced, so the spine is still at idle's 0 and
    // not at the climb's 40.
    animator->Evaluate(0);
    EXPECT_EQ(animator->currentState(), "bike");
    EXPECT_LT(Quat::Angle(Local(HumanBone::Spine), Quat::identity()), 0.1f) << "fade starts from the idle pose";
    animator->Evaluate(0.5f);  // fade done, half way through the climb
    // Half way from 40 to 0 is 20, which also shows that the climb runs on during the fade.
    EXPECT_NEAR(Quat::Angle(Local(HumanBone::Spine), Quat::identity()), 20, 0.5f);
    animator->Evaluate(1.0f);  // climb over: seated
    EXPECT_LT(Angle(HumanBone::LeftUpperLeg, {-80, 0, 0}), 0.1f);
    // 0.95 at rest plus the seat's offset of -0.8 leaves 0.15.
    EXPECT_NEAR(skeleton->GetBoneTransform(HumanBone::Hips)->localPosition().y, 0.15f, 1e-4f);
}

TEST_F(AnimatorTest, FloatLayersLeanAndBlendBetweenNeighbouringStunts) {
    animator->SetBool("inMoto", true);
    animator->Evaluate(0);
    // Two seconds carry it past both the fade and the climb, so the checks below see the layers at
    // full strength.
    animator->Evaluate(2);
    animator->SetFloat("Horizontal", -0.5f);
    animator->Evaluate(0);
    // A negative value picks leanL, and its size is the weight: half of 20 degrees is 10.
    EXPECT_LT(Angle(HumanBone::Chest, {0, 0, 10}), 0.1f);
    animator->SetFloat("Horizontal", 0);
    animator->SetFloat("Manobra", 1.5f);
    animator->Evaluate(0);
    // Manobra counts the indexed clips from 1, so 1.5 is half stunt1 and half stunt2, and each arm
    // has half its 90 degrees.
    EXPECT_NEAR(Quat::Angle(Local(HumanBone::LeftUpperArm), Quat::identity()), 45, 0.5f);
    EXPECT_NEAR(Quat::Angle(Local(HumanBone::RightUpperArm), Quat::identity()), 45, 0.5f);
    animator->SetFloat("Manobra", 2);
    animator->Evaluate(0);
    // At exactly 2 only stunt2 is left, so the left arm must have returned to rest.
    EXPECT_LT(Quat::Angle(Local(HumanBone::LeftUpperArm), Quat::identity()), 0.1f);
    EXPECT_LT(Angle(HumanBone::RightUpperArm, {0, 0, 90}), 0.1f);
    // The walk knows nothing of the stunt layer.
    animator->SetBool("inMoto", false);
    animator->SetBool("run", true);
    // Manobra is still 2 here. Layers list the states they act in, and the walk's fade of 0 means
    // that no trace of the stunt may remain even without time passing.
    animator->Evaluate(0);
    EXPECT_LT(Quat::Angle(Local(HumanBone::RightUpperArm), Quat::identity()), 0.1f);
}

TEST_F(AnimatorTest, ReEnabledAfterARagdollItGathersFromWhereTheBonesLie) {
    animator->Evaluate(0);
    animator->SetEnabled(false);
    // Stands in for physics moving the bone while the Animator is off.
    skeleton->GetBoneTransform(HumanBone::Spine)->SetLocalRotation(Quat::Euler(90, 0, 0));
    animator->SetEnabled(true);
    // Without taking over the bones as they lie, this step would snap the spine to idle's 0
    // instead of leaving it at 90.
    animator->Evaluate(0);
    EXPECT_LT(Angle(HumanBone::Spine, {90, 0, 0}), 0.5f);
    animator->Evaluate(1);
    EXPECT_LT(Quat::Angle(Local(HumanBone::Spine), Quat::identity()), 0.1f);
}

TEST(AnimatorController, DataErrorsNameTheFileAndTheEntry) {
    // Faulty controller text and the path to the entry that the error must contain. The fourth
    // case has both empty keys and no states, and expects the clip to be the one reported.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"clips": {"a": {"keys": [{"t": 0, "Tail": [0,0,0]}]}}, "states": [{"name": "s", "clip": "a"}]})",
         "clips.a.keys[0].Tail"},
        {R"({"clips": {"a": {"keys": [{"t": 0}]}}, "states": [{"name": "s", "clip": "b"}]})", "states[0].clip"},
        {R"({"clips": {"a": {"keys": [{"t": 0}]}}, "states": [{"name": "s", "clip": "a", "when": {"x": 1}}]})",
         "states[0].when.x"},
        {R"({"clips": {"a": {"keys": []}}, "states": []})", "clips.a.keys"},
        {R"({"clips": {}, "states": []})", "states"},
    };
    for (const Case& c : cases) {
        try {
            // The text is already parsed, so the file name passed here is what the message has to
            // repeat.
            AnimatorController::FromJson(Json::parse(c.json), "rider/animator.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("rider/animator.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// Needs a scene whose frames can be stepped, and no figure.
class ClipPlayerTest : public test::SceneFixture {};

TEST_F(ClipPlayerTest, PlaysTheDefaultClipOnceFromTheStartEachTime) {
    GameObject& car = scene().CreateGameObject("Car");
    GameObject& door = scene().CreateGameObject("Door", &car.transform());
    auto* player = car.AddComponent<ClipPlayer>();
    TransformTrack track;
    track.target = &door.transform();
    // The door swings to -60 degrees at 0.5 s and is shut again at 1 s.
    track.keys = {{0, {}, {0, 0, 0}}, {0.5f, {}, {0, -60, 0}}, {1, {}, {0, 0, 0}}};
    player->clip.tracks.push_back(track);
    player->Play();
    Frames(15);  // 0.25 s
    // Half way to the first turning point, so 30 degrees. A frame turns the door by 2 degrees, so
    // the tolerance of 1.5 does not let the clip be a whole frame off.
    EXPECT_NEAR(Quat::Angle(door.transform().localRotation(), Quat::identity()), 30, 1.5f);
    Frames(15);
    EXPECT_NEAR(Quat::Angle(door.transform().localRotation(), Quat::identity()), 60, 1.5f);
    // 70 frames in all, about 1.17 s, which is past the clip's end.
    Frames(40);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_LT(Quat::Angle(door.transform().localRotation(), Quat::identity()), 0.1f);
    player->Play();
    Frames(30);
    // Starting again from 0 puts the door at 60 after half a second; going on from the old end
    // would leave it shut.
    EXPECT_NEAR(Quat::Angle(door.transform().localRotation(), Quat::identity()), 60, 1.5f);
    EXPECT_EQ(player->playCount(), 2);
}

} // namespace
} // namespace wc
