#pragma once
// Feedback from deep inside long steps (file scans, format checks, archive extraction) to the
// operation that runs them. The operation installs a feedback for its scope on its own thread;
// the loops below report the work they have done and learn whether the user cancelled. Worker
// threads have none installed, so they never reach the user interaction.
#include <cstdint>
#include <functional>

#include "common/exception.h"

namespace vk {

// The user cancelled a long step; its text is the one every cancel ends with.
class EUserCancel : public Exception {
public:
    EUserCancel();
};
inline constexpr const char* kUserCancelText = "Abbruch durch den Benutzer.";

// Called with the units of work done since the last call, or with units 0 and the total of the
// step that starts (`total` is -1 otherwise); false when the user has cancelled.
using TWorkFeedback = std::function<bool(std::int64_t units, std::int64_t total)>;

// Installs `feedback` on this thread for the lifetime of the object (the previous one comes back).
class ScopedWorkFeedback {
public:
    explicit ScopedWorkFeedback(TWorkFeedback feedback);
    ~ScopedWorkFeedback();
    ScopedWorkFeedback(const ScopedWorkFeedback&) = delete;
    ScopedWorkFeedback& operator=(const ScopedWorkFeedback&) = delete;

private:
    TWorkFeedback previous_;
};

// Reports `units` of work to this thread's feedback; raises EUserCancel when the user cancelled.
// Nothing happens without a feedback.
void ReportWork(std::int64_t units);
// Tells the feedback how many units the step that starts now will report.
void AnnounceWork(std::int64_t total);

}  // namespace vk
