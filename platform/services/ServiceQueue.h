#pragma once
// Hands the answers of the device services (an advert loaded, a review flow finished, a dependency
// check done) from their worker thread to the frame loop. Each answer is due at a moment of real time
// fixed when the question was asked; once a frame the loop runs every answer that is due, waiting for
// a worker that is late with one. A headless run therefore gets each answer in the same frame on every
// run, and nothing a worker does touches a scene object.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace wc {

class ServiceQueue {
public:
    using Ticket = std::uint64_t;

    // Frame loop: an answer will come, due `delaySeconds` of real time from now.
    static Ticket Expect(double delaySeconds);
    // Any thread: the answer to `ticket`, run later on the frame loop. Dropped after a Reset.
    static void Answer(Ticket ticket, std::function<void()> run);
    // Frame loop, once a frame: runs the answers due by `now` (real time), earliest first.
    static void RunDue(double now);
    // Forgets every question and answer (between tests, at exit).
    static void Reset();
    // Questions not yet answered and run.
    static std::size_t pending();
};

} // namespace wc
