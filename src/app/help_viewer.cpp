/*
 * Keeps at most one help window. It is created on the first page request, with the folder of that
 * page, and Qt deletes it when it closes. Its geometry is restored on creation and saved on
 * CloseAll. The QPointer turns null once the window is deleted, so the next request creates a new
 * window.
 */
#include "app/help_viewer.h"

#include <QFileInfo>
#include <QShortcut>

#include "app/app_texts.h"
#include "app/guarded.h"
#include "app/window_geometry.h"
#include "common/message_box.h"

namespace vk::app {

THelpViewer::~THelpViewer() { CloseAll(); }

void THelpViewer::ShowPage(const std::string& page) {
    const QString path = QString::fromStdString(page);
    // A missing page gives an error box naming the page, and no window is created or shown.
    if (!QFileInfo::exists(path)) {
        ShowMessageBoxFmt(app_texts::kHelpMissing, {page}, DialogType::Error);
        return;
    }
    if (!window_) {
        window_ = new THelpWindow(QFileInfo(path).absolutePath().toStdString());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        RestoreFormSettings(*window_, THelpWindow::kSettingsName);
    }
    window_->ShowPage(QFileInfo(path).absoluteFilePath().toStdString());
    window_->Present();
}

void THelpViewer::CloseAll() {
    if (!window_) return;
    SaveFormSettings(*window_, THelpWindow::kSettingsName);
    // Deleting sends no close event, so the geometry saved just above is not saved a second time
    // by closeEvent.
    delete window_.data();
}

void ShowHelp(int context) {
    if (TovHelp* help = ApplicationHelp()) help->Request(HelpCommand::Context, context);
}

void InstallHelpKey(QWidget& window, int context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    // With WindowShortcut, F1 works whenever any widget of this window has focus.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window,
                     [context] { Guarded([context] { ShowHelp(context); }); });
}

}  // namespace vk::app
