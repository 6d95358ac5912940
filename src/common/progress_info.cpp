/*
 * Drives progress and wait displays through views from UserInteraction(), and falls back to silent
 * views when none is created. TProgressInfo keeps a position against a maximum. It redraws the bar
 * only when the position has moved far enough, refreshes the elapsed and remaining time texts on a
 * timer read through an injectable clock, and lets the interaction process messages after each
 * change. Step adds a fast path that skips the clock and the redraw while the bar would not move.
 * A cancel comes from a stop signal or from the view's cancel request, and it sticks.
 * TVarProgressInfo copies three caption and value lines into the view on every notification.
 */
#include "common/progress_info.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "common/stop_signals.h"
#include "common/text_utils.h"

namespace vk {

namespace {

constexpr const char* kElapsedLabel = "Bisher benötigt";
constexpr const char* kRemainingLabel = "Restdauer";
constexpr const char* kCancelQuestion = "Möchten Sie den Vorgang abbrechen?";

// Before the first time update the labels are due after 250 ms; afterwards every second.
constexpr std::int64_t kFirstUpdateOffset = -750;
constexpr std::int64_t kUpdateInterval = 999;
// Record loops step tens of thousands of times a second: while the bar stands still (at least
// this many steps per pixel), the clock is read only every so many steps.
constexpr int kStepsPerClockRead = 16;

// Extrapolates linearly: total = elapsed * maximum / n and remaining = total - elapsed. For
// example, 2000 ms for 250 of 1000 gives a total of 8000 and 6000 remaining. No position yet, a
// non-positive remainder or one over half the int64 range gives 0.
std::int64_t RemainingMs(std::int64_t elapsed, int maximum, int n) {
    if (n < 1) return 0;
    const auto total = static_cast<long double>(elapsed) * maximum / n;
    const long double remaining = total - elapsed;
    if (!(remaining > 0)) return 0;
    if (remaining > static_cast<long double>(std::numeric_limits<std::int64_t>::max() / 2)) return 0;
    return static_cast<std::int64_t>(remaining);
}

}  // namespace

std::int64_t TickCountMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- TProgressInfo

TProgressInfo::TProgressInfo(const std::string& animation, const std::string& text, int maximum,
                             const std::string& title, TickSource clock)
    : view_(UserInteraction().CreateProgressView()),
      clock_(clock ? std::move(clock) : TickSource(TickCountMs)),
      animation_(animation),
      title_(title),
      text_(text) {
    // A null view is replaced by a silent one, so later calls need no null check.
    if (!view_) view_ = std::make_unique<SilentProgressView>();
    view_->SetTitle(title_);
    view_->SetText(text_);
    view_->SetBar(std::max(1, maximum), 0);
    UserInteraction().ProcessMessages();
    Start(maximum);
}

TProgressInfo::~TProgressInfo() = default;

void TProgressInfo::Start(int maximum) {
    maximum_ = std::max(1, maximum);
    // The value -1 lets the SetPosition(0) below pass the same-position check.
    position_ = -1;
    lastDrawn_ = 0;
    view_->SetBar(maximum_, 0);
    // With maximum_ below kBarWidth, step_ is -1, so every change redraws the bar.
    step_ = maximum_ / kBarWidth - 1;
    startTime_ = clock_();
    lastTimeUpdate_ = kFirstUpdateOffset;
    quietSteps_ = 0;
    SetPosition(0);
}

void TProgressInfo::SetPosition(int n) {
    if (Cancelled() || n == position_) return;
    bool notified = false;
    // While the position is still -1, 0 or 1, every change notifies.
    if (position_ <= 1 && OnUpdate) {
        Notify();
        notified = true;
    }
    position_ = n;
    if (std::llabs(static_cast<long long>(n) - lastDrawn_) >= step_ && lastDrawn_ < maximum_) {
        view_->SetBar(maximum_, n);
        lastDrawn_ = n;
        Notify();
        notified = true;
    }
    // The time refresh notifies only when neither path above did.
    if (UpdateTimes(n) && !notified) Notify();
    UserInteraction().ProcessMessages();
}

void TProgressInfo::SetShare(std::int64_t done, std::int64_t total) {
    if (total <= 0) return;
    // Clamps done to 0..total and scales it: 30 of 120 with maximum_ 1000 gives 250.
    SetPosition(static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * maximum_ / total));
}

