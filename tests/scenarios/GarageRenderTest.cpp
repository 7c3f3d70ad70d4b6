// Pictures of the garage as a player sees it, taken in a real window (under Xvfb on a machine with no
// display) by a thumb playing through it: the catalogue in its selected, advert, owned, link and buy
// states, a refused purchase, the customisation screen with its colour picker, a rewarded advert with
// its countdown, an interstitial and the loading screen, each under the banner. They are written to
// the render pictures' folder for a person to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Json.h"
#include "platform/store/Store.h"
#include "support/RunGame.h"

namespace wc::test {
namespace {

// A tap where a thumb would: down, and up a tenth of a second later.
void TapAt(Json& steps, double at, float x, float y) {
    steps.push_back({{"at", at}, {"touch", {{"id", 1}, {"phase", "began"}, {"x", x}, {"y", y}}}});
    steps.push_back({{"at", at + 0.1}, {"touch", {{"id", 1}, {"phase", "ended"}, {"x", x}, {"y", y}}}});
}
void Shot(Json& steps, double at, const std::string& name) { steps.push_back({{"at", at}, {"screenshot", name}}); }

TEST(GarageRenderTest, TheGarageInEveryStateAndItsAdverts) {
    // A folder of this run's own (other checkouts on the machine may run this test at the same time);
    // the pictures are copied to the shared pictures' folder at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("wc-garage-render-" + std::to_string(::getpid()));
    const auto shared = std::filesystem::temp_directory_path() / "wheelie-city-render";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(shared);
    const auto data = dir / "data";
    {
        auto store = Store::Open(data / "state.db");
        store->SetInt("FirstTime", 1);
        store->SetInt("Money", 12000);
        store->SetInt("Bike_0", 1);
        store->SetInt("Bike_2", 1);
        store->SetInt("Bike_Selected", 0);
        store->SetInt("PlayClickCount", 4);
        store->SetString("0_ColorPrimary", "230,81,0");
        store->SetString("0_ColorSecondary", "33,33,33");
    }
    // A running clock: each action a moment after the last, as a quick thumb goes.
    Json steps = Json::array();
    double t = 2.6;  // the banner is up: the network's 1.2 s to start, 1.2 s to fill it
    std::vector<std::string> pictures;
    auto tap = [&](float x, float y, double pause = 0.35) {
        TapAt(steps, t, x, y);
        t += pause;
    };
    auto shot = [&](const std::string& name, double pause = 0.05) {
        Shot(steps, t, name);
        pictures.push_back(name);
        t += pause;
    };
    shot("garage_home.png");
    tap(178, 168);  // GARAGEM: the selected bike
    shot("garage_selected.png");
    tap(1196, 380);  // next: unlocked by an advert
    shot("garage_advert.png");
    tap(1196, 380);  // owned
    shot("garage_owned.png");
    tap(1196, 380);  // unlocked by a link
    shot("garage_link.png");
    tap(1196, 380);  // bought with money
    shot("garage_buy.png");
    tap(640, 92);  // too little money
    shot("garage_notify.png");
    tap(110, 670);  // back
    tap(178, 70);   // PERSONALIZAR
    tap(170, 477);  // the first part group
    tap(1090, 523);  // the secondary slot
    tap(1212, 330);  // a hue
    tap(1100, 440);  // a strong colour
    shot("garage_custom.png");
    tap(1090, 60, 1.5);  // pay with an advert: it loads, then counts down
    shot("garage_rewarded.png");
    tap(1012, 576);  // closed early
    tap(110, 670);   // back
    tap(1080, 110, 1.6);  // JOGAR, the fifth press: an interstitial first
    shot("garage_interstitial.png");
    tap(1012, 576, 0.3);  // closed: its reward starts the game
    shot("garage_loading.png");
    // Thirty frames a second: half the frames to draw on a software renderer, a thumb's tap still three.
    const Json script{{"scene", "MainMenu"}, {"seed", 1}, {"dt", 1.0 / 30}, {"until", t}, {"steps", steps}};
    const auto scriptFile = dir / "garage_script.json";
    std::ofstream(scriptFile) << script.dump(1);

    const GameRun run = RunGameExecutable({"--script", scriptFile.string(), "--data-dir", data.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& p : pictures) {
        EXPECT_TRUE(std::filesystem::exists(dir / p)) << p;
        std::error_code ignored;
        std::filesystem::copy_file(dir / p, shared / p, std::filesystem::copy_options::overwrite_existing, ignored);
    }
    {
        auto store = Store::Open(data / "state.db");
        EXPECT_EQ(store->GetInt("Money"), 12000) << "the refused purchase took nothing";
        EXPECT_EQ(store->GetInt("PlayClickCount"), 1) << "the interstitial's reward pressed play";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace wc::test
