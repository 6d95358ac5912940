/*
 * A modal dialog showing an animation, a wrapped and centred text and a cancel button that starts
 * out hidden. The first SetText shows and paints the window, and later calls only repaint the
 * text, so the text is on screen before the caller's blocking step runs. Rejecting the dialog
 * never closes it: the caller polls CancelRequested.
 */
#include "app/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "app/app_texts.h"

namespace vk::app {

TWaitWindow::TWaitWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(app_texts::kWaitCaption));
    // Without WindowCloseButtonHint the title bar has no close icon; AllowCancel adds it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    text_ = new QLabel;
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    cancel_ = new QPushButton(QString::fromUtf8(app_texts::kCancel));
    cancel_->setVisible(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TCopyAnimation, 0, Qt::AlignHCenter);
    layout->addWidget(text_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWaitWindow::SetTitle(const std::string& title) {
    if (!title.empty()) setWindowTitle(QString::fromStdString(title));
}

void TWaitWindow::AllowCancel() {
    cancel_->setVisible(true);
    setWindowFlag(Qt::WindowCloseButtonHint, true);
}

// While the button is hidden, Escape and close do nothing. Otherwise the request is recorded and
// the button is disabled, so it is asked for only once.
void TWaitWindow::reject() {
    if (cancel_->isVisible()) {
        cancelRequested_ = true;
        cancel_->setEnabled(false);
    }
}

void TWaitWindow::SetText(const std::string& text) {
    text_->setText(QString::fromStdString(text));
    // The window shows with its first text (the title comes before it).
    if (isVisible())
        text_->repaint();
    else
        ShowPainted();
}

void TWaitWindow::ShowPainted() {
    show();
    raise();
    // The step that follows blocks: what is on screen now is what the user sees meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vk::app
