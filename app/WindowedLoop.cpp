#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameLoop.h"
#include "app/ScriptPlayer.h"
#include "app/SessionRecorder.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/window/Window.h"

namespace wc {
namespace {
// A stall (a dragged window, a breakpoint) must not fling the bike: frames longer than this count as this.
constexpr double kLongestFrame = 0.1;
constexpr double kRecordedFrameTime = 1.0 / 60.0;
} // namespace

int RunWindowed(const AppOptions& o, std::unique_ptr<ScriptPlayer> player, std::uint32_t seed, const std::string& scene) {
    std::unique_ptr<Window> window;
    try {
        WindowOptions options{o.width, o.height, "Wheelie City", true};
        options.desktopInput = !player;
        window = Window::Open(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot open the game window: %s\n", e.what());
        return 3;
    }
    Runtime::SetRenderer([&] { window->Render(SceneManager::activeScene()); });
    if (player) {
        player->SetScreenshot([&](const std::string& file) {
            if (!window->SaveScreenshot(file)) throw ScriptError("cannot save the screenshot " + file);
        });
    }
    // A recorded session steps at a fixed frame time, so its replay runs the same frames.
    std::optional<SessionRecorder> recorder;
    if (!o.record.empty()) recorder.emplace(o.record, scene, seed, kRecordedFrameTime);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::uint64_t frames = 0;
    double realNow = 0;
    std::string notice;
    auto scriptNow = [&] { return player ? static_cast<double>(frames) * player->script().dt : realNow; };
    while (true) {
        Input::BeginFrame();
        if (!window->PollEvents()) break;
        const auto tick = Clock::now();
        const double measured = std::min(std::chrono::duration<double>(tick - last).count(), kLongestFrame);
        last = tick;
        const double dt = player ? player->script().dt : recorder ? kRecordedFrameTime : measured;
        if (player) player->BeforeFrame(scriptNow());
        if (recorder) recorder->Capture(realNow);
        Runtime::Frame(dt);
        Input::EndFrame();
        ++frames;
        realNow += dt;
        // The store keeps what the disk refused and tries again on the next write; the player is told.
        if (const std::string& problem = Store::Current().writeProblem(); problem != notice) {
            notice = problem;
            window->SetNotice(notice.empty() ? "" : "Não foi possível salvar o jogo: " + notice);
        }
        if (player) {
            player->AfterFrame(scriptNow());
            if (player->Finished(scriptNow())) break;
        }
    }
    Runtime::SetRenderer(nullptr);
    if (recorder && !recorder->Finish(realNow)) return 1;
    return 0;
}

} // namespace wc
