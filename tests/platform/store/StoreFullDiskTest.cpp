// A disk that fills up mid-game: the store keeps the refused value in memory, says so once, loses
// nothing already in the file, and writes everything kept at the first write that fits again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

// What another program (or the next start of the game) reads from the file for `key`.
std::string ReadFromFile(const fs::path& path, const char* key) {
    sqlite3* db = nullptr;
    std::string value = "(absent)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

#define CHECK(condition, ...)                                  \
    do {                                                       \
        if (!(condition)) {                                    \
            std::fprintf(stderr, "failed: " #condition " " __VA_ARGS__); \
            std::fprintf(stderr, "\n");                        \
            _exit(1);                                          \
        }                                                      \
    } while (0)

// Runs in a child process: a file-size limit stands in for a full disk without needing root.
void FillTheDiskAndFreeIt(const fs::path& path) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
    LogCapture log;
    auto store = Store::Open(path);
    store->SetString("Bike_Selected", "Urbana");
    store->SetInt("Money", 1000);
    const auto wal = fs::path(path.native() + "-wal");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{static_cast<rlim_t>(fs::file_size(wal) + 3 * 4096), limit.rlim_max};
    CHECK(setrlimit(RLIMIT_FSIZE, &full) == 0);

    int lastWritten = 1000;
    int refused = 0;
    for (int money = 1001; money <= 1100; ++money) {
        store->SetInt("Money", money);  // never throws: the game rides on
        if (store->writeProblem().empty()) lastWritten = money;
        else ++refused;
        CHECK(store->GetInt("Money") == money, "the game reads what it wrote, saved or not");
    }
    CHECK(refused > 0, "the limit never bit");
    CHECK(lastWritten > 1000, "some writes fit before the disk filled");
    CHECK(store->writeProblem().find("Money") != std::string::npos, "%s", store->writeProblem().c_str());
    CHECK(store->unsavedCount() == 1);
    int lines = 0;
    for (const LogLine& l : log.lines()) lines += l.text.find("Falha ao gravar") != std::string::npos;
    CHECK(lines == 1, "the failure is logged once, not per write (%d)", lines);
    CHECK(ReadFromFile(path, "Money") == std::to_string(lastWritten), "file holds %s, last written %d",
          ReadFromFile(path, "Money").c_str(), lastWritten);
    CHECK(ReadFromFile(path, "Bike_Selected") == "Urbana");

    // Room again: the next write takes the kept value along.
    CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    store->SetString("Bike_Selected", "Veloz");
    CHECK(store->writeProblem().empty(), "%s", store->writeProblem().c_str());
    CHECK(store->unsavedCount() == 0);
    CHECK(ReadFromFile(path, "Money") == "1100");
    CHECK(ReadFromFile(path, "Bike_Selected") == "Veloz");
    store->Save();
    _exit(0);
}

TEST(StoreFullDisk, RefusedWritesStayInMemoryAreLoggedOnceAndAreWrittenWhenThereIsRoom) {
    std::string pattern = (fs::temp_directory_path() / "wc-full-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "state.db";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) FillTheDiskAndFreeIt(path);
    int status = 0;
    waitpid(child, &status, 0);
    fs::remove_all(pattern);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's message above";
}

TEST(StoreFullDisk, SaveReportsValuesThatAreOnlyInMemory) {
    std::string pattern = (fs::temp_directory_path() / "wc-full-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "state.db";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        auto store = Store::Open(path);
        store->SetInt("Money", 1);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit none{0, limit.rlim_max};
        CHECK(setrlimit(RLIMIT_FSIZE, &none) == 0);
        for (int i = 0; i < 20 && store->writeProblem().empty(); ++i) store->SetString("Big", std::string(8000, 'x'));
        CHECK(!store->writeProblem().empty());
        bool threw = false;
        try {
            store->Save();
        } catch (const StoreError&) {
            threw = true;
        }
        CHECK(threw && store->unsavedCount() == 1);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fs::remove_all(pattern);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the child's message above";
}

} // namespace
} // namespace wc
