// The saved state against the worst a machine does to it: the game killed outright at random moments of
// play, and a data folder whose disk fills up mid-ride.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Json.h"
#include "support/RunGame.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

// Money values of one run, base + 1, base + 2, ..., one a frame, each traced at the end of the frame it is
// written in.
std::string MoneyScript(int base, int writes, double dt) {
    Json steps = Json::array();
    steps.push_back({{"at", 0}, {"trace", {"store.Money"}}});
    for (int i = 1; i <= writes; ++i) steps.push_back({{"at", i * dt}, {"set", "store.Money"}, {"value", base + i}});
    steps.push_back({{"at", dt}, {"every", dt}, {"trace", {"store.Money"}}});
    return Json{{"scene", "TestTrack"}, {"dt", dt}, {"until", (writes + 1) * dt}, {"steps", steps}}.dump();
}

// The Money of every complete line of a trace (a kill may cut the last one short).
std::vector<int> TracedMoney(const fs::path& trace) {
    std::vector<int> money;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline yet: the line was being written when the kill came
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded()) break;
        const Json& m = j["values"]["store.Money"];
        money.push_back(m.is_number_integer() ? m.get<int>() : 0);
    }
    return money;
}

pid_t StartGame(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(WC_GAME_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(WC_GAME_EXE, argv.data());
        _exit(127);
    }
    return pid;
}

class SavedStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wc-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (mounted_) umount2(mounted_->c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
    std::optional<fs::path> mounted_;
};

TEST_F(SavedStateTest, KilledAtTwentyRandomMomentsTheRestartHasTheLastMoneyWritten) {
    constexpr int kKills = 20;
    constexpr int kWrites = 4000;  // more than a run gets through before its kill (about 20 a millisecond)
    const std::string data = (dir_ / "data").string();
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    std::uniform_int_distribution<int> moment(0, 60000);  // µs into play
    // What the store may hold now. A write is traced in the frame it is made, so a kill between the two
    // leaves the store one write ahead of the trace.
    std::vector<int> allowed{0};
    int aheadOfTrace = 0;
    for (int run = 0; run <= kKills; ++run) {
        const int base = (run + 1) * 100000;
        const std::string script = Write("run.json", MoneyScript(base, run < kKills ? kWrites : 0, 0.01));
        const fs::path trace = dir_ / ("run" + std::to_string(run) + ".jsonl");
        const pid_t game = StartGame({"--headless", "--script", script, "--trace", trace.string(), "--data-dir", data});
        ASSERT_GT(game, 0);
        if (run < kKills) {
            // Once the run plays (its first sample is out), anywhere in the next few hundred writes.
            const auto playing = [&] {
                std::error_code missing;
                const auto size = fs::file_size(trace, missing);
                return !missing && size > 0;
            };
            for (int waited = 0; waited < 5000 && !playing(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(game, SIGKILL);
        }
        int status = 0;
        waitpid(game, &status, 0);
        if (run < kKills) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run << " ended early";
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::vector<int> money = TracedMoney(trace);
        ASSERT_FALSE(money.empty()) << "run " << run << " was killed before it played";
        // The first sample comes before the run writes anything: it reads what the last run left.
        ASSERT_NE(std::find(allowed.begin(), allowed.end(), money.front()), allowed.end())
            << "restart " << run << " found Money " << money.front() << ", the store lost or invented a write";
        aheadOfTrace += allowed.size() == 2 && money.front() == allowed[1];
        const int next = money.back() > base ? money.back() + 1 : base + 1;  // this run's writes count up from base
        allowed = {money.back(), next};
    }
    RecordProperty("killedBetweenWriteAndTrace", aheadOfTrace);
}

TEST_F(SavedStateTest, ADataFolderThatFillsUpLosesNoEarlierValueAndTheGameRidesOn) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tiny file system needs root; CI runs as root";
    const fs::path data = dir_ / "tiny";
    fs::create_directories(data);
    if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = data;

    Json steps = Json::array();
    steps.push_back({{"at", 0.05}, {"set", "store.Bike_Selected"}, {"value", "Urbana"}});
    constexpr int kWrites = 200;
    for (int i = 1; i <= kWrites; ++i) steps.push_back({{"at", 0.1 + i * 0.05}, {"set", "store.Money"}, {"value", 1000 + i}});
    steps.push_back({{"every", 0.05}, {"trace", {"store.Money"}}});
    const std::string script =
        Write("fill.json", Json{{"scene", "TestTrack"}, {"dt", 0.05}, {"until", 0.2 + kWrites * 0.05}, {"steps", steps}}.dump());
    const auto run = test::RunGameExecutable(
        {"--headless", "--script", script, "--trace", (dir_ / "fill.jsonl").string(), "--data-dir", data.string()});
    // The game played to the end on values kept in memory, and said once that they could not be saved.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(TracedMoney(dir_ / "fill.jsonl").back(), 1000 + kWrites);
    std::size_t reported = 0;
    for (std::size_t at = run.output.find("Falha ao gravar"); at != std::string::npos; at = run.output.find("Falha ao gravar", at + 1))
        ++reported;
    EXPECT_EQ(reported, 2u) << "once in the log when it happened, once at the end:\n" << run.output;
    EXPECT_NE(run.output.find("1 value(s) could not be saved"), std::string::npos) << run.output;

    // A restart on the same full disk still opens, and finds every value written before the disk filled.
    const std::string read = Write("read.json", R"({"scene": "TestTrack", "until": 0.01, "steps": [
        {"at": 0, "trace": ["store.Money", "store.Bike_Selected"]}]})");
    const auto again = test::RunGameExecutable(
        {"--headless", "--script", read, "--trace", (dir_ / "read.jsonl").string(), "--data-dir", data.string()});
    EXPECT_EQ(again.status, 0) << again.output;
    const Json sample = Json::parse(test::ReadFile((dir_ / "read.jsonl").string()));
    EXPECT_EQ(sample["values"]["store.Bike_Selected"], "Urbana");
    const int kept = sample["values"]["store.Money"].get<int>();
    EXPECT_GT(kept, 1000) << "the writes that fit are kept";
    EXPECT_LT(kept, 1000 + kWrites) << "the disk never filled";
    RecordProperty("writesKept", kept - 1000);
    RecordProperty("writesRefused", 1000 + kWrites - kept);
}

} // namespace
} // namespace wc
