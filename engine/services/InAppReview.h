#pragma once
// The platform's in-app review: ask for a review flow, then launch it. Both steps are
// asynchronous; the caller polls the operation it got back. On the desktop (ReviewDialog) the
// flow is a small "rate dashpile" dialog drawn over the game.
#include <memory>

namespace engine {

struct ReviewInfo {
  int flowId = 0;
};

// An asynchronous step: done once the service has answered.
struct ReviewOperation {
  bool done = false;
  int error = 0;    // 0: none
  ReviewInfo info;  // of a completed request
};

class InAppReview {
 public:
  virtual ~InAppReview() = default;
  virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
  // The review flow is on screen.
  virtual bool Showing() const = 0;
};

}  // namespace engine
