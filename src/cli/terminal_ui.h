#pragma once
// The user interaction of velorand-cli: no windows, everything on standard error.
//
// Message boxes print their text to standard error and are answered without asking: with the
// box's default result when it has one; otherwise with the safest button it offers, in this order:
// Cancel, No, Abort, Ignore, OK, Yes (never overwrite, never continue what was not asked for).
// The "do not show again" check box keeps its initial state.
//
// Progress and wait views draw one line (title, text, bar, elapsed/remaining time) on standard
// error, but only when it is a terminal; otherwise they show nothing. Cancellation is not offered:
// the process is ended with Ctrl+C like any other command.
#include <cstdio>
#include <memory>
#include <string>

#include "common/user_interaction.h"

namespace vk::cli {

class TTerminalUserInteraction : public IUserInteraction {
public:
    // `out`: the stream for messages and progress; progress is drawn when it is a terminal.
    explicit TTerminalUserInteraction(std::FILE* out = stderr);
    // As above, but progress drawn as `drawProgress` says.
    TTerminalUserInteraction(std::FILE* out, bool drawProgress) : out_(out), drawProgress_(drawProgress) {}

    int ShowMessageBox(MessageBoxRequest& request) override;
    std::unique_ptr<IProgressView> CreateProgressView() override;
    std::unique_ptr<IWaitView> CreateWaitView() override;
    void ProcessMessages() override {}
    // There is no desktop to open a document on: always fails.
    int OpenDocument(const std::string& target, std::string& errorText) override;

    // The answer given to a box without asking (see above).
    static int AutomaticAnswer(const MessageBoxRequest& request);

private:
    std::FILE* out_;
    bool drawProgress_;
};

// One progress line as drawn: "title: text [#####.....]  50% 0:05 / 0:05", cut to `width`
// characters.
std::string ProgressLine(const std::string& title, const std::string& text, int maximum, int position,
                         const std::string& elapsed, const std::string& remaining, int width);

}  // namespace vk::cli
