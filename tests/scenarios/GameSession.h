#pragma once
// The "Game" scene played frame by frame in this process with a fresh saved state, touched as a player
// touches it: taps land on a widget's rectangle on the 1280 x 720 screen through the event system, keys
// go down and up, text is typed into the focused field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/DeviceClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/store/Store.h"
#include "platform/ui/UIRect.h"

namespace wc::test {

class GameSession {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameSession(const Json& storeValues = Json::object(), std::uint32_t seed = 1) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("wc-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        store_ = Store::Open(dir_ / "state.db");
        Store::SetCurrent(store_.get());
        for (auto it = storeValues.begin(); it != storeValues.end(); ++it) store_->SetInt(it.key(), it.value().get<int>());
        Runtime::Reset();
        Input::Reset();
        Time::SetTimeScale(1);
        Random::Seed(seed);
        DeviceClock::Fix(LocalTime{2026, 12, 23, 18, 30, 0});
        SceneManager::LoadScene("Game");
        Frames(2);
    }
    ~GameSession() {
        Input::Reset();
        Runtime::Reset();
        Time::SetTimeScale(1);
        DeviceClock::Unfix();
        Store::SetCurrent(nullptr);
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Scene& scene() const { return *SceneManager::activeScene(); }
    Store& store() { return *store_; }
    const std::filesystem::path& dir() const { return dir_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Runtime::Frame(kFrame);
            Input::EndFrame();
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    // The object at a path from a root ("PhoneCanvas/PhoneDock/Phone"); fails the test when absent.
    GameObject& Widget(const std::string& path) const {
        GameObject* g = scene().Find(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }
    // A finger down and up on the centre of the widget, a frame each.
    void Tap(const std::string& path) {
        UIRect* rect = Widget(path).GetComponent<UIRect>();
        if (!rect) throw std::runtime_error(path + " has no rectangle");
        const ScreenRect r = rect->screenRect();
        const Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
        Input::BeginFrame();
        Input::InjectTouch(7, TouchPhase::Began, centre);
        Runtime::Frame(kFrame);
        Input::EndFrame();
        Input::BeginFrame();
        Input::InjectTouch(7, TouchPhase::Ended, centre);
        Runtime::Frame(kFrame);
        Input::EndFrame();
    }
    void Key(const char* name) {
        Input::BeginFrame();
        Input::InjectKey(FromName(name), true);
        Runtime::Frame(kFrame);
        Input::EndFrame();
        Input::BeginFrame();
        Input::InjectKey(FromName(name), false);
        Runtime::Frame(kFrame);
        Input::EndFrame();
    }
    void Type(const std::string& text) {
        Input::BeginFrame();
        Input::InjectText(text);
        Runtime::Frame(kFrame);
        Input::EndFrame();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
};

} // namespace wc::test
