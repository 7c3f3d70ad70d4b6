// The executable's scripted play: replays are byte-identical, and broken scripts stop with a message
// naming the step and a non-zero status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunGame.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder for scripts, traces and saved data. The game runs as a
// separate executable, so a test judges it by exit status, output and the files it leaves.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture never share a folder.
        // A later run with the same seed gets the same path again.
        dir_ = fs::temp_directory_path() / ("wc-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that stopped before TearDown would otherwise be read as this run's
        // trace or saved state.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the executable opens the file.
        std::ofstream(p) << text;
        return p.string();
    }
    // The caller picks the data folder because saved state lives there: two runs given the same
    // one would not start alike.
    test::GameRun Play(const std::string& script, const std::string& trace, const std::string& data) {
        return test::RunGameExecutable({"--headless", "--script", script, "--trace", trace, "--data-dir", data});
    }

    fs::path dir_;
};

TEST_F(ScriptRunTest, SixtySecondsOfGameReplayToTheSameTraceByteForByte) {
    // The steps are not listed in time order: the call at 0.5 stands after the set at 1.0. Both
    // "every" steps have no "at" and are expected to sample from time 0.
    const std::string script = Write("replay.json", R"({
        "scene": "Game", "seed": 7, "until": 60, "clock": "2026-12-23T18:30:00",
        "steps": [
          { "at": 1.0, "set": "store.Money", "value": 250 },
          { "at": 0.5, "call": "ThirdPersonController.EnterBike" },
          { "at": 2.0, "call": "MobileController.ToggleEngineButton" },
          { "at": 3.0, "press": "MobileController.forward" },
          { "at": 9.0, "release": "MobileController.forward" },
          { "every": 0.5, "trace": ["store.Money", "store.Bike_Selected"] },
          { "every": 0.5, "trace": ["MotoController.position", "MotoController.speed", "ThirdPersonController.position"] } ] })");
    // Each run gets a fresh data folder, so the second cannot pick up the Money the first one
    // stored.
    auto a = Play(script, (dir_ / "a.jsonl").string(), (dir_ / "data-a").string());
    auto b = Play(script, (dir_ / "b.jsonl").string(), (dir_ / "data-b").string());
    // Stops here with the game's own output, since comparing traces means nothing after a failed
    // run.
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    const std::string traceA = test::ReadFile((dir_ / "a.jsonl").string());
    EXPECT_EQ(traceA, test::ReadFile((dir_ / "b.jsonl").string()));
    // 60 / 0.5 is 120 intervals, hence 121 samples with both ends counted, and 242 lines for the
    // two samplers. Losing the sample at 0 or at 60 would give 240.
    EXPECT_EQ(std::count(traceA.begin(), traceA.end(), '\n'), 2 * 121);  // two samplers at 0, 0.5, ..., 60
    EXPECT_NE(traceA.find(R"("MotoController.speed":)"), std::string::npos);
    // Pins the exact text of a line: keys come out with Bike_Selected before Money although the
    // script lists them the other way round, a value the script never set is null, and the 250 set
    // at 1.0 shows at 1.5.
    EXPECT_NE(traceA.find(R"({"t":1.5,"values":{"store.Bike_Selected":null,"store.Money":250}})"), std::string::npos)
        << traceA.substr(0, 400);
}

TEST_F(ScriptRunTest, BrokenScriptsStopWithTheStepNamed) {
    // One faulty script and a fragment that the output must contain; the rest of the output is
    // free to change.
    struct Case {
        const char* script;
        const char* message;
    };
    // Steps are counted from 1 in the messages. Several numbers are chosen to slip through a
    // careless conversion: 4294967396 is 2^32 + 100 and would become 100 if cut to 32 bits, 1e39
    // is beyond a float, 1e400 beyond a double, and adding 1e-17 to a time of 1 leaves it
    // unchanged.
    const Case cases[] = {
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "trace": ["NoSuchType.speed"]}]})",
         "step 1 (trace): unknown type \"NoSuchType\""},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "call": "Nope.Go"}]})",
         "step 1 (call Nope.Go): unknown type \"Nope\""},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": "soon", "call": "A.B"}]})",
         "step 1: \"at\" must be a number"},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.5, "set": "store.Money", "value": [1]}]})",
         "step 1 (set store.Money): store.Money: the store holds whole numbers and texts"},
        {R"({"scene": "Nowhere", "until": 1})", "unknown scene \"Nowhere\""},
        {R"({"scene": "Game", "until": 1, "steps": [)", "malformed JSON"},
        // Numbers past what their reader holds.
        {R"({"scene": "Game", "until": 1e400})", "broken6.json:1: malformed JSON (number out of range: 1e400)"},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.5, "set": "store.Money", "value": 4294967396}]})",
         "store.Money: 4294967396 is out of range"},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.5, "teleport": "MotoController", "to": [1e39, 0, 0]}]})",
         "step 1: \"to\" must stay within 100000 m of the origin, got [1e+39,0,0]"},
        // Periods and lengths that would never end or never advance.
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 1, "every": 1e-17, "trace": ["store.Money"]}]})",
         "step 1: \"every\" must be from 0.001 to 86400 s"},
        {R"({"scene": "Game", "until": 1e300})", "\"until\" must be from 0 to 86400 s"},
        {R"({"scene": "Game", "dt": 1e-17, "until": 1})", "\"dt\" must be from 0.0001 to 0.5 s"},
        // A step missing a key it needs.
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "touch": {"id": 0, "x": 1, "y": 2}}]})",
         "step 1: touch: \"phase\" must be a name"},
        // Screenshots are plain picture names in the script's folder.
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "screenshot": "/tmp/shot.png"}]})",
         "\"screenshot\" must be a file name in the script's folder"},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "screenshot": "../shot.png"}]})",
         "\"screenshot\" must be a file name in the script's folder"},
        {R"({"scene": "Game", "until": 1, "steps": [{"at": 0.1, "screenshot": "notes.txt"}]})",
         "\"screenshot\" must name a .png file"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The files are numbered from 0 in table order, and the 1e400 case expects its own name,
        // broken6.json. A case inserted before it shifts that number.
        const std::string script = Write("broken" + std::to_string(i++) + ".json", c.script);
        auto run = Play(script, (dir_ / "t.jsonl").string(), (dir_ / "data").string());
        // An unknown scene ends with status 2, the other faults with 1. The choice hangs on how
        // the expected message begins, so rewording that message changes the expected status too.
        EXPECT_EQ(run.status, std::string(c.message).starts_with("unknown scene") ? 2 : 1) << c.script;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n" << run.output;
    }
}

TEST_F(ScriptRunTest, CorruptSavedStateIsMovedAsideAndTheGameStarts) {
    // An output stream does not create folders, so the data folder must exist before the bad file
    // is written into it.
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "state.db") << "this is not a saved game, just some words in a file";
    const std::string script = Write("s.json", R"({"scene": "Game", "until": 0.5,
        "steps": [{"at": 0.1, "trace": ["store.Money"]}]})");
    auto run = Play(script, (dir_ / "t.jsonl").string(), (dir_ / "data").string());
    ASSERT_EQ(run.status, 0) << run.output;
    // Only the start of the backup's name is checked; what follows the last hyphen is left open.
    bool backup = false;
    for (const auto& e : fs::directory_iterator(dir_ / "data"))
        backup |= e.path().filename().string().starts_with("state.db.corrupt-");
    EXPECT_TRUE(backup);
    // The player must also be told where the old state went, not just have it moved.
    EXPECT_NE(run.output.find("state.db.corrupt-"), std::string::npos) << run.output;
}

} // namespace
} // namespace wc
