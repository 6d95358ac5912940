#pragma once
// The one interface through which the core asks the user something or shows feedback.
// The window program implements it with Qt dialogs; velorand-cli and the tests implement it
// without windows. The core never shows anything itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk {

// The window on whose behalf the core asks: a number the window program gave that window (0 =
// the program's main window or none). The core passes it on and never looks into it.
class TWindowRef {
public:
    constexpr TWindowRef() = default;
    constexpr explicit TWindowRef(std::uint64_t id) : id_(id) {}
    constexpr std::uint64_t Id() const { return id_; }
    constexpr bool operator==(const TWindowRef&) const = default;

private:
    std::uint64_t id_ = 0;
};

enum class DialogType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Modal results of the message boxes.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrHelp = 11,
};

// Message box buttons as a bit set.
enum MsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
using MsgButtons = unsigned;

struct ButtonCaption {
    int result;  // modal result of the button
    std::string caption;  // its caption
};

// One message box, fully prepared by the core (line breaks already resolved, default buttons chosen).
struct MessageBoxRequest {
    std::string text;
    DialogType type = DialogType::Information;
    MsgButtons buttons = mbOK;
    std::vector<ButtonCaption> captions;  // in button order; empty = standard captions
    int defaultResult = mrNone;
    bool showCheck = false;
    std::string checkCaption;
    bool checked = false;  // in: initial state of the check box; out: its state after closing
};

// The display of a progress object. The core computes what to show; the view only shows it.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetBar(int maximum, int position) = 0;
    virtual void SetTimes(const std::string& elapsed, const std::string& remaining) = 0;
    // Lines 0..2 of a variable progress window: caption and value (captions may be hidden).
    virtual void SetLine(int index, const std::string& caption, const std::string& value) = 0;
    virtual void ShowCaptions(bool show) = 0;
    virtual void ShowCancelButton(bool show) = 0;
    // The user asked to cancel (the view asks for confirmation itself when told so).
    virtual bool CancelRequested() = 0;
    virtual void SetConfirmCancel(bool confirm, const std::string& question) = 0;
};

// The display of a wait object: a text without progress.
class IWaitView {
public:
    virtual ~IWaitView() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetText(const std::string& text) = 0;
    // A wait the user may end: the view offers a cancel button, and CancelRequested() tells
    // whether it was used.
    virtual void AllowCancel() {}
    virtual bool CancelRequested() { return false; }
};

// Views that show nothing: for runs without a display, and for objects created without a view.
class SilentProgressView : public IProgressView {
public:
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    void SetBar(int, int) override {}
    void SetTimes(const std::string&, const std::string&) override {}
    void SetLine(int, const std::string&, const std::string&) override {}
    void ShowCaptions(bool) override {}
    void ShowCancelButton(bool) override {}
    bool CancelRequested() override { return false; }
    void SetConfirmCancel(bool, const std::string&) override {}
};

class SilentWaitView : public IWaitView {
public:
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
};

// The credentials a proxy server demands (its answer 407). Filled with the stored ones before
// asking; the password is shown masked.
struct ProxyCredentialsRequest {
    std::string proxy;  // "host:port" of the proxy that asked
    std::string username;
    std::string password;
    bool refused = false;  // the proxy refused the credentials sent to it
};

class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;
    // Shows the box modally and returns its modal result; sets request.checked.
    virtual int ShowMessageBox(MessageBoxRequest& request) = 0;
    virtual std::unique_ptr<IProgressView> CreateProgressView() = 0;
    virtual std::unique_ptr<IWaitView> CreateWaitView() = 0;
    // Lets pending window messages run (long loops call it).
    virtual void ProcessMessages() = 0;
    // Opens a document or address with the desktop's default application; returns 0 on success,
    // otherwise the system error code, with its text in errorText.
    virtual int OpenDocument(const std::string& target, std::string& errorText) = 0;
    // Asks for proxy credentials: true (OK) with the request filled in means "try again", false
    // (Cancel) means stop. Without a person to ask, the answer is Cancel.
    virtual bool AskProxyCredentials(ProxyCredentialsRequest& request) {
        (void)request;
        return false;
    }
};

// The program-wide implementation. Never null: until a program sets one, a silent implementation
// answers every box with its default result and shows nothing.
IUserInteraction& UserInteraction();
// Installs `ui` (not owned); nullptr restores the silent implementation.
void SetUserInteraction(IUserInteraction* ui);

}  // namespace vk
