#include "app/qt_user_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/message_box_dialog.h"
#include "app/progress_window.h"
#include "app/proxy_dialog.h"
#include "app/wait_window.h"
#include "common/shell.h"

namespace vk::app {

namespace {}

QWidget* TQtUserInteraction::DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    // No window has the focus (the desktop gives it a moment after a window appears, or another
    // program has it): the box belongs to the program's main window, not to the screen's corner.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) return window;
    }
    return nullptr;
}

namespace {
// A dialog shown during a computation or a download must not carry its hourglass.
template <class F>
auto WithArrowCursor(F&& show) {
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    struct Restore {
        bool busy;
        ~Restore() {
            if (busy) QApplication::restoreOverrideCursor();
        }
    } restore{busy};
    return show();
}
}  // namespace

int TQtUserInteraction::ShowMessageBox(MessageBoxRequest& request) {
    return WithArrowCursor([&] { return TMessageBoxDialog::Run(request, DialogParent()); });
}

bool TQtUserInteraction::AskProxyCredentials(ProxyCredentialsRequest& request) {
    return WithArrowCursor([&] { return TProxyAuthorizationDialog::Run(request, DialogParent()); });
}

std::unique_ptr<IProgressView> TQtUserInteraction::CreateProgressView() {
    auto window = std::make_unique<TProgressWindow>(DialogParent());
    window->show();
    processNow_ = true;
    return window;
}

std::unique_ptr<IWaitView> TQtUserInteraction::CreateWaitView() {
    processNow_ = true;
    return std::make_unique<TWaitWindow>(DialogParent());
}

void TQtUserInteraction::ProcessMessages() {
    if (!processNow_ && sinceLastProcess_.isValid() && sinceLastProcess_.elapsed() < kProcessInterval) return;
    processNow_ = false;
    QApplication::processEvents(QEventLoop::AllEvents);
    sinceLastProcess_.start();
}

int TQtUserInteraction::OpenDocument(const std::string& target, std::string& errorText) {
    const QString text = QString::fromStdString(target);
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    if (QDesktopServices::openUrl(url)) return 0;
    errorText = NoProgramText(url.isLocalFile() ? url.toLocalFile().toStdString() : target);
    return 1;
}

}  // namespace vk::app
