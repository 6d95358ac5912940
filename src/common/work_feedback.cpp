/*
 * Keeps each thread's feedback in a thread-local slot that scoped objects swap in and restore, so
 * nested scopes stack; reporting calls it and raises EUserCancel when it returns false.
 */
#include "common/work_feedback.h"

#include <utility>

namespace vk {

namespace {
thread_local TWorkFeedback current;
}

EUserCancel::EUserCancel() : Exception(kUserCancelText) {}

ScopedWorkFeedback::ScopedWorkFeedback(TWorkFeedback feedback)
    : previous_(std::exchange(current, std::move(feedback))) {}

ScopedWorkFeedback::~ScopedWorkFeedback() { current = std::move(previous_); }

void ReportWork(std::int64_t units) {
    if (current && !current(units, -1)) throw EUserCancel();
}

void AnnounceWork(std::int64_t total) {
    if (current && !current(0, total)) throw EUserCancel();
}

}  // namespace vk
