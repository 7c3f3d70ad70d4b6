/*
 * Records each lifecycle callback of a test component in one shared list, then steps frames of a
 * chosen length and compares the list with the expected sequence. This pins the order of callbacks
 * within a frame and between objects, the number of physics steps a frame runs, and the effect of
 * time scale and disabling. Tests clear the list midway to drop the setup calls and look only at
 * what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// Shared by all recorders so that calls of different objects keep their relative order. It
// outlives a single test, which is why SetUp() empties it.
std::vector<std::string> calls;

// The id is read when a callback fires, so calls made before a test assigns it are logged under
// "?".
class Recorder : public Behaviour {
    WC_COMPONENT(Recorder)
public:
    std::string id = "?";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, CallsComeInOrderAndStartPrecedesTheFirstUpdate) {
    auto* r = scene().CreateGameObject("A").AddComponent<Recorder>();
    r->id = "A";  // set after Awake and OnEnable, which ran inside AddComponent as "?"
    // Frames of 0.02 s match the physics step, so each frame runs exactly one FixedUpdate and the
    // expected list stays regular.
    Frames(2, 0.02);
    std::vector<std::string> expected = {"?.Awake",   "?.OnEnable",      "A.Start",  "A.FixedUpdate",
                                         "A.Update",  "A.LateUpdate",    "A.FixedUpdate", "A.Update",
                                         "A.LateUpdate"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    scene().Destroy(r->gameObject());
    // No frame is stepped after Destroy(), so both callbacks must have run by the time it returns,
    // disable before destroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, BehavioursStepInCreationOrderEveryTime) {
    // The ids are deliberately out of alphabetical order, so stepping sorted by name would give a
    // different list from creation order.
    for (const char* id : {"c", "a", "b"}) scene().CreateGameObject(id).AddComponent<Recorder>()->id = id;
    Frames(1, 0.02);
    // Drops the first frame with its Awake, OnEnable and Start calls, leaving a frame of pure
    // stepping.
    calls.clear();
    Frames(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate", "c.Update",
                                               "a.Update", "b.Update", "c.LateUpdate", "a.LateUpdate",
                                               "b.LateUpdate"}));
}

TEST_F(LifecycleTest, PhysicsStepsComeFromAnAccumulatorAndStopAtTimeScaleZero) {
    scene().CreateGameObject("A").AddComponent<Recorder>()->id = "A";
    auto fixedSteps = [] { return std::count(calls.begin(), calls.end(), "A.FixedUpdate"); };
    // A frame of about 0.0167 s is shorter than a physics step, so some frames run none and the
    // remainder must carry over for the total to reach fifty.
    Frames(60);  // one second at 60 frames a second: fifty 0.02 s steps
    EXPECT_EQ(fixedSteps(), 50);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);

    calls.clear();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(fixedSteps(), 0);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    // The 30 frames at scale zero add 0.5 s to the unscaled clock only, on top of the first
    // second.
    EXPECT_NEAR(Time::unscaledTime(), 1.5, 1e-9);
    EXPECT_EQ(Time::deltaTime(), 0.0f);

    // A long stall runs a few steps, not a backlog that would freeze the next frames too.
    Time::SetTimeScale(1);
    calls.clear();
    // Two seconds would be 100 steps of 0.02 s; the cap cuts them off.
    Frames(1, 2.0);
    EXPECT_EQ(fixedSteps(), Runtime::kMaxFixedStepsPerFrame);
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdatesButKeepsItsObject) {
    auto* r = scene().CreateGameObject("A").AddComponent<Recorder>();
    r->id = "A";
    Frames(1, 0.02);
    r->SetEnabled(false);
    // Clearing after SetEnabled(false) discards the OnDisable entry, so the list shows only what
    // the next frame does.
    calls.clear();
    Frames(1, 0.02);
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.OnEnable"}));  // Start ran once already
}

} // namespace
} // namespace wc
