#include "platform/store/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/StoreError.h"

namespace wc {

namespace fs = std::filesystem;

namespace {

// Marks a SQLite file as a Wheelie City save, so a database of some other program that happens to sit
// at our path is moved aside rather than written into.
constexpr int kApplicationId = 0x57434954;
constexpr int kSchemaVersion = 1;
// Long enough to ride out a backup tool or a second copy of the game touching the file at start-up.
constexpr int kBusyTimeoutMs = 2000;
// Journals hold committed writes: they travel with the file they belong to.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};

// Thrown inside this file only: the bytes at the path are not a store, so they go aside.
struct NotAStore {
    std::string reason;
};

std::string Quote(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path Sibling(const fs::path& path, const char* suffix) { return fs::path(path.native() + suffix); }

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

[[noreturn]] void Fail(const fs::path& path, const std::string& reason) {
    throw StoreError("Não foi possível abrir o estado salvo " + Quote(path) + ": " + reason);
}

std::string Reason(sqlite3* db) {
    std::string reason = sqlite3_errmsg(db);
    if (const int sys = sqlite3_system_errno(db); sys != 0) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

// Damage and foreign formats mean the contents are not ours; every other failure (permissions, locks,
// I/O) says nothing about the contents, and moving a good save aside for it would lose the player's game.
bool MeansNotAStore(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void FailOrReject(sqlite3* db, const fs::path& path, int rc) {
    if (MeansNotAStore(rc)) throw NotAStore{Reason(db)};
    Fail(path, Reason(db));
}

// Runs a statement and returns its first column of the first row as text ("" when there is no row).
std::string Run(sqlite3* db, const fs::path& path, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) FailOrReject(db, path, rc);
    rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) return "";
    if (rc != SQLITE_ROW) FailOrReject(db, path, rc);
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return text == nullptr ? "" : reinterpret_cast<const char*>(text);
}

void RunScript(sqlite3* db, const fs::path& path, const std::string& sql) {
    if (const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        const std::string reason = Reason(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail(path, reason);
    }
}

StoreFile::Connection Connect(const fs::path& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    StoreFile::Connection db(raw);
    if (raw == nullptr) Fail(path, "sem memória");
    if (rc != SQLITE_OK) Fail(path, Reason(raw));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing a connection folds and then deletes the log beside the file. Until the file is known to be
    // ours that log may belong to whatever sits here, and must reach the backup untouched.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly falls back to read-only; every later write would then fail mid-game.
    if (sqlite3_db_readonly(raw, "main") == 1) Fail(path, "o arquivo é somente leitura");

    if (std::string check = Run(raw, path, "PRAGMA quick_check(1)"); check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' '); // one log line
        throw NotAStore{"arquivo danificado: " + check};
    }
    const bool ours = Run(raw, path, "PRAGMA application_id") == std::to_string(kApplicationId);
    const bool empty = Run(raw, path, "SELECT count(*) FROM sqlite_master") == "0";
    if (!ours && !empty) throw NotAStore{"é um banco de dados de outro programa"};
    if (ours && Run(raw, path, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'") == "0")
        throw NotAStore{"falta a tabela de valores"};

    // With a write-ahead log a commit is one append to the log with write(): once it returns the data
    // sits in the kernel's page cache, which outlives a crash or kill of the game, so synchronous=NORMAL
    // (no fsync per commit) keeps every Set durable against that at a few microseconds a write. Only an
    // OS crash or power cut can drop the commits since the last checkpoint, and never corrupts the file;
    // Save() closes that gap with a synced checkpoint.
    if (Run(raw, path, "PRAGMA journal_mode = WAL") == "wal") {
        Run(raw, path, "PRAGMA synchronous = NORMAL");
    } else {
        // Some file systems cannot share the log's memory map; then each commit has to sync itself.
        Log::Warning("Estado salvo " + Quote(path) + " sem registro WAL; cada gravação será sincronizada");
        Run(raw, path, "PRAGMA synchronous = FULL");
    }

    if (!ours) {
        // The value column has no declared type, so SQLite keeps ints as ints and text as text, which is
        // how a read tells the two apart. Keys compare byte for byte: "Money" and "money" are two keys.
        const std::string ids = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        RunScript(raw, path,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;" +
                      ids + "COMMIT;");
    }
    // Ours now: folding the log in on close leaves a single file behind when the game quits.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
}

fs::path MoveAside(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const fs::path backup = FreeBackupPath(path, local);
    std::error_code ec;
    fs::rename(path, backup, ec);
    if (ec)
        Fail(path,
             "o arquivo não é um estado salvo e não pôde ser movido para " + Quote(backup) + ": " + ec.message());
    // A journal left behind would be replayed into the fresh store.
    for (const char* suffix : kJournalSuffixes) {
        const fs::path journal = Sibling(path, suffix);
        if (!Exists(journal)) continue;
        fs::rename(journal, Sibling(backup, suffix), ec);
        if (ec) Fail(path, "não foi possível mover " + Quote(journal) + ": " + ec.message());
    }
    fs::remove(Sibling(path, "-shm"), ec); // only an index of the log, rebuilt from it; holds no data
    return backup;
}

} // namespace

void StoreFile::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

StoreFile StoreFile::Open(const fs::path& path) {
    if (path.empty()) throw StoreError("Não foi possível abrir o estado salvo: caminho vazio");
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) Fail(path, "não foi possível criar a pasta " + Quote(path.parent_path()) + ": " + ec.message());
    // The journals are created beside the file, so even an existing store needs a writable folder; SQLite
    // itself would report a missing file here.
    if (::access(path.parent_path().c_str(), W_OK | X_OK) != 0)
        Fail(path,
             "sem permissão de escrita na pasta " + Quote(path.parent_path()) + " (" + std::strerror(errno) + ")");
    try {
        return StoreFile(Connect(path));
    } catch (const NotAStore& bad) {
        const fs::path backup = MoveAside(path);
        Log::Warning("Estado salvo inválido em " + Quote(path) + " (" + bad.reason + "); movido para " +
                     Quote(backup) + " e criado um novo");
    }
    try {
        return StoreFile(Connect(path));
    } catch (const NotAStore& bad) {
        Fail(path, "continua inválido depois de movido: " + bad.reason);
    }
}

fs::path FreeBackupPath(const fs::path& path, const std::tm& when) {
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
    const std::string base = path.native() + ".corrupt-" + stamp;
    const auto taken = [](const fs::path& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kJournalSuffixes)
            if (Exists(Sibling(candidate, suffix))) return true;
        return false;
    };
    for (int n = 0;; ++n) {
        fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (!taken(candidate)) return candidate;
    }
}

} // namespace wc
