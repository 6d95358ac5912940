/*
 * Stands in for the window program's user interaction, with answers set up beforehand. Message
 * boxes take queued answers in order, or their default result when none remain, and each request
 * is kept as it came in. Every progress or wait view writes into a record it shares with
 * ScriptedUserInteraction, so a test can still read titles, texts, events and the destroyed flag
 * after the code under test has dropped the view. Opening a document only logs the target and
 * reports the configured code.
 */
#include "common/scripted_user_interaction.h"

namespace vk {
namespace {

class ScriptedProgressView : public IProgressView {
public:
    // cancelAfter_ is copied at creation, so a later CancelProgressAfter affects only views
    // created after it.
    ScriptedProgressView(std::shared_ptr<ScriptedUserInteraction::ProgressRecord> record, int cancelAfter)
        : r_(std::move(record)), cancelAfter_(cancelAfter) {}
    // Marks the shared record, so a test can check that the code released the view.
    ~ScriptedProgressView() override { r_->destroyed = true; }

    void SetTitle(const std::string& title) override {
        r_->title = title;
        Log("title: " + title);
    }
    void SetText(const std::string& text) override {
        r_->text = text;
        Log("text: " + text);
    }
    void SetBar(int maximum, int position) override {
        r_->maximum = maximum;
        r_->position = position;
        Log("bar: " + std::to_string(position) + "/" + std::to_string(maximum));
    }
    void SetTimes(const std::string& elapsed, const std::string& remaining) override {
        Log("times: " + elapsed + "|" + remaining);
    }
    void SetLine(int index, const std::string& caption, const std::string& value) override {
        Log("line " + std::to_string(index) + ": " + caption + "|" + value);
    }
    void ShowCaptions(bool show) override { Log(std::string("captions: ") + (show ? "1" : "0")); }
    void ShowCancelButton(bool show) override { Log(std::string("cancel button: ") + (show ? "1" : "0")); }
    // Every call counts, including those answered false: with cancelAfter_ 3 the first two calls
    // return false and the third and all later ones true; 0 or less never cancels.
    bool CancelRequested() override {
        ++r_->cancelChecks;
        return cancelAfter_ > 0 && r_->cancelChecks >= cancelAfter_;
    }
    void SetConfirmCancel(bool confirm, const std::string& question) override {
        Log(std::string("confirm cancel: ") + (confirm ? "1" : "0") + "|" + question);
    }

private:
    void Log(std::string event) { r_->events.push_back(std::move(event)); }

    std::shared_ptr<ScriptedUserInteraction::ProgressRecord> r_;
    int cancelAfter_;
};

class ScriptedWaitView : public IWaitView {
public:
    explicit ScriptedWaitView(std::shared_ptr<ScriptedUserInteraction::WaitRecord> record) : r_(std::move(record)) {}
    ~ScriptedWaitView() override { r_->destroyed = true; }
    void SetTitle(const std::string& title) override {
        r_->title = title;
        r_->events.push_back("title: " + title);
    }
    void SetText(const std::string& text) override {
        r_->text = text;
        r_->events.push_back("text: " + text);
    }
    void AllowCancel() override { r_->cancelAllowed = true; }
    // Cancellation is reported only once the code has allowed it, however the test set the cancel
    // flag.
    bool CancelRequested() override { return r_->cancelAllowed && r_->cancel; }

private:
    std::shared_ptr<ScriptedUserInteraction::WaitRecord> r_;
};

}  // namespace

void ScriptedUserInteraction::QueueAnswer(int result, std::optional<bool> checked) {
    answers_.push_back({result, checked});
}

void ScriptedUserInteraction::SetOpenDocumentResult(int code, std::string errorText) {
    openCode_ = code;
    openError_ = std::move(errorText);
}

int ScriptedUserInteraction::ShowMessageBox(MessageBoxRequest& request) {
    // The request is logged before the answer's check box state is written back, so Shown() holds
    // it as the caller passed it.
    shown_.push_back(request);
    if (answers_.empty()) return request.defaultResult;
    const Answer answer = answers_.front();
    answers_.pop_front();
    // An answer without a check box state leaves request.checked as the caller set it.
    if (answer.checked) request.checked = *answer.checked;
    return answer.result;
}

std::unique_ptr<IProgressView> ScriptedUserInteraction::CreateProgressView() {
    progress_.push_back(std::make_shared<ProgressRecord>());
    return std::make_unique<ScriptedProgressView>(progress_.back(), cancelAfter_);
}

std::unique_ptr<IWaitView> ScriptedUserInteraction::CreateWaitView() {
    waits_.push_back(std::make_shared<WaitRecord>());
    return std::make_unique<ScriptedWaitView>(waits_.back());
}

int ScriptedUserInteraction::OpenDocument(const std::string& target, std::string& errorText) {
    opened_.push_back({target});
    // On success (code 0) the error text is cleared, whatever text SetOpenDocumentResult was
    // given.
    errorText = openCode_ ? openError_ : std::string();
    return openCode_;
}

}  // namespace vk
