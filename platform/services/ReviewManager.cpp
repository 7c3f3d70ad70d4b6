/*
 * Runs the two review steps as operations that the caller polls. Each method returns its operation
 * at once and passes the work to Later, which sends it through ServiceWorker and ServiceQueue so
 * that it runs on the frame loop. The lambdas share ownership of the operation, so it outlives a
 * caller that drops it. Both steps share a flow counter, which lets the launch recognise numbers
 * the request step has given out.
 */
#include "platform/services/ReviewManager.h"

#include "platform/core/SceneManager.h"
#include "platform/services/RatingDialog.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceWorker.h"

namespace wc {
namespace {

struct ReviewState {
    double latency = 0.5;
    std::uint64_t nextFlow = 1;
};

ReviewState& R() {
    static ReviewState r;
    return r;
}

// Answers on the frame loop after the service's latency, as a store's review API would.
void Later(double delay, std::function<void()> answer) {
    // The ticket is taken before posting, so the delay counts from the request and not from when
    // the worker gets to it.
    const ServiceQueue::Ticket t = ServiceQueue::Expect(delay);
    ServiceWorker::Post([t, answer = std::move(answer)] { ServiceQueue::Answer(t, answer); });
}

} // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::NoActiveScene: return "NoActiveScene";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::DialogAlreadyOpen: return "DialogAlreadyOpen";
    }
    return "Unknown";
}

void ReviewManager::SetLatency(double seconds) { R().latency = seconds; }

std::shared_ptr<ReviewRequestOperation> ReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewRequestOperation>();
    Later(R().latency, [op] {
        if (!SceneManager::activeScene()) op->error = ReviewErrorCode::NoActiveScene;
        else if (RatingDialog::isOpen()) op->error = ReviewErrorCode::DialogAlreadyOpen;
        else op->result = ReviewInfo{R().nextFlow++};
        // Set on refusal too, so a caller must read error before using result.
        op->isDone = true;
    });
    return op;
}

std::shared_ptr<ReviewLaunchOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewLaunchOperation>();
    // Even with no delay the checks wait for the queue, so the caller holds the operation before
    // it can finish.
    Later(0, [op, info] {
        // Flow numbers start at 1, so a default ReviewInfo is refused. After one grant nextFlow is
        // 2: flow 1 passes and flow 2 does not.
        if (info.flow == 0 || info.flow >= R().nextFlow) op->error = ReviewErrorCode::InvalidRequest;
        else if (!SceneManager::activeScene()) op->error = ReviewErrorCode::NoActiveScene;
        else if (RatingDialog::isOpen()) op->error = ReviewErrorCode::DialogAlreadyOpen;
        if (op->error != ReviewErrorCode::NoError) {
            op->isDone = true;
            return;
        }
        // From here isDone waits for the player to close the dialog, however long that takes.
        RatingDialog::Open([op](int stars) {
            op->stars = stars;
            op->isDone = true;
        });
    });
    return op;
}

} // namespace wc
