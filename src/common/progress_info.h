#pragma once
// Feedback for long operations on the user interface thread: the progress object (bar, elapsed
// and remaining time, cancel button) and the wait object (a text without progress). The core
// decides what is shown and when; the view of common/user_interaction.h only shows it.
// Both objects are created at the start of an operation and freed at its end; their views live
// exactly as long.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/user_interaction.h"

namespace vk {

// Milliseconds of a monotonic clock.
using TickSource = std::function<std::int64_t()>;
std::int64_t TickCountMs();

class TProgressInfo {
public:
    using UpdateEvent = std::function<void(TProgressInfo& progress)>;

    // Nominal width of the bar in pixels: the bar is redrawn when the position has moved by one
    // pixel's worth.
    static constexpr int kBarWidth = 300;

    // Shows the view; maximum below 1 counts as 1. `clock` defaults to TickCountMs.
    TProgressInfo(const std::string& animation, const std::string& text, int maximum, const std::string& title,
                  TickSource clock = {});
    virtual ~TProgressInfo();
    TProgressInfo(const TProgressInfo&) = delete;
    TProgressInfo& operator=(const TProgressInfo&) = delete;

    // Moves to position n: redraws the bar when it moved by at least StepSize, updates the time
    // texts every 250 ms in the first second and every second afterwards, lets pending messages
    // run. Does nothing once cancelled or when n is the current position.
    void SetPosition(int n);
    // Moves to the share done/total of the maximum (work measured in bytes, say); nothing for a
    // total of 0 or less.
    void SetShare(std::int64_t done, std::int64_t total);
    // SetPosition(Position() + n); false when the user has cancelled.
    bool Step(int n = 1);
    // Starts anew with another maximum (and, when given, another text).
    void Restart(int maximum, const std::string& text = {});
    void SetText(const std::string& text);
    void ShowCancelButton(bool show);
    // Ask before cancelling; an empty question uses "Möchten Sie den Vorgang abbrechen?".
    void SetConfirmCancel(bool confirm, const std::string& question = {});
    // The user has cancelled; once cancelled, always cancelled.
    bool Cancelled();

    int Position() const { return position_; }
    int Maximum() const { return maximum_; }
    int StepSize() const { return step_; }
    const std::string& Title() const { return title_; }
    const std::string& Text() const { return text_; }
    const std::string& ElapsedText() const { return elapsedText_; }
    const std::string& RemainingText() const { return remainingText_; }
    const std::string& Animation() const { return animation_; }

    // Called whenever the display is updated.
    UpdateEvent OnUpdate;

protected:
    IProgressView& View() { return *view_; }

private:
    void Start(int maximum);
    bool UpdateTimes(int n);
    void Notify();

    std::unique_ptr<IProgressView> view_;
    TickSource clock_;
    std::string animation_;
    std::string title_;
    std::string text_;
    std::string elapsedText_;
    std::string remainingText_;
    int maximum_ = 1;
    int position_ = -1;
    int step_ = 0;
    int lastDrawn_ = 0;
    std::int64_t lastTimeUpdate_ = 0;
    std::int64_t startTime_ = 0;
    int quietSteps_ = 0;  // steps since the clock was last read
    bool cancelled_ = false;
};

// A progress object with three lines of caption and value under the bar.
class TVarProgressInfo : public TProgressInfo {
public:
    TVarProgressInfo(const std::string& animation, int systemAnimation, const std::string& text, int maximum,
                     const std::string& title, TickSource clock = {});

    void SetCaption(int line, const std::string& caption);
    void SetValue(int line, const std::string& value);
    // Hidden captions show the single text instead.
    void ShowCaptions(bool show);

    const std::string& Caption(int line) const { return captions_.at(static_cast<std::size_t>(line)); }
    const std::string& Value(int line) const { return values_.at(static_cast<std::size_t>(line)); }
    int SystemAnimation() const { return systemAnimation_; }

private:
    void CopyLines();

    int systemAnimation_;
    std::array<std::string, 3> captions_;
    std::array<std::string, 3> values_;
};

// A text without progress, for operations whose length is unknown.
class TWaitInfo {
public:
    TWaitInfo(int animation, const std::string& text, const std::string& title);
    ~TWaitInfo();
    TWaitInfo(const TWaitInfo&) = delete;
    TWaitInfo& operator=(const TWaitInfo&) = delete;

    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    void AllowCancel() { view_->AllowCancel(); }
    bool CancelRequested() const { return view_->CancelRequested(); }
    int Animation() const { return animation_; }

private:
    std::unique_ptr<IWaitView> view_;
    int animation_;
    std::string text_;
};

}  // namespace vk
