// How the executable starts and stops: usage errors exit 2, no display exits 3 with one line, and a
// script never touches the player's own saved state unless told to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/RunGame.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the runs of one test (each test is a process of its own).
class ScopedEnv {
public:
    // A null value removes the variable instead of setting it. The old value is copied before the
    // change, because the text getenv returns may not survive setenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Puts back what was there before, and removes the variable if it did not exist, so an empty
    // value and an absent one stay distinct.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test a new folder for its scripts, stores and pictures, removed with everything in it
// when the test ends.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wc-cli-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the pattern must be writable and holds
        // the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the path is handed to a run.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(CommandLineTest, UsageErrorsExitTwoAndHelpExitsZero) {
    const std::string script = Write("s.json", R"({"scene": "MainMenu", "until": 0.1})");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Besides unknown options and bad values, this covers combinations: --headless or --trace with
    // no script is refused, and so is an unknown scene beside a valid script. The failure message
    // prints the first argument, so a case needs at least one.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--no-such-option"}, 2},
        {{"--width", "5"}, 2},
        {{"--seed", "many"}, 2},
        {{"--script", (dir_ / "missing.json").string()}, 2},
        {{"--headless"}, 2},
        {{"--trace", "t.jsonl"}, 2},
        {{"--headless", "--script", script, "--scene", "Nowhere"}, 2},
    };
    for (const Case& c : cases) {
        const auto run = test::RunGameExecutable(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, NoDisplayGivesOneLineAndExitsThree) {
    // All three go together: either display variable could lead to a real window, and
    // SDL_VIDEODRIVER could choose a driver that needs no display. They are restored when the test
    // returns.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    const auto run = test::RunGameExecutable({"--scene", "TestTrack", "--data-dir", (dir_ / "data").string()});
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("cannot open the game window: there is no display here"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, ScriptWithoutDataDirPlaysOnATemporaryStoreAndLeavesTheSaveAlone) {
    // Points the default save location into the test folder, so the check below looks at the place
    // a normal run would use without touching the real save of whoever runs the tests.
    ScopedEnv data("XDG_DATA_HOME", (dir_ / "home-data").c_str());
    const std::string script = Write("pay.json", R"({"scene": "MainMenu", "until": 0.2,
        "steps": [{"at": 0.1, "set": "store.Money", "value": 5000}]})");
    const auto run = test::RunGameExecutable({"--headless", "--script", script});
    // An assertion, because a run that failed early would leave no save either and make the next
    // checks pass for the wrong reason.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("playing on a fresh temporary saved state"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "home-data" / "wheelie-city" / "state.db")) << "the player's save was touched";

    // Asked for by name, the store is used and kept.
    const auto kept = test::RunGameExecutable({"--headless", "--script", script, "--data-dir", (dir_ / "kept").string()});
    ASSERT_EQ(kept.status, 0) << kept.output;
    EXPECT_EQ(kept.output.find("temporary"), std::string::npos) << kept.output;
    EXPECT_TRUE(fs::exists(dir_ / "kept" / "state.db"));
}

TEST_F(CommandLineTest, ScreenshotsLandInTheScriptsFolderAndNeverOverAnotherFile) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    const std::string script = Write("shots.json", R"({"scene": "TestTrack", "until": 0.3,
        "steps": [{"at": 0.1, "screenshot": "first.png"}, {"at": 0.2, "screenshot": "notes.png"}]})");
    // The clash is set up before the run: the shot at 0.1 has a free name and the one at 0.2 meets
    // this text file.
    std::ofstream(dir_ / "notes.png") << "a text file that only looks like a picture by its name";
    // The test plays from its own working folder: the pictures still go beside the script.
    const auto run = test::RunGameExecutable({"--script", script, "--data-dir", (dir_ / "data").string(), "--width", "320",
                                              "--height", "240"});
    // The refused picture makes the run exit 1, yet the earlier picture is kept and the text file
    // keeps its exact contents.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "first.png")) << run.output;
    EXPECT_NE(run.output.find("notes.png is there already and is not a PNG picture"), std::string::npos) << run.output;
    EXPECT_EQ(test::ReadFile((dir_ / "notes.png").string()), "a text file that only looks like a picture by its name");
}

} // namespace
} // namespace wc
