#pragma once
// The frame loop: physics steps from an accumulator, updates, sequences, late updates, drawing and the
// end of the frame, all on one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"

namespace wc {

class Behaviour;
class Scene;

class Runtime {
public:
    // Beyond this many physics steps in one frame the backlog is dropped, so a stall never snowballs.
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // Runs one frame of `unscaledDt` seconds in the active scene.
    static void Frame(double unscaledDt);
    // Drawing happens between the late update and the end-of-frame sequences.
    static void SetRenderer(std::function<void()> render);
    // Back to time zero with no scene: used between tests and at exit.
    static void Reset();

    static CoroutineHandle Start(Behaviour& owner, Coroutine sequence);
    static void Stop(CoroutineHandle handle);
    static void StopAllOf(const Behaviour& owner);
    static std::size_t runningSequences();

private:
    static void ResumeReady(bool endOfFrame);
};

} // namespace wc
