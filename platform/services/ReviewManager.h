#pragma once
// The store's in-app review, as a small rating dialog of the game's own. Two asynchronous steps, as a
// store's review API has them: ask for a review flow (which may be refused), then launch it with the
// information that came back; the launch finishes when the player closes the dialog. Results arrive on
// the frame loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace wc {

enum class ReviewErrorCode : int { NoError, NoActiveScene, InvalidRequest, DialogAlreadyOpen };
std::string_view ReviewErrorName(ReviewErrorCode code);

// What a granted request carries into the launch.
struct ReviewInfo {
    std::uint64_t flow = 0;
};

struct ReviewRequestOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result;
};

struct ReviewLaunchOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    // The stars the player gave (1..5), 0 when the dialog was closed without rating.
    int stars = 0;
};

class ReviewManager {
public:
    std::shared_ptr<ReviewRequestOperation> RequestReviewFlow();
    std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const ReviewInfo& info);

    // How long the review service takes to answer a request, real time.
    static void SetLatency(double seconds);
};

} // namespace wc
