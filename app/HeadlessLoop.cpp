#include "app/GameLoop.h"
#include "app/ScriptPlayer.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace wc {

void RunHeadless(ScriptPlayer& player) {
    const double dt = player.script().dt;
    std::uint64_t frames = 0;
    // The script clock counts frames, so a run never drifts with rounding of repeated additions.
    auto now = [&] { return static_cast<double>(frames) * dt; };
    while (!player.Finished(now())) {
        Input::BeginFrame();
        player.BeforeFrame(now());
        Runtime::Frame(dt);
        Input::EndFrame();
        ++frames;
        player.AfterFrame(now());
    }
}

} // namespace wc
