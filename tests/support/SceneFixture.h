#pragma once
// A live scene of its own for a test, with the runtime clock and sequences reset around it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace wc::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Time::SetTimeScale(1);
        SceneManager::Register("FixtureScene", [](SceneBuilder&) {});
        SceneManager::LoadScene("FixtureScene");
    }
    void TearDown() override { Runtime::Reset(); }

    Scene& scene() { return *SceneManager::activeScene(); }
    // Plays whole frames of 1/60 s, as headless runs do.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Runtime::Frame(dt);
    }
};

} // namespace wc::test
