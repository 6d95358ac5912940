#pragma once
// How the last operation of an object ended: succeeded, failed or cancelled by the user, beside
// the message text the design gives it (ErrorText). A cancel is told from an error by the
// outcome, never by the wording of the text.
#include <exception>
#include <string>

namespace vk {

enum class TOutcome { Succeeded, Failed, Cancelled };

// The result of the loader's, the manager's and the converter's operations. ErrorText is empty
// after success; set it through the setters, which keep the outcome beside it, and hand a result
// on with TakeResult.
class TOperationResult {
public:
    std::string ErrorText;

    TOutcome Outcome() const;
    bool Succeeded() const { return ErrorText.empty(); }
    bool Cancelled() const { return Outcome() == TOutcome::Cancelled; }

    void SetSucceeded();
    void SetFailed(std::string text);
    // Failed with the error's text; the user's cancel (EUserCancel) is a cancel.
    void SetFailed(const std::exception& error);
    // Cancelled, with the text every cancel ends with.
    void SetCancelled();
    // The result of the operation `other` ran for this one.
    void TakeResult(const TOperationResult& other);

private:
    bool cancelled_ = false;
};

}  // namespace vk
