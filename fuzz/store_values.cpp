// Any bytes as a script's writes to the saved state ({"key": value, ...} as "set": "store.key"): a
// value the store cannot hold is refused with NameError, and every value it takes reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/NamePath.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/store/Store.h"

namespace {

wc::Store& TheStore() {
    static std::unique_ptr<wc::Store> store = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "wc-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        auto s = wc::Store::Open(std::filesystem::path(pattern) / "state.db");
        wc::Store::SetCurrent(s.get());
        return s;
    }();
    return *store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wc::Store& store = TheStore();
    wc::Json writes;
    try {
        writes = wc::ParseJsonText(text, "fuzz.json");
    } catch (const wc::DataError&) {
        return 0;
    }
    if (!writes.is_object()) return 0;
    for (auto it = writes.begin(); it != writes.end(); ++it) {
        const std::string name = "store." + it.key();
        try {
            wc::WriteName(name, it.value());
        } catch (const wc::NameError&) {
            continue;
        }
        const wc::Json back = wc::ReadName(name);
        if (back != it.value()) {
            std::fprintf(stderr, "%s: wrote %s, read back %s\n", name.c_str(), it.value().dump().c_str(), back.dump().c_str());
            std::abort();
        }
        store.DeleteKey(it.key());
    }
    return 0;
}
