// The browser's worker for the device services: the page has one thread, so a job runs on it as soon as
// the frame that posted it has handed back to the browser, in the order posted; its answer still goes
// back to the frame loop through the ServiceQueue.
#include "platform/services/ServiceWorker.h"

#include <emscripten.h>

#include <memory>

namespace wc {
namespace {
void Run(void* job) {
    std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(job));
    (*owned)();
}
} // namespace

void ServiceWorker::Post(std::function<void()> job) {
    emscripten_async_call(&Run, new std::function<void()>(std::move(job)), 0);
}

} // namespace wc
