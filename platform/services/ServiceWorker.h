#pragma once
// The one background thread of the device services: what a phone's SDK does off the main thread
// (fetching an advert, asking the store for a review flow, checking dependencies) runs here, and its
// answer goes back to the frame loop through the ServiceQueue.
#include <functional>

namespace wc {

class ServiceWorker {
public:
    // Runs `job` on the worker thread, after the jobs posted before it.
    static void Post(std::function<void()> job);
};

} // namespace wc
