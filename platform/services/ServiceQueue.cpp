/*
 * Keeps a table of tickets, each with a due time and, once a worker delivers it, a function to
 * run. Expect adds an entry, Answer fills it in from another thread, and RunDue removes the due
 * entries and calls their functions. One mutex guards the table, and the condition variable wakes
 * RunDue when an answer or a Reset arrives.
 */
#include "platform/services/ServiceQueue.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/Time.h"

namespace wc {
namespace {

struct Entry {
    double due = 0;
    bool answered = false;
    std::function<void()> run;
};

struct QueueState {
    std::mutex mutex;
    std::condition_variable answered;
    std::map<ServiceQueue::Ticket, Entry> entries;  // ticket order is asking order
    ServiceQueue::Ticket next = 1;
};

QueueState& Q() {
    static QueueState q;
    return q;
}

} // namespace

ServiceQueue::Ticket ServiceQueue::Expect(double delaySeconds) {
    std::lock_guard lock(Q().mutex);
    const Ticket t = Q().next++;
    // A negative delay counts as zero, so the answer is due at once.
    Q().entries[t] = Entry{Time::unscaledTime() + std::max(0.0, delaySeconds), false, {}};
    return t;
}

void ServiceQueue::Answer(Ticket ticket, std::function<void()> run) {
    {
        std::lock_guard lock(Q().mutex);
        auto it = Q().entries.find(ticket);
        if (it == Q().entries.end()) return;
        it->second.answered = true;
        it->second.run = std::move(run);
    }
    Q().answered.notify_all();
}

void ServiceQueue::RunDue(double now) {
    std::vector<std::pair<double, std::function<void()>>> ready;
    {
        std::unique_lock lock(Q().mutex);
        for (auto it = Q().entries.begin(); it != Q().entries.end();) {
            // The small tolerance keeps rounding in the time sums from pushing an answer to the
            // next frame.
            if (it->second.due > now + 1e-9) {
                ++it;
                continue;
            }
            const Ticket t = it->first;
            // Waiting releases the mutex so that Answer can get in. Every due ticket must be
            // answered or reset, or the frame loop stays here.
            Q().answered.wait(lock, [t] {
                auto found = Q().entries.find(t);
                return found == Q().entries.end() || found->second.answered;
            });
            // Looked up again because a Reset during the wait invalidates the iterator.
            it = Q().entries.find(t);
            if (it == Q().entries.end()) break;  // reset while waiting
            ready.emplace_back(it->second.due, std::move(it->second.run));
            it = Q().entries.erase(it);
        }
    }
    // With dues of 5.5 and 5.3, the second runs first; equal dues keep asking order. The mutex is
    // free by now, so an answer may itself call Expect.
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [due, run] : ready)
        if (run) run();
}

void ServiceQueue::Reset() {
    {
        std::lock_guard lock(Q().mutex);
        // The ticket counter is not rewound, so a late answer cannot match a newer question.
        Q().entries.clear();
    }
    Q().answered.notify_all();
}

std::size_t ServiceQueue::pending() {
    std::lock_guard lock(Q().mutex);
    return Q().entries.size();
}

} // namespace wc
