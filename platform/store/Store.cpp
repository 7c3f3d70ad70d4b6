#include "platform/store/Store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/StoreFile.h"

namespace wc {

namespace fs = std::filesystem;

namespace {

Store* current = nullptr;

struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Resets a kept-open statement however its use ends: a statement left mid-step would hold a read
// transaction open and stall every checkpoint after it.
class Use {
public:
    explicit Use(const Statement& stmt) : stmt_(stmt.get()) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    const char* data = text.data() == nullptr ? "" : text.data();
    sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

// A value the file has not taken yet: an int, a text, or the deletion of the key.
struct Store::Kept {
    enum class Kind { Int, Text, Deleted } kind = Kind::Deleted;
    int number = 0;
    std::string text;
};

struct Store::Impl {
    explicit Impl(StoreFile opened) : file(std::move(opened)) {}

    StoreFile file;
    Statement get;
    Statement set;
    Statement remove;
    Statement begin;
    Statement commit;
    Statement rollback;
    std::map<std::string, Kept, std::less<>> kept;
    std::string problem;

    sqlite3* db() const { return file.handle(); }

    Statement Prepare(const fs::path& path, const char* sql) const {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
            throw StoreError("Não foi possível abrir o estado salvo \"" + path.string() +
                             "\": " + sqlite3_errmsg(db()));
        return Statement(raw);
    }

    [[noreturn]] void Fail(const fs::path& path, const char* action, std::string_view key) const {
        throw StoreError(std::string("Falha ao ") + action + " " + Quote(key) + " no estado salvo \"" +
                         path.string() + "\": " + sqlite3_errmsg(db()));
    }

    // Steps the lookup of `key`; true with the row current when the key exists.
    bool Find(const Use& use, const fs::path& path, std::string_view key) const {
        BindText(*use, 1, key);
        const int rc = sqlite3_step(*use);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail(path, "ler", key);
        return false;
    }

    // Steps a write; the error text when the file refused it.
    std::string Write(const Statement& stmt, const fs::path& path, std::string_view key) const {
        if (sqlite3_step(stmt.get()) == SQLITE_DONE) return {};
        const std::string what = key.empty() ? "" : " " + Quote(key);
        return "Falha ao gravar" + what + " no estado salvo \"" + path.string() + "\": " + sqlite3_errmsg(db());
    }

