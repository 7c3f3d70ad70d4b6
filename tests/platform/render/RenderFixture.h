#pragma once
// A small real window (640 x 360) over a live scene, for tests that draw with OpenGL and read the
// pictures back. Without a display the test is skipped with the reason.
#include <filesystem>
#include <memory>

#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenCapture.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "support/SceneFixture.h"
#include "support/TestWindow.h"

namespace wc::test {

class RenderFixture : public SceneFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        QualitySettings::Reset();
        RenderSettings::Reset();
        try {
            window_ = Window::Open(TestWindowOptions(kWidth, kHeight, ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window for render tests: " << e.what();
        }
    }

    void TearDown() override {
        window_.reset();
        Input::Reset();
        QualitySettings::Reset();
        RenderSettings::Reset();
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        SceneFixture::TearDown();
    }

    Window& window() { return *window_; }

    // Plays frames and draws each, as the windowed loop does.
    RgbImage Draw(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            window_->PollEvents();
            Input::BeginFrame();
            Frames(1);
            window_->Render(&scene());
            Input::EndFrame();
        }
        return ScreenCapture::CaptureScreenAsImage();
    }

    // Pictures land here, to be looked at after a run.
    std::filesystem::path Shot(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "wheelie-city-render";
        std::filesystem::create_directories(dir);
        return dir / name;
    }

private:
    std::unique_ptr<Window> window_;
};

} // namespace wc::test
