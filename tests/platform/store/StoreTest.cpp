/*
 * Exercises the key-value store on real SQLite files: typed reads with defaults, values that
 * outlast a reopen and a kill, recovery from files it can't use, and failures to open. Tests write
 * through a Store in a temporary directory, then check the result through another Store, the raw
 * bytes or the captured log. Where the file must be closed first, the store lives in an inner
 * block or a temporary, so that its destructor runs before the next step. The last fixture checks
 * DefaultDataDir, which depends on the process environment, and puts that environment back.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoreFile.h"

namespace wc {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line runs.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fixed seed gives the same bytes on each run, so a failing case can be repeated; different
// seeds keep two files distinguishable.
std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Appends to the full name: state.db with -wal becomes state.db-wal, the name SQLite gives its
// write-ahead log. Replacing the extension would lose the .db part.
fs::path WithSuffix(const fs::path& path, const char* suffix) { return fs::path(path.native() + suffix); }

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string; it also
        // creates the directory.
        std::string pattern = (fs::temp_directory_path() / "wc-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Only dir_ exists at this point; the saves folder is left for Store::Open to create.
        path_ = dir_ / "saves" / "state.db";
    }
    void TearDown() override {
        // Cases that lock folders leave them locked; open them again so the folder can go.
        std::error_code ec;
        // Permissions are added, not replaced, and errors go into ec so that cleanup doesn't
        // throw. The root comes first because a locked folder can't be walked.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Lists the backups of the main file. A journal moved along with it ends in -wal and is left
    // out, so a file and its journal count as one backup. The parent folder must exist, or the
    // iterator throws.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("state.db.corrupt-") && !name.ends_with("-wal")) found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(StoreTest, FreshStoreAnswersEveryReadWithItsDefault) {
    const auto store = Store::Open(path_);
    EXPECT_EQ(store->GetInt("Money"), 0);
    EXPECT_EQ(store->GetInt("Bike_Selected", -1), -1);
    EXPECT_EQ(store->GetInt("Sombras", 1), 1);
    EXPECT_EQ(store->GetString("0_ColorPrimary"), "");
    EXPECT_EQ(store->GetString("0_ColorPrimary", "255,255,255"), "255,255,255");
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_TRUE(fs::is_regular_file(path_)) << "the parent folder and the file are created on open";
    EXPECT_EQ(store->path(), path_);
}

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopening) {
    // INT_MIN and INT_MAX cover the ends of the range; the empty key and the one with quotes and
    // SQL text check that keys are treated as plain data.
    const std::vector<std::pair<std::string, int>> ints = {
        {"Money", 8000}, {"Bike_Selected", -1},           {"Bike_3", 1}, {"min", INT_MIN}, {"max", INT_MAX},
        {"", 7},         {"a'b\"; DROP TABLE kv; --", 42}};
    // The explicit length 3 keeps the zero byte and the b after it; from the literal alone the
    // string would stop at a. The key ?1 looks like an SQLite parameter but has to stay a key.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"0_ColorPrimary", "255,128,0"},           {"empty", ""},
        {"accents", "Cor inválida — R$ 1.234,56"}, {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},        {"?1", "not a parameter"}};
    {
        const auto store = Store::Open(path_);
        for (const auto& [key, value] : ints) store->SetInt(key, value);
        for (const auto& [key, value] : strings) store->SetString(key, value);
        // 99 is not among the stored values, so a missing key can't pass as a match.
        for (const auto& [key, value] : ints) EXPECT_EQ(store->GetInt(key, 99), value) << key;
        for (const auto& [key, value] : strings) EXPECT_EQ(store->GetString(key, "default"), value) << key;
    }
    const auto reopened = Store::Open(path_);
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened->GetInt(key, 99), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened->GetString(key, "default"), value) << key;
}

TEST_F(StoreTest, EachKeyHoldsOneValueOfOneType) {
    const auto store = Store::Open(path_);
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetString("k", "fallback"), "fallback") << "an int is not read as a string";
    store->SetString("k", "5");
    EXPECT_EQ(store->GetInt("k", -3), -3) << "a string, even of digits, is not read as an int";
    EXPECT_EQ(store->GetString("k"), "5");
    store->SetInt("k", 6);
    EXPECT_EQ(store->GetString("k", "fallback"), "fallback") << "writing an int replaced the string";
    EXPECT_EQ(store->GetInt("k"), 6);
    EXPECT_TRUE(store->HasKey("k"));

    store->DeleteKey("k");
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 11), 11);
    EXPECT_NO_THROW(store->DeleteKey("never written"));
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
    const auto store = Store::Open(path_);
    store->SetInt("Money", 1);
    store->SetInt("money", 2);
    EXPECT_EQ(store->GetInt("Money"), 1);
    EXPECT_EQ(store->GetInt("money"), 2);
    EXPECT_FALSE(store->HasKey("MONEY"));
}

// A child writes 50 amounts and a colour, reports through a pipe and waits to be killed. SIGKILL
// runs no destructor and no Save, so what is read afterwards, 50 * 100 = 5000 for Money, got into
// the files through the Set calls alone.
TEST_F(StoreTest, WriteSurvivesKillRightAfterIt) {
    constexpr int kWrites = 50;
    int ready[2] = {-1, -1};
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        try {
            const auto store = Store::Open(path_);
            for (int money = 1; money <= kWrites; ++money) store->SetInt("Money", money * 100);
            store->SetString("0_ColorPrimary", "12,34,56");
            const char done = 1;
            // This byte is sent after the last write, so on success the parent kills the child
            // only once the Set calls have returned.
            if (write(ready[1], &done, 1) != 1) _exit(2);
            // The child has to be alive, with its store open, when the signal arrives.
            for (;;) pause();
        } catch (...) {
            // _exit leaves at once; returning from here would carry on with the remaining tests in
            // a second process.
            _exit(1);
        }
    }
    // Once the parent's copy of the write end is closed, a child that dies early makes read return
    // 0. With it open, read would wait forever.
    close(ready[1]);
    char done = 0;
    const ssize_t got = read(ready[0], &done, 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so it no longer holds the database when the store is
    // opened again.
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child could not write its values";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const auto store = Store::Open(path_);
    EXPECT_EQ(store->GetInt("Money"), kWrites * 100);
    EXPECT_EQ(store->GetString("0_ColorPrimary"), "12,34,56");
}

TEST_F(StoreTest, SaveLeavesEverythingInTheMainFile) {
    const auto store = Store::Open(path_);
    for (int i = 0; i < 200; ++i) store->SetInt("Bike_" + std::to_string(i), i);
    store->SetString("0_ColorTerciary", "1,2,3");
    store->Save();

    // The main file alone, copied while the store is still open, must hold every value.
    const fs::path copy = dir_ / "copy.db";
    fs::copy_file(path_, copy);
    // The journal file is still there but 0 bytes long, so Save has emptied it and not merely
    // copied from it.
    EXPECT_EQ(fs::file_size(WithSuffix(path_, "-wal")), 0u);
    const auto fromCopy = Store::Open(copy);
    EXPECT_EQ(fromCopy->GetInt("Bike_199"), 199);
    EXPECT_EQ(fromCopy->GetString("0_ColorTerciary"), "1,2,3");

    store->SetInt("Money", 5);
    EXPECT_EQ(store->GetInt("Money"), 5) << "the store stays usable after a save";
}

// Builds a valid SQLite file with a scores table in place of the store's own, to show that being a
// readable database is not enough. It is closed before its bytes are read.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('x', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

// A real store whose pages after the first are overwritten, as a failing disk or a torn copy would do.
std::string DamagedStore(const fs::path& scratch) {
    {
        const auto store = Store::Open(scratch);
        // 2000 values of 40 characters make at least 80,000 bytes, well past the 8192 that stay
        // intact. With a smaller file the unsigned subtraction below would wrap round to a huge
        // count.
        for (int i = 0; i < 2000; ++i) store->SetString("key " + std::to_string(i), std::string(40, 'v'));
        store->Save();
    }
    std::string bytes = ReadBytes(scratch);
    const std::string garbage = RandomBytes(bytes.size() - 8192, 3);
    // The start of the file keeps its valid SQLite header, so the damage shows only when later
    // pages are read. The length stays the same.
    bytes.replace(8192, garbage.size(), garbage);
    return bytes;
}

TEST_F(StoreTest, InvalidFileIsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    const fs::path scratch = dir_ / "scratch";
    fs::create_directories(scratch);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", RandomBytes(4096, 1)},
        {"short garbage", "not a store"},
        {"foreign database", ForeignDatabase(scratch / "foreign.db")},
        {"damaged store", DamagedStore(scratch / "damaged.db")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case starts with an empty folder, so exactly one backup is expected and no journal
        // from the case before is picked up.
        fs::remove_all(path_.parent_path());
        fs::create_directories(path_.parent_path());
        WriteBytes(path_, bytes);

        // Has to exist before Open, which is where the warnings are logged.
        const LogCapture log;
        const auto store = Store::Open(path_);

        const std::vector<fs::path> backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(ReadBytes(backups[0]), bytes) << "the invalid file is kept byte for byte";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, path_.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, backups[0].string()));
        // The damaged store held key 1, so its absence shows that nothing was carried over into
        // the new one.
        EXPECT_FALSE(store->HasKey("key 1"));
        store->SetInt("Money", 8000);
        // This second store opens while the first is still open, so 8000 has to come from disk and
        // not from the first one's memory.
        EXPECT_EQ(Store::Open(path_)->GetInt("Money"), 8000) << "the fresh store is a working store";
    }
}

TEST_F(StoreTest, InvalidFileTakesItsJournalAlongAndKeepsEarlierBackups) {
    fs::create_directories(path_.parent_path());
    const std::string first = RandomBytes(2048, 1);
    const std::string journal = RandomBytes(512, 2);
    WriteBytes(path_, first);
    WriteBytes(WithSuffix(path_, "-wal"), journal);
    // reset destroys the returned store at once, so the file is closed before it is replaced.
    Store::Open(path_).reset();

    const std::string second = RandomBytes(2048, 4);
    // Clears any journal left at this path, so the second invalid file stands alone and only the
    // first backup has one. A missing file is no error here.
    fs::remove(WithSuffix(path_, "-wal"));
    WriteBytes(path_, second);
    Store::Open(path_).reset();

    std::vector<fs::path> backups = Backups();
    std::sort(backups.begin(), backups.end());
    ASSERT_EQ(backups.size(), 2u);
    // A later second sorts later, and within one second the second backup gets the "-1" name.
    const fs::path& older = backups[0];
    const fs::path& newer = backups[1];
    EXPECT_EQ(ReadBytes(older), first);
    EXPECT_EQ(ReadBytes(newer), second);
    EXPECT_EQ(ReadBytes(WithSuffix(older, "-wal")), journal);
}

TEST_F(StoreTest, BackupNameCountsUpPastNamesAlreadyTaken) {
    const fs::path path = dir_ / "state.db";
    // tm counts years from 1900 and months from 0, so these fields mean 2 January 2024, 03:04:05,
    // and give the suffix 20240102-030405. A fixed time makes the name predictable.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    const std::string base = path.string() + ".corrupt-20240102-030405";

    EXPECT_EQ(FreeBackupPath(path, when), base);
    WriteBytes(base, "x");
    EXPECT_EQ(FreeBackupPath(path, when), base + "-1");
    WriteBytes(base + "-1-wal", "x"); // a journal alone also takes the name
    // A main file moved to -1 would be paired with a journal that isn't its own, so the count goes
    // on to -2.
    EXPECT_EQ(FreeBackupPath(path, when), base + "-2");
}

TEST_F(StoreTest, UnopenablePathThrowsNamingThePathAndLosesNothing) {
    struct Case {
        const char* name;
        bool needsPermissions; // root ignores file permissions
        std::function<fs::path(const fs::path& dir)> make;
    };
    const std::vector<Case> cases = {
        {"parent is a file", false,
         [](const fs::path& dir) {
             WriteBytes(dir / "plain", "x");
             return dir / "plain" / "state.db";
         }},
        {"path is a folder", false,
         [](const fs::path& dir) {
             fs::create_directories(dir / "folder.db");
             return dir / "folder.db";
         }},
        {"folder not writable", true,
         [](const fs::path& dir) {
             fs::create_directories(dir / "locked");
             // Read and execute let the folder be listed and entered, but no file be created in
             // it.
             fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return dir / "locked" / "state.db";
         }},
        {"store in a folder made read-only", true,
         [](const fs::path& dir) {
             // The temporary store closes at the end of this statement, so 77 is on disk before
             // the folder loses its write permission.
             Store::Open(dir / "frozen" / "state.db")->SetInt("Money", 77);
             fs::permissions(dir / "frozen", fs::perms::owner_read | fs::perms::owner_exec);
             return dir / "frozen" / "state.db";
         }},
        {"file read-only", true,
         [](const fs::path& dir) {
             {
                 const auto store = Store::Open(dir / "readonly.db");
                 store->SetInt("Money", 77);
                 store->Save();
             }
             fs::permissions(dir / "readonly.db", fs::perms::owner_read);
             return dir / "readonly.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && geteuid() == 0) continue;
        const fs::path path = c.make(dir_);
        // Stays empty where the path is not a regular file; the byte comparison below is then
        // skipped.
        const std::string before = fs::is_regular_file(path) ? ReadBytes(path) : "";
        try {
            Store::Open(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
        if (!before.empty()) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        // A file that can't be opened for lack of rights is not a damaged one, so it must not be
        // moved aside. The walk starts at dir_ and so covers the earlier cases as well.
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    EXPECT_THROW(Store::Open(""), StoreError);
}

TEST_F(StoreTest, CurrentIsTheStoreTheAppSet) {
    // Clears whatever an earlier test in this process may have set.
    Store::SetCurrent(nullptr);
    EXPECT_THROW(Store::Current(), std::logic_error);
    {
        const auto store = Store::Open(path_);
        Store::SetCurrent(store.get());
        Store::Current().SetInt("Money", 3);
        EXPECT_EQ(store->GetInt("Money"), 3);
    }
    EXPECT_THROW(Store::Current(), std::logic_error) << "a destroyed store is no longer current";
}

// Keeps both variables as string copies, because a pointer from getenv may go stale once the
// environment changes. TearDown unsets both before restoring, so a variable that was missing
// before is missing again.
class DefaultDataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    static void Set(const char* name, const char* value) {
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(DefaultDataDirTest, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The absolute /data is used as given; an unset, empty or relative XDG_DATA_HOME falls back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data", "/home/rider", "/data/wheelie-city"},
        {nullptr, "/home/rider", "/home/rider/.local/share/wheelie-city"},
        {"", "/home/rider", "/home/rider/.local/share/wheelie-city"},
        {"relative/data", "/home/rider", "/home/rider/.local/share/wheelie-city"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected));
    }
    Set("XDG_DATA_HOME", nullptr);
    Set("HOME", nullptr);
    // With both variables gone the home folder has to come from elsewhere and differs by machine,
    // so only its being absolute and its tail can be checked.
    const fs::path fromAccount = DefaultDataDir();
    EXPECT_TRUE(fromAccount.is_absolute()) << fromAccount;
    EXPECT_TRUE(fromAccount.string().ends_with(".local/share/wheelie-city")) << fromAccount;
}

} // namespace
} // namespace wc
