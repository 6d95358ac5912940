/*
 * Provides the terminal side of the user interaction. Messages are printed and answered
 * automatically, and progress and wait views redraw a single line in place using a carriage return
 * and the erase-to-end-of-line escape. Drawing happens only when the output is a terminal;
 * otherwise silent views are handed out. ProgressLine builds the progress text and does not depend
 * on the terminal.
 */
#include "cli/terminal_ui.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/codepage.h"
#include "common/message_box.h"

namespace vk::cli {

namespace {

constexpr int kBarCells = 20;
constexpr int kDefaultWidth = 80;

// The width comes from TIOCGWINSZ; 80 is used when the query fails, for example when the output is
// not a terminal, or when it reports 0 columns.
int TerminalWidth(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultWidth;
}

class TerminalProgressView : public IProgressView {
public:
    explicit TerminalProgressView(std::FILE* out) : out_(out) {}
    // The line is overwritten with spaces between two carriage returns, using the width of the
    // last drawing, so that later output starts on an empty line.
    ~TerminalProgressView() override {
        if (drawn_) std::fprintf(out_, "\r%*s\r", width_ - 1, "");
        std::fflush(out_);
    }
    void SetTitle(const std::string& title) override {
        title_ = title;
        Draw();
    }
    void SetText(const std::string& text) override {
        text_ = text;
        Draw();
    }
    void SetBar(int maximum, int position) override {
        maximum_ = maximum;
        position_ = position;
        Draw();
    }
    void SetTimes(const std::string& elapsed, const std::string& remaining) override {
        elapsed_ = elapsed;
        remaining_ = remaining;
        Draw();
    }
    // The remaining view calls do nothing, and CancelRequested is always false, so a run is never
    // cancelled from this view.
    void SetLine(int, const std::string&, const std::string&) override {}
    void ShowCaptions(bool) override {}
    void ShowCancelButton(bool) override {}
    bool CancelRequested() override { return false; }
    void SetConfirmCancel(bool, const std::string&) override {}

private:
    void Draw() {
        width_ = TerminalWidth(out_);
        // One column is left free, so the line never reaches the last column of the terminal.
        const std::string line = ProgressLine(title_, text_, maximum_, position_, elapsed_, remaining_, width_ - 1);
        // The erase escape removes what is left of a longer line drawn before.
        std::fprintf(out_, "\r%s\033[K", line.c_str());
        std::fflush(out_);
        drawn_ = true;
    }

    std::FILE* out_;
    std::string title_, text_, elapsed_, remaining_;
    // The maximum starts at 1, so a bar drawn before SetBar shows 0% and never divides by zero.
    int maximum_ = 1;
    int position_ = 0;
    int width_ = kDefaultWidth;
    bool drawn_ = false;
};

class TerminalWaitView : public IWaitView {
public:
    explicit TerminalWaitView(std::FILE* out) : out_(out) {}
    ~TerminalWaitView() override {
        if (drawn_) std::fprintf(out_, "\r\033[K");
        std::fflush(out_);
    }
    void SetTitle(const std::string& title) override {
        title_ = title;
        Draw();
    }
    void SetText(const std::string& text) override {
        text_ = text;
        Draw();
    }

private:
    void Draw() {
        std::string line = title_.empty() ? text_ : title_ + ": " + text_;
        // The line is cut on whole UTF-8 characters to one less than the terminal width.
        line = Utf8Left(line, static_cast<std::size_t>(TerminalWidth(out_) - 1));
        std::fprintf(out_, "\r%s\033[K", line.c_str());
        std::fflush(out_);
        drawn_ = true;
    }
    std::FILE* out_;
    std::string title_, text_;
    bool drawn_ = false;
};

}  // namespace

std::string ProgressLine(const std::string& title, const std::string& text, int maximum, int position,
                         const std::string& elapsed, const std::string& remaining, int width) {
    // A maximum below 1 becomes 1 and the position is clamped into 0..maximum, so the bar never
    // overflows its cells.
    if (maximum < 1) maximum = 1;
    if (position < 0) position = 0;
    if (position > maximum) position = maximum;
    // The products are computed in long long so that position * 100 cannot overflow int; position
    // 5 of 8 gives 5*20/8 = 12 filled cells and 5*100/8 = 62%.
    const int filled = static_cast<int>(static_cast<long long>(position) * kBarCells / maximum);
    const int percent = static_cast<int>(static_cast<long long>(position) * 100 / maximum);
    std::string line = title;
    if (!text.empty()) line += (line.empty() ? "" : ": ") + text;
    line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarCells - filled), '.') + "] ";
    const std::string number = std::to_string(percent);
    // The percentage is right-aligned in three characters: "  5%", " 62%", "100%".
    line += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%";
    if (!elapsed.empty() || !remaining.empty()) line += " " + elapsed + " / " + remaining;
    // A width of zero or less leaves the line uncut.
    if (width > 0) line = Utf8Left(line, static_cast<std::size_t>(width));
    return line;
}

TTerminalUserInteraction::TTerminalUserInteraction(std::FILE* out)
    : out_(out), drawProgress_(::isatty(::fileno(out)) != 0) {}

int TTerminalUserInteraction::AutomaticAnswer(const MessageBoxRequest& request) {
    // A request's default answer always wins over the button choice.
    if (request.defaultResult != mrNone) return request.defaultResult;
    const MsgButtons buttons = request.buttons;
    if (!request.captions.empty()) {
        // Buttons with own captions: the one whose result is the safest.
        for (int safe : {mrCancel, mrNo, mrAbort, mrIgnore, mrOk, mrYes}) {
            for (const ButtonCaption& c : request.captions) {
                if (c.result == safe) return safe;
            }
        }
        // When no caption has one of those results, the last caption's result is taken.
        return request.captions.back().result;
    }
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbAbort) return mrAbort;
    if (buttons & mbIgnore) return mrIgnore;
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    // Without any known button flag the answer is mrOk.
    return mrOk;
}

int TTerminalUserInteraction::ShowMessageBox(MessageBoxRequest& request) {
    std::string text = request.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    return AutomaticAnswer(request);
}

std::unique_ptr<IProgressView> TTerminalUserInteraction::CreateProgressView() {
    if (drawProgress_) return std::make_unique<TerminalProgressView>(out_);
    return std::make_unique<SilentProgressView>();
}

std::unique_ptr<IWaitView> TTerminalUserInteraction::CreateWaitView() {
    if (drawProgress_) return std::make_unique<TerminalWaitView>(out_);
    return std::make_unique<SilentWaitView>();
}

int TTerminalUserInteraction::OpenDocument(const std::string& target, std::string& errorText) {
    // Nothing is opened; the caller gets ENOSYS and a message naming the target.
    errorText = "\"" + target + "\" kann ohne Fenster nicht geöffnet werden.";
    return ENOSYS;
}

}  // namespace vk::cli
