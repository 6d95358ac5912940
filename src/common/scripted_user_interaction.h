#pragma once
// A user interaction without windows whose answers are given in advance: for the tests and for
// velorand-cli. Every box shown is logged with its full request; progress and wait views record
// what they were told and can be made to request cancellation after a number of steps.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/user_interaction.h"

namespace vk {

class ScriptedUserInteraction : public IUserInteraction {
public:
    struct Answer {
        int result = mrNone;
        std::optional<bool> checked;  // state of the check box after closing; unset = unchanged
    };

    // What a progress view was told, in order ("title: …", "text: …", "bar: 3/10", "times: a|b",
    // "line 0: caption|value", "captions: 1", "cancel button: 0", "confirm cancel: 1|question").
    struct ProgressRecord {
        std::vector<std::string> events;
        std::string title, text;
        int maximum = 0, position = 0;
        int cancelChecks = 0;  // calls of CancelRequested
        bool destroyed = false;
    };
    struct WaitRecord {
        std::vector<std::string> events;
        std::string title, text;
        bool destroyed = false;
        bool cancelAllowed = false;
        bool cancel = false;  // set by a test: the user pressed the cancel button
    };
    struct OpenedDocument {
        std::string target;
    };

    // Answers are taken in order; with none left a box takes its default result.
    void QueueAnswer(int result, std::optional<bool> checked = std::nullopt);
    std::size_t PendingAnswers() const { return answers_.size(); }

    // Progress views created from now on answer CancelRequested with true from the n-th call on
    // (n >= 1); 0 switches it off.
    void CancelProgressAfter(int calls) { cancelAfter_ = calls; }
    // The result OpenDocument reports (0 = success) and its error text.
    void SetOpenDocumentResult(int code, std::string errorText = {});

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    const std::vector<std::shared_ptr<ProgressRecord>>& Progress() const { return progress_; }
    const std::vector<std::shared_ptr<WaitRecord>>& Waits() const { return waits_; }
    const std::vector<OpenedDocument>& Opened() const { return opened_; }
    int ProcessMessagesCalls() const { return processCalls_; }

    int ShowMessageBox(MessageBoxRequest& request) override;
    std::unique_ptr<IProgressView> CreateProgressView() override;
    std::unique_ptr<IWaitView> CreateWaitView() override;
    void ProcessMessages() override {
        ++processCalls_;
        if (OnProcessMessages) OnProcessMessages();
    }
    // Runs where the window program would let pending events run (a click during a long step).
    std::function<void()> OnProcessMessages;
    int OpenDocument(const std::string& target, std::string& errorText) override;

private:
    std::deque<Answer> answers_;
    std::vector<MessageBoxRequest> shown_;
    std::vector<std::shared_ptr<ProgressRecord>> progress_;
    std::vector<std::shared_ptr<WaitRecord>> waits_;
    std::vector<OpenedDocument> opened_;
    int cancelAfter_ = 0;
    int openCode_ = 0;
    std::string openError_;
    int processCalls_ = 0;
};

// Installs a user interaction for the lifetime of the guard and restores the previous one.
class UserInteractionGuard {
public:
    explicit UserInteractionGuard(IUserInteraction& ui) : previous_(&UserInteraction()) { SetUserInteraction(&ui); }
    ~UserInteractionGuard() { SetUserInteraction(previous_); }
    UserInteractionGuard(const UserInteractionGuard&) = delete;
    UserInteractionGuard& operator=(const UserInteractionGuard&) = delete;

private:
    IUserInteraction* previous_;
};

}  // namespace vk
