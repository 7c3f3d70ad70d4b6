#pragma once
// Timed sequences as C++20 coroutines. A sequence belongs to a behaviour (Behaviour::StartCoroutine),
// its first step runs inside the starting call, and it ends when its object is destroyed or deactivated.
//
//   Coroutine Gate::Open() {
//       co_await WaitForSeconds(0.5f);
//       co_await WaitUntil([this] { return !blocked; });
//       co_await Slide();              // another sequence, run to its end as part of this one
//   }
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// The browser build's library still keeps coroutines in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wc::co {
using std::coroutine_handle;
using std::suspend_always;
} // namespace wc::co
#else
#include <experimental/coroutine>
namespace wc::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace wc::co
#endif

namespace wc {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;               // game or real time at which the wait is over
    std::uint64_t sinceFrame = 0;   // a wait never ends in the frame it began
    std::function<bool()> condition;
};

class Coroutine {
public:
    struct promise_type {
        Wait wait;
        co::coroutine_handle<promise_type> child;
        co::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // An ended sequence stops; Resume() carries on with the one that awaited it.
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool done() const { return !handle_ || handle_.done(); }
    // Resumes a waiting sequence; when it ends, the sequence that awaited it goes on, and so on outwards.
    // (Handing over by returned handles would need tail calls, which not every phone's browser has.)
    static void Resume(Handle h);
    Handle handle() const { return handle_; }

    // Awaiting a sequence runs it inside the awaiting one, its first step at once.
    auto operator co_await() && {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            // False when the child ends in its first step: the awaiting sequence goes straight on.
            bool await_suspend(Handle parent) noexcept {
                child.promise().parent = parent;
                parent.promise().child = child;
                parent.promise().wait = Wait{};
                child.resume();
                return !child.done();
            }
            void await_resume() {
                if (!child) return;
                if (auto p = child.promise().parent) p.promise().child = {};
                if (child.promise().error) std::rethrow_exception(child.promise().error);
            }
        };
        return Awaiter{handle_};
    }

private:
    Handle handle_;
};

// Awaitables. Each records what the innermost sequence waits on; the scheduler resumes it.
struct WaitAwaitable {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaitable WaitForSeconds(double gameSeconds);
WaitAwaitable WaitForSecondsRealtime(double realSeconds);
WaitAwaitable NextFrame();
WaitAwaitable WaitForEndOfFrame();
WaitAwaitable WaitUntil(std::function<bool()> condition);
WaitAwaitable WaitWhile(std::function<bool()> condition);

struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

} // namespace wc
