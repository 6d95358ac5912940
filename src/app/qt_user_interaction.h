#pragma once
// The user interaction of the window program: message boxes, progress and wait windows, opening
// documents, and letting pending events run during long work.
//
// Long loops call ProcessMessages once per record; events are processed at most every
// kProcessInterval milliseconds, so the windows stay responsive without slowing the loop down.
// Right after a progress or wait window appears, the next call processes at once so that it is
// painted before the work goes on.
#include <QElapsedTimer>

#include "common/user_interaction.h"

class QWidget;

namespace vk::app {

class TQtUserInteraction : public IUserInteraction {
public:
    static constexpr int kProcessInterval = 30;

    int ShowMessageBox(MessageBoxRequest& request) override;
    std::unique_ptr<IProgressView> CreateProgressView() override;
    std::unique_ptr<IWaitView> CreateWaitView() override;
    void ProcessMessages() override;
    int OpenDocument(const std::string& target, std::string& errorText) override;
    bool AskProxyCredentials(ProxyCredentialsRequest& request) override;

    // The window that owns dialogs shown now: the active modal window, else the active window, else
    // the program's shown main window.
    static QWidget* DialogParent();

private:
    QElapsedTimer sinceLastProcess_;
    bool processNow_ = true;
};

}  // namespace vk::app
