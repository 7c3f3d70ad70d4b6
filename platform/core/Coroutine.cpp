/*
 * Owns and resumes sequence frames and builds the waits they suspend on. The wait functions only
 * fill in a Wait; awaiting one stores it in the promise of the suspending sequence, to be read
 * from there.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Time.h"

namespace wc {

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

void Coroutine::Resume(Handle h) {
    h.resume();
    // An ended frame stays readable until destroyed, so its parent can still be fetched. If B was
    // awaiting C and A was awaiting B, and both C and B end here, one call carries on into A.
    while (h.done() && h.promise().parent) {
        h = h.promise().parent;
        h.resume();
    }
}

void WaitAwaitable::await_suspend(Coroutine::Handle h) {
    // Taken at the await, not when the wait was built.
    wait.sinceFrame = Time::frameCount();
    h.promise().wait = std::move(wait);
}

WaitAwaitable WaitForSeconds(double gameSeconds) {
    return {Wait{WaitKind::GameSeconds, Time::time() + gameSeconds, 0, {}}};
}

WaitAwaitable WaitForSecondsRealtime(double realSeconds) {
    return {Wait{WaitKind::RealSeconds, Time::unscaledTime() + realSeconds, 0, {}}};
}

WaitAwaitable NextFrame() { return {Wait{WaitKind::NextFrame, 0, 0, {}}}; }

WaitAwaitable WaitForEndOfFrame() { return {Wait{WaitKind::EndOfFrame, 0, 0, {}}}; }

WaitAwaitable WaitUntil(std::function<bool()> condition) {
    return {Wait{WaitKind::Until, 0, 0, std::move(condition)}};
}

WaitAwaitable WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace wc
