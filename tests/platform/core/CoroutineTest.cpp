/*
 * Runs coroutines on a component that logs each step it reaches, then steps frames by hand and
 * compares the log with the expected order. The cases cover when a wait resumes, which clock it
 * follows, how nested sequences hand back control, and what ends a sequence early. Since the log
 * is the main evidence, an entry that is missing matters as much as one that is present.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

class Sequencer : public Behaviour {
    WC_COMPONENT(Sequencer)
public:
    std::vector<std::string> log;
    // Polled by the condition in Gated(), so a test lets that sequence continue by setting it and
    // stepping a frame.
    bool gate = false;

    Coroutine Steps() {
        log.push_back("first");
        co_await NextFrame();
        log.push_back("second");
        co_await WaitForEndOfFrame();
        log.push_back("end of frame");
    }
    Coroutine GameWait(double s) {
        co_await WaitForSeconds(s);
        log.push_back("game");
    }
    Coroutine RealWait(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Coroutine Gated() {
        // The lambda holds a bare this, so the condition may only be evaluated while the component
        // is alive.
        co_await WaitUntil([this] { return gate; });
        log.push_back("gate");
    }
    Coroutine Child() {
        log.push_back("child in");
        co_await NextFrame();
        log.push_back("child out");
    }
    Coroutine Parent() {
        co_await Child();
        log.push_back("parent after child");
    }
    Coroutine StopsItself() {
        log.push_back("stopping");
        // The call comes from inside the running sequence, so its coroutine frame must survive
        // until the next co_await hands control back. After that suspension it is not resumed.
        StopAllCoroutines();
        co_await NextFrame();
        log.push_back("never");
    }
};

using CoroutineTest = test::SceneFixture;

TEST_F(CoroutineTest, FirstStepRunsInsideTheStartingCall) {
    auto* s = scene().CreateGameObject("S").AddComponent<Sequencer>();
    s->StartCoroutine(s->Steps());
    EXPECT_EQ(s->log, (std::vector<std::string>{"first"}));
    // One frame is enough for both waits: NextFrame resumes during it, and the end-of-frame wait
    // begun there is met before the same frame is over.
    Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"first", "second", "end of frame"}));
}

TEST_F(CoroutineTest, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeRunsOn) {
    auto* s = scene().CreateGameObject("S").AddComponent<Sequencer>();
    Time::SetTimeScale(0);
    s->StartCoroutine(s->GameWait(0.5));
    s->StartCoroutine(s->RealWait(0.5));
    // At 60 frames a second this is one second of real time, well past the 0.5 s wait, while game
    // time has not moved.
    Frames(60);
    EXPECT_EQ(s->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // 29 frames add about 0.483 s of game time, just short of 0.5; the two after them bring it to
    // about 0.517. The margin on each side keeps rounding of the frame step from deciding the
    // result.
    Frames(29);
    EXPECT_EQ(s->log.size(), 1u);
    Frames(2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, WaitsForAConditionAndRunsNestedSequencesToTheirEnd) {
    auto* s = scene().CreateGameObject("S").AddComponent<Sequencer>();
    s->StartCoroutine(s->Gated());
    s->StartCoroutine(s->Parent());
    // Awaiting Child() runs it at once up to its first suspension, inside the call that started
    // Parent(). Gated() has logged nothing because its gate is closed.
    EXPECT_EQ(s->log, (std::vector<std::string>{"child in"}));
    Frames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"child in", "child out", "parent after child"}));
    s->gate = true;
    Frames(1);
    EXPECT_EQ(s->log.back(), "gate");
}

TEST_F(CoroutineTest, SequencesEndWithTheirObjectOrTheirHandle) {
    auto* a = scene().CreateGameObject("A").AddComponent<Sequencer>();
    auto* b = scene().CreateGameObject("B").AddComponent<Sequencer>();
    auto* c = scene().CreateGameObject("C").AddComponent<Sequencer>();
    a->StartCoroutine(a->GameWait(0.1));
    b->StartCoroutine(b->GameWait(0.1));
    CoroutineHandle h = c->StartCoroutine(c->GameWait(0.1));
    // Three ways to end a sequence: deactivating its object, destroying its object, and stopping
    // it by handle.
    a->gameObject().SetActive(false);
    scene().Destroy(b->gameObject());
    c->StopCoroutine(h);
    // Half a second of frames, so a 0.1 s wait that had survived would have logged by now.
    Frames(30);
    EXPECT_TRUE(a->log.empty());
    EXPECT_TRUE(c->log.empty());
    // Covers b as well, whose log can't be read once its object has been destroyed.
    EXPECT_EQ(Runtime::runningSequences(), 0u);
    // Reactivating does not bring a stopped sequence back.
    a->gameObject().SetActive(true);
    Frames(30);
    EXPECT_TRUE(a->log.empty());
}

TEST_F(CoroutineTest, SequenceThatStopsItselfFinishesItsStepSafely) {
    auto* s = scene().CreateGameObject("S").AddComponent<Sequencer>();
    s->StartCoroutine(s->StopsItself());
    Frames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"stopping"}));
}

} // namespace
} // namespace wc