    std::string WriteOne(const fs::path& path, const std::string& key, const Kept& value) const {
        const Statement& stmt = value.kind == Kept::Kind::Deleted ? remove : set;
        const Use use(stmt);
        BindText(*use, 1, key);
        if (value.kind == Kept::Kind::Int) sqlite3_bind_int(*use, 2, value.number);
        if (value.kind == Kept::Kind::Text) BindText(*use, 2, value.text);
        return Write(stmt, path, key);
    }
};

std::unique_ptr<Store> Store::Open(const fs::path& path) {
    fs::path absolute = path.empty() ? path : fs::absolute(path);
    auto impl = std::make_unique<Impl>(StoreFile::Open(absolute));
    impl->get = impl->Prepare(absolute, "SELECT value FROM kv WHERE key = ?1");
    impl->set = impl->Prepare(absolute,
                              "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    impl->remove = impl->Prepare(absolute, "DELETE FROM kv WHERE key = ?1");
    impl->begin = impl->Prepare(absolute, "BEGIN IMMEDIATE");
    impl->commit = impl->Prepare(absolute, "COMMIT");
    impl->rollback = impl->Prepare(absolute, "ROLLBACK");
    return std::make_unique<Store>(Key{}, std::move(absolute), std::move(impl));
}

Store::Store(Key, fs::path path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}

Store::~Store() {
    if (current == this) current = nullptr;
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    if (const Kept* k = FindKept(key)) return k->kind == Kept::Kind::Int ? k->number : defaultValue;
    const Use use(impl_->get);
    if (!impl_->Find(use, path_, key) || sqlite3_column_type(*use, 0) != SQLITE_INTEGER) return defaultValue;
    // Only SetInt writes ints, but a file edited by hand may hold a wider one; it is not a value we wrote.
    const sqlite3_int64 value = sqlite3_column_int64(*use, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Kept* k = FindKept(key)) return k->kind == Kept::Kind::Text ? k->text : std::string(defaultValue);
    const Use use(impl_->get);
    if (!impl_->Find(use, path_, key) || sqlite3_column_type(*use, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(*use, 0)));
}

void Store::SetInt(std::string_view key, int value) { Keep(key, Kept{Kept::Kind::Int, value, {}}); }

void Store::SetString(std::string_view key, std::string_view value) {
    Keep(key, Kept{Kept::Kind::Text, 0, std::string(value)});
}

bool Store::HasKey(std::string_view key) const {
    if (const Kept* k = FindKept(key)) return k->kind != Kept::Kind::Deleted;
    const Use use(impl_->get);
    return impl_->Find(use, path_, key);
}

void Store::DeleteKey(std::string_view key) { Keep(key, Kept{}); }

const Store::Kept* Store::FindKept(std::string_view key) const {
    auto it = impl_->kept.find(key);
    return it == impl_->kept.end() ? nullptr : &it->second;
}

void Store::Keep(std::string_view key, Kept value) {
    impl_->kept.insert_or_assign(std::string(key), std::move(value));
    WriteKept();
}

void Store::WriteKept() {
    Impl& d = *impl_;
    std::string error;
    if (d.kept.size() == 1) {
        // The usual case: one value, one commit.
        error = d.WriteOne(path_, d.kept.begin()->first, d.kept.begin()->second);
    } else {
        // Values kept across a failure go in together, so the file never holds half of a later state.
        error = d.Write(d.begin, path_, "");
        for (auto it = d.kept.begin(); error.empty() && it != d.kept.end(); ++it)
            error = d.WriteOne(path_, it->first, it->second);
        if (error.empty()) error = d.Write(d.commit, path_, "");
        if (!error.empty() && !sqlite3_get_autocommit(d.db())) sqlite3_step(d.rollback.get());
        sqlite3_reset(d.begin.get());
        sqlite3_reset(d.commit.get());
        sqlite3_reset(d.rollback.get());
    }
    if (error.empty()) {
        d.kept.clear();
        if (!d.problem.empty()) Log::Info("Estado salvo \"" + path_.string() + "\" gravado de novo");
        d.problem.clear();
        return;
    }
    // One line per run of failures: a full disk would otherwise log every payout.
    if (d.problem.empty())
        Log::Error(error + " (o valor fica guardado na memória e será gravado na próxima vez)");
    d.problem = std::move(error);
}

const std::string& Store::writeProblem() const { return impl_->problem; }

std::size_t Store::unsavedCount() const { return impl_->kept.size(); }

void Store::Save() {
    if (!impl_->kept.empty()) WriteKept();
    if (!impl_->kept.empty()) throw StoreError(impl_->problem);
    // TRUNCATE waits for the log to be copied into the main file and synced, then empties the log, so
    // the main file alone holds everything.
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError("Falha ao salvar o estado \"" + path_.string() + "\": " + sqlite3_errmsg(impl_->db()));
    // The file's own name is durable only once its folder is synced (a fresh store, a damaged one moved aside).
    const int dir = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        const int error = errno;
        if (dir >= 0) ::close(dir);
        throw StoreError("Falha ao salvar o estado \"" + path_.string() + "\": " + std::strerror(error));
    }
    ::close(dir);
}

const fs::path& Store::path() const { return path_; }

Store& Store::Current() {
    if (current == nullptr)
        throw std::logic_error("Store::Current() chamado antes de o app definir o estado salvo");
    return *current;
}

void Store::SetCurrent(Store* store) { current = store; }

fs::path DefaultDataDir() {
    constexpr const char* kFolder = "wheelie-city";
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would follow the working folder around.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolder;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / kFolder;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return fs::path(found->pw_dir) / ".local" / "share" / kFolder;
    throw StoreError(
        "Não foi possível achar a pasta de dados: XDG_DATA_HOME e HOME não definidos e "
        "usuário sem pasta pessoal");
}

} // namespace wc