// Refreshes the time texts when due; true when it did.
bool TProgressInfo::UpdateTimes(int n) {
    const std::int64_t elapsed = n == 0 ? 0 : clock_() - startTime_;
    const bool finishing = n >= maximum_ - 1;
    // Near the end the refresh is forced, because elapsed - (elapsed - 1000) is 1000, which is
    // over the interval.
    if (finishing) lastTimeUpdate_ = elapsed - 1000;
    if (elapsed - lastTimeUpdate_ <= kUpdateInterval) return false;
    elapsedText_ = std::string(kElapsedLabel) + ": " + DurationText(elapsed);
    // Under one second the next refresh comes 250 ms later: at 300 the mark becomes -450, so the
    // next is at 550. From 1000 ms on, it is once a second.
    lastTimeUpdate_ = elapsed < 1000 ? elapsed + kFirstUpdateOffset : elapsed;
    remainingText_.clear();
    if (elapsed >= 25 && !finishing) {
        remainingText_ = std::string(kRemainingLabel) + ": " + DurationText(RemainingMs(elapsed, maximum_, n));
    }
    view_->SetTimes(elapsedText_, remainingText_);
    return true;
}

void TProgressInfo::Notify() {
    if (OnUpdate) OnUpdate(*this);
}

bool TProgressInfo::Step(int n) {
    // The fast path applies only with many positions per drawn unit. The position just advances
    // while the bar would stay still, the end is not near and fewer than kStepsPerClockRead quiet
    // steps have run. The last step of each run goes through SetPosition and reads the clock.
    if (n > 0 && step_ >= kStepsPerClockRead && position_ > 1 && !Cancelled()) {
        const int next = position_ + n;
        const bool barStill = next - lastDrawn_ < step_;
        if (barStill && next < maximum_ - 1 && ++quietSteps_ < kStepsPerClockRead) {
            position_ = next;
            UserInteraction().ProcessMessages();
            return !Cancelled();
        }
    }
    quietSteps_ = 0;
    SetPosition(position_ + n);
    return !Cancelled();
}

void TProgressInfo::Restart(int maximum, const std::string& text) {
    // An empty text keeps the current one.
    if (!text.empty()) {
        text_ = text;
        view_->SetText(text_);
    }
    Start(maximum);
    UserInteraction().ProcessMessages();
}

void TProgressInfo::SetText(const std::string& text) {
    text_ = text;
    view_->SetText(text_);
    UserInteraction().ProcessMessages();
}

void TProgressInfo::ShowCancelButton(bool show) { view_->ShowCancelButton(show); }

void TProgressInfo::SetConfirmCancel(bool confirm, const std::string& question) {
    // An empty question takes the default cancel question.
    view_->SetConfirmCancel(confirm, question.empty() ? std::string(kCancelQuestion) : question);
}

// Once set, cancelled_ stays true; neither this method nor Start clears it.
bool TProgressInfo::Cancelled() {
    // A stop signal cancels as the user would, without the confirmation question.
    if (!cancelled_ && (StopSignal() != 0 || view_->CancelRequested())) cancelled_ = true;
    return cancelled_;
}

// ---- TVarProgressInfo

TVarProgressInfo::TVarProgressInfo(const std::string& animation, int systemAnimation, const std::string& text,
                                   int maximum, const std::string& title, TickSource clock)
    : TProgressInfo(animation, text, maximum, title, std::move(clock)), systemAnimation_(systemAnimation) {
    // Each notification copies the three lines into the view, so a SetValue shows only at the next
    // one. Assigning OnUpdate later replaces this.
    OnUpdate = [this](TProgressInfo&) { CopyLines(); };
    CopyLines();
}

void TVarProgressInfo::SetCaption(int line, const std::string& caption) {
    // at() throws std::out_of_range for a line outside captions_.
    captions_.at(static_cast<std::size_t>(line)) = caption;
    View().SetLine(line, caption, values_[static_cast<std::size_t>(line)]);
}

void TVarProgressInfo::SetValue(int line, const std::string& value) {
    values_.at(static_cast<std::size_t>(line)) = value;
}

void TVarProgressInfo::ShowCaptions(bool show) { View().ShowCaptions(show); }

void TVarProgressInfo::CopyLines() {
    for (int i = 0; i < 3; ++i) {
        View().SetLine(i, captions_[static_cast<std::size_t>(i)], values_[static_cast<std::size_t>(i)]);
    }
}

// ---- TWaitInfo

TWaitInfo::TWaitInfo(int animation, const std::string& text, const std::string& title)
    : view_(UserInteraction().CreateWaitView()), animation_(animation), text_(text) {
    // As with the progress view, a null wait view becomes a silent one.
    if (!view_) view_ = std::make_unique<SilentWaitView>();
    view_->SetTitle(title);
    view_->SetText(text_);
    UserInteraction().ProcessMessages();
}

TWaitInfo::~TWaitInfo() = default;

void TWaitInfo::SetText(const std::string& text) {
    text_ = text;
    view_->SetText(text_);
    UserInteraction().ProcessMessages();
}

}  // namespace vk
