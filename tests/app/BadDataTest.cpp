// Broken designer data and scripts stop the game with the file, the object and the key named, and
// never crash it: not a value nested past any sane depth, not a bike catalogue read before main.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "support/RunGame.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class BadDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wc-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        unsetenv("WHEELIE_ASSETS");
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // A copy of the game's designer data with one file changed, used by the runs of this test.
    void UseAssetsWith(const std::string& file, const std::string& text) {
        fs::copy(WC_ASSET_DIR, dir_ / "assets", fs::copy_options::recursive);
        std::ofstream(dir_ / "assets" / file, std::ios::trunc) << text;
        setenv("WHEELIE_ASSETS", (dir_ / "assets").c_str(), 1);
    }
    test::GameRun Play(const std::string& script) {
        return test::RunGameExecutable({"--headless", "--script", script, "--data-dir", (dir_ / "data").string()});
    }
    fs::path dir_;
};

TEST_F(BadDataTest, ValuesNestedPastTheLimitAreRefusedWhereverAScriptCarriesThem) {
    const std::string deep = Nested(100000);
    const std::string steps[] = {
        R"({"at": 0.1, "set": "store.Money", "value": )" + deep + "}",
        R"({"at": 0.1, "teleport": "MotoController", "to": )" + deep + "}",
        R"({"at": 0.1, "call": "ThirdPersonController.EnterBike", "args": )" + deep + "}",
    };
    for (const std::string& step : steps) {
        const std::string script = Write("deep.json", R"({"scene": "Game", "until": 0.5, "steps": [)" + step + "]}");
        const auto run = Play(script);
        EXPECT_EQ(run.status, 1) << run.output.substr(0, 300);
        EXPECT_NE(run.output.find("deep.json:1: nested deeper than 100 levels"), std::string::npos) << run.output.substr(0, 300);
    }
}

TEST_F(BadDataTest, ABrokenBikeCatalogueNeitherCrashesHelpNorStartsTheGame) {
    // The catalogue is read while the program starts, before the command line is looked at.
    UseAssetsWith("bikes/catalogue.json", R"({"bikes": )" + Nested(60000) + "}");
    const auto help = test::RunGameExecutable({"--help"});
    EXPECT_EQ(help.status, 0) << help.output.substr(0, 300);
    const auto run = Play(Write("ride.json", R"({"scene": "Game", "until": 0.5})"));
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 300);
    EXPECT_NE(run.output.find("catalogue.json:1: nested deeper than 100 levels"), std::string::npos) << run.output.substr(0, 300);
}

TEST_F(BadDataTest, AWronglyTypedBikeValueNamesTheFileTheObjectAndTheKey) {
    Json urbana = LoadJsonFile(fs::path(WC_ASSET_DIR) / "bikes" / "urbana.json");
    urbana["wheelLook"]["tyre"] = 1;
    UseAssetsWith("bikes/urbana.json", urbana.dump(1));
    const auto run = Play(Write("ride.json", R"({"scene": "Game", "until": 0.5})"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("urbana.json: wheelLook"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"tyre\" must be a text, got 1"), std::string::npos) << run.output;
}

} // namespace
} // namespace wc
