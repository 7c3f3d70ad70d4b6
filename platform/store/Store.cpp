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
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/store/StoreDurability.h"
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

struct Store::Impl {
    explicit Impl(StoreFile opened) : file(std::move(opened)) {}
    StoreFile file;
    Statement get;
    Statement set;
    Statement remove;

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

    void Write(const Use& use, const fs::path& path, std::string_view key) const {
        if (sqlite3_step(*use) != SQLITE_DONE) Fail(path, "gravar", key);
        AfterStoreWrite();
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
    return std::make_unique<Store>(Key{}, std::move(absolute), std::move(impl));
}

Store::Store(Key, fs::path path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}

Store::~Store() {
    if (current == this) current = nullptr;
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const Use use(impl_->get);
    if (!impl_->Find(use, path_, key) || sqlite3_column_type(*use, 0) != SQLITE_INTEGER) return defaultValue;
    // Only SetInt writes ints, but a file edited by hand may hold a wider one; it is not a value we wrote.
    const sqlite3_int64 value = sqlite3_column_int64(*use, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const Use use(impl_->get);
    if (!impl_->Find(use, path_, key) || sqlite3_column_type(*use, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(*use, 0)));
}

void Store::SetInt(std::string_view key, int value) {
    const Use use(impl_->set);
    BindText(*use, 1, key);
    sqlite3_bind_int(*use, 2, value);
    impl_->Write(use, path_, key);
}

void Store::SetString(std::string_view key, std::string_view value) {
    const Use use(impl_->set);
    BindText(*use, 1, key);
    BindText(*use, 2, value);
    impl_->Write(use, path_, key);
}

bool Store::HasKey(std::string_view key) const {
    const Use use(impl_->get);
    return impl_->Find(use, path_, key);
}

void Store::DeleteKey(std::string_view key) {
    const Use use(impl_->remove);
    BindText(*use, 1, key);
    impl_->Write(use, path_, key);
}

void Store::Save() {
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
