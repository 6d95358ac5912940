/*
 * Implements the IProgressView calls with Qt widgets: the running operation pushes the title,
 * text, bar, times and up to three caption/value lines, and polls CancelRequested for the user's
 * answer. Cancelling is one-way: the Cancel button, the close button and Escape (reject) all go
 * through RequestCancel, which may ask for confirmation, then sets the flag and disables the
 * button. closeEvent ignores every close, so user actions never make the window go away. The
 * window is application modal from construction.
 */
#include "app/progress_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "app/app_texts.h"
#include "common/message_box.h"

namespace vk::app {

namespace {
// Plain text format makes characters that look like markup in the operation's texts show
// literally.
QLabel* PlainLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
}
}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(app_texts::kProgressCaption));
    // Only a title and a close button, without minimize or maximize; ShowCancelButton switches the
    // close button on and off later.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);

    text_ = PlainLabel();
    elapsed_ = PlainLabel();
    remaining_ = PlainLabel();
    bar_ = new QProgressBar;
    // A 0..1 range at 0 shows an empty bar; with 0..0 QProgressBar would show a busy indicator
    // instead, which SetBar also avoids by forcing a maximum of at least 1.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(400);
    cancel_ = new QPushButton(QString::fromUtf8(app_texts::kCancel));
    connect(cancel_, &QPushButton::clicked, this, &TProgressWindow::RequestCancel);

    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(6);
    // All three lines start hidden; only AlignValues shows them.
    for (int i = 0; i < 3; ++i) {
        captions_[i] = PlainLabel();
        values_[i] = PlainLabel();
        captions_[i]->hide();
        values_[i]->hide();
        lines->addWidget(captions_[i], i, 0);
        lines->addWidget(values_[i], i, 1);
    }
    lines->setColumnStretch(1, 1);

    auto* times = new QHBoxLayout;
    times->addWidget(elapsed_);
    times->addStretch(1);
    times->addWidget(remaining_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TCopyAnimation, 0, Qt::AlignHCenter);
    layout->addWidget(text_);
    layout->addLayout(lines);
    layout->addWidget(bar_);
    layout->addLayout(times);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    // The fixed size follows the layout's size hint, so the window grows and shrinks as lines and
    // texts are shown or hidden, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void TProgressWindow::SetText(const std::string& text) { text_->setText(QString::fromStdString(text)); }

void TProgressWindow::SetBar(int maximum, int position) {
    // SetBar(0, 5) gives maximum 1 and value 1 (full bar); SetBar(200, -3) gives value 0.
    bar_->setMaximum(std::max(1, maximum));
    bar_->setValue(std::clamp(position, 0, bar_->maximum()));
}

void TProgressWindow::SetTimes(const std::string& elapsed, const std::string& remaining) {
    elapsed_->setText(QString::fromStdString(elapsed));
    remaining_->setText(QString::fromStdString(remaining));
}

void TProgressWindow::SetLine(int index, const std::string& caption, const std::string& value) {
    // Indexes outside 0..2 are ignored without any change.
    if (index < 0 || index > 2) return;
    captions_[index]->setText(QString::fromStdString(caption));
    values_[index]->setText(QString::fromStdString(value));
    AlignValues();
}

void TProgressWindow::ShowCaptions(bool show) {
    captionsShown_ = show;
    // The main text and the caption lines take turns: showing the captions hides the text.
    text_->setVisible(!show);
    AlignValues();
}

// With all three captions the values share one column; otherwise each follows its own caption.
void TProgressWindow::AlignValues() {
    for (int i = 0; i < 3; ++i) {
        const bool used = captionsShown_ && !(captions_[i]->text().isEmpty() && values_[i]->text().isEmpty());
        captions_[i]->setVisible(used);
        values_[i]->setVisible(used);
    }
}

void TProgressWindow::ShowCancelButton(bool show) {
    cancel_->setVisible(show);
    setWindowFlag(Qt::WindowCloseButtonHint, show);
}

void TProgressWindow::SetConfirmCancel(bool confirm, const std::string& question) {
    confirm_ = confirm;
    question_ = question;
}

void TProgressWindow::RequestCancel() {
    // Once cancelled, further clicks, closes or Escape presses ask no second question.
    if (cancelled_) return;
    // Any answer but Yes leaves the operation running and the button enabled.
    if (confirm_ && ShowMessageBox(question_, DialogType::Confirmation, mbYes | mbNo) != mrYes) return;
    cancelled_ = true;
    cancel_->setEnabled(false);
}

void TProgressWindow::closeEvent(QCloseEvent* event) {
    // The window goes when its operation ends; closing it by hand means cancelling.
    if (cancel_->isVisible() && bar_->value() < bar_->maximum()) RequestCancel();
    event->ignore();
}

void TProgressWindow::reject() {
    // Escape cancels only while the Cancel button is visible, and never closes the dialog, since
    // QDialog::reject is not called.
    if (cancel_->isVisible()) RequestCancel();
}

}  // namespace vk::app
