#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/StoreError.h"

namespace wc {

// Everything the game remembers between runs: a persistent map from case-sensitive keys to a 32-bit
// int or a string. Each key holds one value; writing one type replaces the other, and reading a key as
// the other type yields the default, as a key never written does.
//
// Every Set is on disk (in the kernel's hands) before it returns, so a kill of the game straight after a
// wheelie pays out never loses the "Money" written. Save() additionally forces everything onto the
// device, which is what protects against power loss.
//
// A write the file refuses (a full disk, a failing device) does not stop the game: the value is kept in
// memory, reads see it, writeProblem() says what went wrong (logged once per run of failures), and
// every later write tries the kept values again, all together or none. What the file held before is
// never touched by a failed write.
//
// One thread only: the frame loop owns the store.
class Store {
    struct Impl;

public:
    // Opens (creating if needed, parent folders included) the store at `path`. A file that is not a valid
    // store is moved aside to "<path>.corrupt-YYYYMMDD-HHMMSS" (with -1, -2.. if taken), a warning names
    // both paths, and a fresh store is created. Throws StoreError naming the path and the reason when the
    // store cannot be opened at all (folder not writable, file read-only, locked by another program...).
    static std::unique_ptr<Store> Open(const std::filesystem::path& path);

    // Only Open() can make the key, so a Store always stands on an opened, checked file.
    class Key {
        friend class Store;
        explicit Key() = default;
    };
    Store(Key, std::filesystem::path path, std::unique_ptr<Impl> impl);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Makes everything durable on the device now: kept values are written, the journal is folded into the
    // main file and synced. Throws StoreError when that fails (unsavedCount() tells whether values are
    // still only in memory).
    void Save();

    // Why the last write did not reach the file; empty while every write has.
    const std::string& writeProblem() const;
    // How many written values are only in memory, waiting for the file to take them.
    std::size_t unsavedCount() const;

    // Absolute path of the store's file.
    const std::filesystem::path& path() const;

    // The store of the running game, set by the app at start-up. Current() throws std::logic_error when
    // none is set; a store that is destroyed while current stops being current.
    static Store& Current();
    static void SetCurrent(Store* store); // not owning

private:
    struct Kept;
    void Keep(std::string_view key, Kept value);
    const Kept* FindKept(std::string_view key) const;
    void WriteKept();

    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
};

// Where the game keeps its data: $XDG_DATA_HOME/wheelie-city, else ~/.local/share/wheelie-city.
// Throws StoreError when neither the variable nor a home folder can be found.
std::filesystem::path DefaultDataDir();

} // namespace wc
