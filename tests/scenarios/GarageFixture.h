#pragma once
// The garage from a fresh saved state, played as the headless game plays it and driven by a thumb on
// its buttons. The advert network answers in 0.5 s and fills every load unless a test says otherwise;
// links go to a stand-in opener that writes the address it was given into a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Scripts/MainMenu.h"
#include "content/ServiceSettingsFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/ReviewManager.h"
#include "platform/services/ServiceSettings.h"
#include "platform/store/Store.h"
#include "platform/window/Screen.h"
#include "support/RecordingOpener.h"
#include "support/RunGame.h"
#include "support/Thumb.h"

namespace wc::test {

// A network answering after `latency` seconds, filling `fill` of the loads and failing `error` of them.
inline AdNetworkSettings Network(double latency, float fill, float error) {
    AdNetworkSettings s;
    s.latencySeconds = latency;
    s.fillRate = fill;
    s.errorRate = error;
    return s;
}

class GarageTest : public ::testing::Test {
public:
    void SetUp() override {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("wc-garage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
        Runtime::Reset();
        Time::SetTimeScale(1);
        Input::Reset();
        Screen::SetSize(1280, 720);
        LoadServiceSettings();
        savedSettings = ServiceSettings::Current();
        ServiceSettings::Current().linkOpener = RecordingOpener(opened());
        AdNetwork::Configure(Network(0.5, 1, 0));
        ReviewManager::SetLatency(0.3);
    }
    void TearDown() override {
        Runtime::Reset();
        Input::Reset();
        ServiceSettings::Current() = savedSettings;
        Store::SetCurrent(nullptr);
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Starts (or returns to) the garage with these values in the store first.
    void OpenGarage(const Json& values = Json::object()) { OpenScene("MainMenu", values); }
    void OpenScene(const std::string& name, const Json& values = Json::object()) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.value().is_number_integer()) store->SetInt(it.key(), it.value().get<int>());
            else store->SetString(it.key(), it.value().get<std::string>());
        }
        SceneManager::LoadScene(name);
        PlayFrames(3);
    }

    Scene& scene() { return *SceneManager::activeScene(); }
    MainMenu& menu() { return *MainMenu::instance; }
    GameObject& Widget(const std::string& path) {
        GameObject* g = scene().Find("GarageUI/" + path);
        if (!g) throw std::logic_error("no garage widget " + path);
        return *g;
    }
    bool Shown(const std::string& path) { return Widget(path).activeInHierarchy(); }
    void Press(const std::string& path) { Tap(Widget(path)); }
    // The catalogue screen, paged to bike `index` by its arrows.
    void PageTo(int index) {
        if (menu().currentScreen() != 1) Press("Screens/Home/ToGarage");
        while (menu().atualMoto < index) Press("Screens/Garage/Next");
        while (menu().atualMoto > index) Press("Screens/Garage/Previous");
    }
    // Plays until the active scene is `name`, at most `seconds`.
    bool PlayUntilScene(const std::string& name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (SceneManager::activeScene() && SceneManager::activeScene()->name() == name) return true;
            PlayFrames(1);
        }
        return SceneManager::activeScene() && SceneManager::activeScene()->name() == name;
    }
    std::filesystem::path opened() const { return dir / "opened-link.txt"; }

    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    ServiceSettings savedSettings;
};

} // namespace wc::test
