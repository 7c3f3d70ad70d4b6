#pragma once
// Plays a script in this process, headless, against a fresh saved state, and returns the trace lines.
// Scenario tests drive the game exactly as `wheelie-city --headless --script` does.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/store/Store.h"

namespace wc::test {

class ScriptRun {
public:
    // `storeValues` are written into the fresh store before the scene loads ({"Money": 100}).
    explicit ScriptRun(const Json& script, const Json& storeValues = Json::object());
    ~ScriptRun();

    const std::vector<Json>& trace() const { return trace_; }
    // The values of one traced name, in sample order.
    std::vector<Json> Series(const std::string& name) const;
    Store& store() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    std::vector<Json> trace_;
};

} // namespace wc::test
