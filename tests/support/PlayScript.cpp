/*
 * The constructor does the whole run: it fills a new store, resets the process-wide state, loads
 * the scene, plays the script to its end and parses the trace, one JSON value per line. The store
 * stays current until the destructor, so a test can still inspect it. Since that current store is
 * shared, runs should not overlap.
 */
#include "support/PlayScript.h"

#include <unistd.h>

#include <sstream>

#include "app/GameLoop.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

namespace wc::test {

ScriptRun::ScriptRun(const Json& scriptJson, const Json& storeValues) {
    // Together with the process id this keeps apart the directories of runs in one process and in
    // parallel ones.
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("wc-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    store_ = Store::Open(dir_ / "state.db");
    Store::SetCurrent(store_.get());
    for (auto it = storeValues.begin(); it != storeValues.end(); ++it) {
        if (it.value().is_number_integer()) store_->SetInt(it.key(), it.value().get<int>());
        else store_->SetString(it.key(), it.value().get<std::string>());
    }
    Script script = ParseScript(scriptJson, "test script");
    Runtime::Reset();
    Input::Reset();  // a fresh run starts with no finger or key down, as a fresh process does
    Random::Seed(script.seed);
    // An earlier run in this process may have left the clock fixed.
    if (script.clock) DeviceClock::Fix(*script.clock);
    else DeviceClock::Unfix();
    SceneManager::LoadScene(script.scene);
    std::stringstream out;
    ScriptPlayer player(std::move(script), &out, nullptr);
    RunHeadless(player);
    Runtime::Reset();
    std::string line;
    while (std::getline(out, line)) trace_.push_back(Json::parse(line));
}

ScriptRun::~ScriptRun() {
    // Cleared first, so that the current store never points at a destroyed one.
    Store::SetCurrent(nullptr);
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<Json> ScriptRun::Series(const std::string& name) const {
    std::vector<Json> values;
    // Samples without the name are skipped, so an index here may not match one in the trace.
    for (const Json& sample : trace_)
        if (sample["values"].contains(name)) values.push_back(sample["values"][name]);
    return values;
}

} // namespace wc::test
