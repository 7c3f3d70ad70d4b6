/*
 * Checks loading scenes by name, at once with LoadScene and over several frames with
 * LoadSceneAsync. A scene is built from steps given to a SceneBuilder, and its components wake
 * when it becomes active. Hub stores itself in a static reference in Awake, so that reference
 * shows whether the scene holding it is live.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace wc {
namespace {

class Hub : public Behaviour {
    WC_COMPONENT(Hub)
public:
    static inline Ref<Hub> instance;
    void Awake() override { instance = this; }
};

void BuildSlowScene(SceneBuilder& b) {
    // Capturing i by value gives each step its own number, whenever the step is run.
    for (int i = 0; i < 4; ++i) b.Step([i](Scene& s) { s.CreateGameObject("Block" + std::to_string(i)); });
    b.Step([](Scene& s) { s.CreateGameObject("Hub").AddComponent<Hub>(); });
}
WC_REGISTER_SCENE("SlowTestScene", BuildSlowScene)

struct SceneManagerTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

TEST_F(SceneManagerTest, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
    SceneManager::Register("Empty", [](SceneBuilder&) {});
    SceneManager::LoadScene("Empty");
    auto op = SceneManager::LoadSceneAsync("SlowTestScene");
    // Set before the first frame, so that loading cannot run through to activation.
    op->allowSceneActivation = false;
    float last = 0;
    for (int frame = 0; frame < 5; ++frame) {
        Runtime::Frame(1.0 / 60);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // Ten more frames change nothing: the load waits for permission, not for time.
    for (int frame = 0; frame < 10; ++frame) Runtime::Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Empty");
    EXPECT_FALSE(Hub::instance);  // objects of a scene being built are not awake yet

    op->allowSceneActivation = true;
    Runtime::Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::activeScene()->name(), "SlowTestScene");
    EXPECT_TRUE(Hub::instance);
}

TEST_F(SceneManagerTest, SingletonOfAnUnloadedSceneReadsAbsent) {
    SceneManager::LoadScene("SlowTestScene");
    ASSERT_TRUE(Hub::instance);
    SceneManager::Register("Other", [](SceneBuilder&) {});
    SceneManager::LoadScene("Other");
    // Nothing in Hub clears instance; the reference itself reads absent once its object is gone.
    EXPECT_FALSE(Hub::instance);
    SceneManager::LoadScene("SlowTestScene");
    EXPECT_TRUE(Hub::instance);  // the new scene's hub sets itself again
}

TEST_F(SceneManagerTest, UnknownSceneIsAClearError) {
    EXPECT_THROW(
        {
            try {
                SceneManager::LoadScene("Nowhere");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "unknown scene \"Nowhere\"");
                // Rethrown so that EXPECT_THROW, which checks the type, still sees the exception
                // after its text was compared.
                throw;
            }
        },
        std::runtime_error);
}

} // namespace
} // namespace wc
