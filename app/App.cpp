/*
 * Plays one session from parsed options to exit status. The script is read first because it can
 * decide the data folder, the random seed, the clock and the scene, and all of these are settled
 * before the scene loads. Play then runs headless or in a window, after which the runtime is reset
 * and the store saved. A bad script or an error during play gives status 1; a setup problem, or
 * values left unsaved after otherwise good play, gives 2.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameLoop.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/TemporaryFolder.h"
#include "platform/core/DataFile.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

std::string SceneList() {
    std::string names;
    for (const std::string& n : SceneManager::Names())
        if (n != "Templates") names += (names.empty() ? "" : ", ") + n;
    return names;
}

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

int RunGame(const AppOptions& o) {
    std::optional<Script> script;
    try {
        if (!o.script.empty()) script = LoadScript(o.script);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // A script or a replay plays on a store of its own unless told otherwise: a replayed session would
    // otherwise pay its wheelies into the player's save a second time.
    std::optional<TemporaryFolder> scratch;
    // Declared after the folder because locals are destroyed in reverse order: the store goes
    // first, then the folder that holds its state.db.
    std::unique_ptr<Store> store;
    try {
        std::filesystem::path dataDir = o.dataDir;
        if (dataDir.empty() && script) {
            scratch.emplace("wheelie-city-script");
            dataDir = scratch->path();
            std::fprintf(stderr, "playing on a fresh temporary saved state in %s (give --data-dir DIR to play on a kept one)\n",
                         dataDir.c_str());
        }
        store = Store::Open((dataDir.empty() ? DefaultDataDir() : dataDir) / "state.db");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    Store::SetCurrent(store.get());

    // A script replays the same draws and the same clock; free play gets fresh ones.
    const std::uint32_t seed = o.seed ? *o.seed : script ? script->seed : ClockSeed();
    // An explicit --seed wins over the script's even when it is 0, since the optional is tested
    // and not its value.
    Random::Seed(seed);
    if (script && script->clock) DeviceClock::Fix(*script->clock);

    const std::string scene = !o.scene.empty() ? o.scene : script ? script->scene : "MainMenu";
    if (!SceneManager::Exists(scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"; the scenes are %s\n", scene.c_str(), SceneList().c_str());
        return 2;
    }

    std::ofstream traceFile;
    if (!o.trace.empty()) {
        // Truncates an earlier trace, so it comes after the scene check: a mistyped scene name
        // leaves the old file as it was.
        traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "cannot write the trace to %s\n", o.trace.c_str());
            return 2;
        }
    }

    int status = 0;
    try {
        if (o.headless) Log::SetConsoleLevel(LogLevel::Warning);
        SceneManager::LoadScene(scene);
        if (o.headless) {
            // Dereferenced without a test: ParseCommandLine refuses --headless without a script.
            // The move empties the script, which is why seed and scene were copied out before.
            ScriptPlayer player(std::move(*script), o.trace.empty() ? nullptr : &traceFile, nullptr);
            RunHeadless(player);
        } else {
            auto player = script ? std::make_unique<ScriptPlayer>(std::move(*script),
                                                                  o.trace.empty() ? nullptr : &traceFile, nullptr)
                                 : nullptr;
            status = RunWindowed(o, std::move(player), seed, scene);
        }
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        status = 1;
    }
    // Comes before the save, while the store is still current, so a value written during teardown
    // would still be saved.
    Runtime::Reset();
    try {
        store->Save();
    } catch (const StoreError& e) {
        // What the file already holds is kept either way; only values still in memory are lost now.
        std::fprintf(stderr, "%s\n", e.what());
        if (store->unsavedCount() > 0) {
            std::fprintf(stderr, "%zu value(s) could not be saved\n", store->unsavedCount());
            // An earlier failure keeps its own status, so a 1 from play is not replaced by 2.
            if (status == 0) status = 2;
        }
    }
    Store::SetCurrent(nullptr);
    return status;
}

} // namespace wc
