/*
 * Drives the active scene one frame at a time and keeps the list of running sequences. Everything
 * works on one shared RuntimeState: Start appends a task and runs its first step at once, Stop and
 * StopAllOf only mark tasks, and ResumeReady advances those whose wait is over, then sweeps out
 * the finished ones. Frame calls ResumeReady twice, before the late update and again after
 * drawing, so the order of its calls decides what a sequence sees when it wakes.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Behaviour.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceQueue.h"

namespace wc {
namespace {

struct Task {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    Coroutine root;
    // Stopping only marks: a sequence may stop itself while it runs, and its frame must outlive that.
    bool cancelled = false;
};

struct RuntimeState {
    std::vector<Task> tasks;
    std::uint64_t nextTaskId = 1;
    double accumulator = 0;
    std::function<void()> render;
};

RuntimeState& S() {
    static RuntimeState s;
    return s;
}

// A sequence that runs a nested one is held up by the deepest child, so both the wait to test and
// the coroutine to resume sit at the end of the child links.
Coroutine::Handle Innermost(Coroutine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// An EndOfFrame wait ends only in the end-of-frame pass and the timed, next-frame and conditional
// kinds only in the other; kind None ends in either.
bool WaitIsOver(const Wait& w, bool endOfFrame) {
    if (w.kind == WaitKind::None) return true;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    if (w.kind == WaitKind::EndOfFrame) return false;
    // A wait with sinceFrame 10 cannot end before frame 11, even for zero seconds or a condition
    // that already holds.
    if (Time::frameCount() <= w.sinceFrame) return false;
    switch (w.kind) {
    case WaitKind::NextFrame: return true;
    // Time is a sum of many frame deltas, so a total that rounding leaves a hair under `until`
    // still counts as reached.
    case WaitKind::GameSeconds: return Time::time() >= w.until - 1e-9;
    case WaitKind::RealSeconds: return Time::unscaledTime() >= w.until - 1e-9;
    case WaitKind::Until: return w.condition();
    default: return false;
    }
}

void RethrowIfFailed(Task& task) {
    if (task.root.done() && task.root.handle() && task.root.handle().promise().error)
        std::rethrow_exception(task.root.handle().promise().error);
}

void RemoveFinished() {
    std::erase_if(S().tasks, [](const Task& t) { return t.cancelled || t.root.done() || !t.owner; });
}

} // namespace

CoroutineHandle Runtime::Start(Behaviour& owner, Coroutine sequence) {
    if (sequence.done()) return {};
    const std::uint64_t id = S().nextTaskId++;
    // Taken now because `sequence` is moved into the list before its first step runs.
    Coroutine::Handle h = sequence.handle();
    // Listed before its first step runs, so that the step can stop it (or its owner's other sequences).
    S().tasks.push_back(Task{id, Ref<Behaviour>(&owner), std::move(sequence)});
    Coroutine::Resume(h);
    // The step may start further sequences and reallocate the list, so the task is looked up by
    // id.
    auto it = std::find_if(S().tasks.begin(), S().tasks.end(), [&](const Task& t) { return t.id == id; });
    if (it == S().tasks.end()) return {};
    if (it->root.done() || it->cancelled) {
        // Moved out before the erase, so a sequence that fails in its first step leaves no entry
        // behind while its stored exception is still there to rethrow.
        Task finished = std::move(*it);
        S().tasks.erase(it);
        RethrowIfFailed(finished);
        return {};
    }
    return CoroutineHandle{id};
}

void Runtime::Stop(CoroutineHandle handle) {
    for (Task& t : S().tasks)
        if (t.id == handle.id) t.cancelled = true;
}

void Runtime::StopAllOf(const Behaviour& owner) {
    for (Task& t : S().tasks)
        if (t.owner.get() == &owner) t.cancelled = true;
}

std::size_t Runtime::runningSequences() {
    return static_cast<std::size_t>(std::count_if(S().tasks.begin(), S().tasks.end(),
        [](const Task& t) { return !t.cancelled && !t.root.done() && t.owner; }));
}

void Runtime::ResumeReady(bool endOfFrame) {
    // Sequences started while resuming wait for the next pass; ids are increasing, so a bound does it.
    const std::uint64_t lastId = S().nextTaskId;
    for (std::size_t i = 0; i < S().tasks.size(); ++i) {
        Task* task = &S().tasks[i];
        if (task->id >= lastId || task->cancelled || task->root.done() || !task->owner) continue;
        Coroutine::Handle inner = Innermost(task->root.handle());
        if (!WaitIsOver(inner.promise().wait, endOfFrame)) continue;
        // Cleared before resuming, because the resumed code may store its next wait in this same
        // place.
        inner.promise().wait = Wait{};
        std::uint64_t id = task->id;
        Coroutine::Resume(inner);
        // Resuming may start or stop other sequences: find this one again.
        auto it = std::find_if(S().tasks.begin(), S().tasks.end(), [&](const Task& t) { return t.id == id; });
        if (it != S().tasks.end()) {
            i = static_cast<std::size_t>(it - S().tasks.begin());
            RethrowIfFailed(*it);
        }
    }
    RemoveFinished();
}

void Runtime::SetRenderer(std::function<void()> render) { S().render = std::move(render); }

// The tasks go first, while the scene objects they may refer to still exist. nextTaskId keeps
// counting, so a handle from before the reset cannot match a later sequence.
void Runtime::Reset() {
    S().tasks.clear();
    S().accumulator = 0;
    SceneManager::UnloadAll();
    ServiceQueue::Reset();
    Time::state() = Time::State{};
}

void Runtime::Frame(double unscaledDt) {
    Time::State& t = Time::state();
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(unscaledDt);
    t.deltaTime = static_cast<float>(unscaledDt * t.timeScale);
    t.time += unscaledDt * t.timeScale;
    t.unscaledTime += unscaledDt;
    DeviceClock::Advance(unscaledDt);
    // The device services' answers (adverts, review, checks) come in before anything of the frame runs.
    ServiceQueue::RunDue(t.unscaledTime);

    Scene* scene = SceneManager::activeScene();
    if (scene) {
        scene->RunPendingStarts();
        S().accumulator += unscaledDt * t.timeScale;
        const double step = Time::fixedDeltaTime();
        int steps = 0;
        // With a step of 0.02, a frame of 0.05 scaled seconds runs two steps and carries 0.01 over
        // to the next frame.
        while (S().accumulator >= step - 1e-9 && steps < kMaxFixedStepsPerFrame) {
            t.inFixedStep = true;
            scene->RunPendingStarts();
            scene->FixedUpdate(static_cast<float>(step));
            t.inFixedStep = false;
            S().accumulator -= step;
            ++steps;
        }
        // With the same step, a frame of one second runs five steps and cuts the remaining 0.9 to
        // 0.02, a single step.
        if (steps == kMaxFixedStepsPerFrame) S().accumulator = std::min(S().accumulator, step);
        scene->RunPendingStarts();
        scene->Update();
    }
    ResumeReady(false);
    // A resumed sequence may have changed the active scene, so the pointer is read again.
    if (scene = SceneManager::activeScene(); scene) scene->LateUpdate();
    if (S().render) S().render();
    ResumeReady(true);
    SceneManager::AdvanceLoading();
    // Memory is freed last, so pointers to objects destroyed earlier in the frame stay valid
    // through its passes.
    if (scene = SceneManager::activeScene(); scene) scene->ReleaseDestroyed();
}

} // namespace wc
