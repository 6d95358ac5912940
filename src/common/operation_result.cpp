/*
 * Keeps an operation's outcome as its message text plus a cancel flag. The text alone decides
 * success, and the flag only tells a cancel from a failure once the text is set.
 */
#include "common/operation_result.h"

#include <utility>

#include "common/error_texts.h"
#include "common/work_feedback.h"

namespace vk {

TOutcome TOperationResult::Outcome() const {
    if (ErrorText.empty()) return TOutcome::Succeeded;
    return cancelled_ ? TOutcome::Cancelled : TOutcome::Failed;
}

void TOperationResult::SetSucceeded() {
    ErrorText.clear();
    cancelled_ = false;
}

void TOperationResult::SetFailed(std::string text) {
    ErrorText = std::move(text);
    cancelled_ = false;
}

void TOperationResult::SetFailed(const std::exception& error) {
    // An EUserCancel becomes a cancel; any other exception becomes a failure with its user text.
    if (dynamic_cast<const EUserCancel*>(&error)) {
        SetCancelled();
        return;
    }
    SetFailed(UserErrorText(error));
}

void TOperationResult::SetCancelled() {
    ErrorText = kUserCancelText;
    cancelled_ = true;
}

void TOperationResult::TakeResult(const TOperationResult& other) {
    ErrorText = other.ErrorText;
    cancelled_ = other.cancelled_;
}

}  // namespace vk
