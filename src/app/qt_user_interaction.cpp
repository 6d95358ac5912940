#include "app/qt_user_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/message_box_dialog.h"
#include "app/progress_window.h"
#include "app/wait_window.h"
#include "common/format.h"

namespace vk::app {

namespace {
constexpr const char* kOpenFailed = "Die Datei \"%s\" konnte mit keinem Programm geöffnet werden.";
}

QWidget* TQtUserInteraction::DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

int TQtUserInteraction::ShowMessageBox(MessageBoxRequest& request) {
    // A box shown during a computation must not carry its hourglass.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = TMessageBoxDialog::Run(request, DialogParent());
    if (busy) QApplication::restoreOverrideCursor();
    return answer;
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
    errorText = Format(kOpenFailed, target);
    return 1;
}

}  // namespace vk::app
