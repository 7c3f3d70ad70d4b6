#pragma once

#include <ctime>
#include <filesystem>
#include <memory>

struct sqlite3;

namespace wc {

// The SQLite connection behind a Store. Opening is where the care goes: only a file that really is our
// store is used; anything else is moved aside whole (with its journal) so no byte of it is lost, and
// errors that say nothing about the file's contents (permissions, locks, a missing disk) are thrown
// rather than treated as damage, so a good save is never moved aside because of them.
// Internal to platform/store: the game sees only Store.
class StoreFile {
public:
    static StoreFile Open(const std::filesystem::path& path);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, Closer>;

    sqlite3* handle() const { return db_.get(); }

private:
    explicit StoreFile(Connection db) : db_(std::move(db)) {}

    Connection db_;
};

// The first of "<path>.corrupt-YYYYMMDD-HHMMSS", "...-1", "...-2".. that names nothing on disk yet.
std::filesystem::path FreeBackupPath(const std::filesystem::path& path, const std::tm& when);

} // namespace wc
