/*
 * Builds a modal dialog that edits one field formatter in place: either a date formatter (display
 * mode plus a user pattern, with a live preview) or a constant text (with its length shown). The
 * constructor that runs decides the page, and only that constructor's pointer, date_ or constant_,
 * is set; accept checks date_ to know which formatter to write back. Both constructors end in
 * Finish, which adds the title, the OK/Cancel row and an F1 help shortcut. The formatter changes
 * only in accept, so Cancel leaves it as it was. TQtFieldOptionsDialog runs the dialog modally and
 * reports whether it was accepted.
 */
#include "app/field_options_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/dialog_texts.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/qt_user_interaction.h"
#include "common/codepage.h"
#include "common/date_time.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "fields/field_formatters.h"

namespace vk::app {

namespace {
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
}  // namespace

TFieldOptionsDialog::TFieldOptionsDialog(TDatetimeUtils& formatter, QWidget* parent)
    : QDialog(parent), date_(&formatter) {
    mode_ = new QButtonGroup(this);
    auto* box = new QGroupBox(T(dialog_texts::kDateFormatBox));
    auto* layout = new QVBoxLayout(box);
    // The radio button ids are the formatter's mode values, so checkedId can be cast straight back
    // to a mode in UpdatePreview and accept.
    for (auto [caption, id] : {std::pair{dialog_texts::kDateSystemShort, int(TDatetimeUtils::ModeShort)},
                               std::pair{dialog_texts::kDateSystemLong, int(TDatetimeUtils::ModeLong)},
                               std::pair{dialog_texts::kDateUser, int(TDatetimeUtils::ModeUser)}}) {
        auto* button = new QRadioButton(T(caption));
        mode_->addButton(button, id);
        layout->addWidget(button);
    }
    patterns_ = new QComboBox;
    patterns_->setEditable(true);
    int selected = 0;
    // DatePatternList is handed selected, and its value afterwards becomes the current index; it
    // starts at 0, so the first pattern is current unless the call changes it.
    for (const std::string& pattern : DatePatternList(formatter.DateFormat, selected)) patterns_->addItem(Q(pattern));
    patterns_->setCurrentIndex(selected);
    layout->addWidget(patterns_);
    preview_ = new QLineEdit;
    preview_->setReadOnly(true);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(new QLabel(T(dialog_texts::kPreview)));
    previewRow->addWidget(preview_, 1);
    layout->addLayout(previewRow);

    // Any stored mode other than short or long is shown as the user mode, so button(mode) always
    // finds one of the three buttons and is never null here.
    const int mode = formatter.Mode == TDatetimeUtils::ModeShort || formatter.Mode == TDatetimeUtils::ModeLong
                         ? int(formatter.Mode)
                         : int(TDatetimeUtils::ModeUser);
    mode_->button(mode)->setChecked(true);
    connect(mode_, &QButtonGroup::idClicked, this, [this] { Guarded([this] { UpdatePreview(); }); });
    connect(patterns_, &QComboBox::currentTextChanged, this, [this] { Guarded([this] { UpdatePreview(); }); });
    // Called once by hand because setCurrentIndex and setChecked ran before the connections above
    // and so did not refresh the preview.
    UpdatePreview();
    Finish(box, kFieldOptionsDateTitle);
}

TFieldOptionsDialog::TFieldOptionsDialog(TKonstanteUtils& formatter, QWidget* parent)
    : QDialog(parent), constant_(&formatter) {
    text_ = new QLineEdit(Q(formatter.Text));
    text_->setMaxLength(dialog_texts::kMaxConstantLength);
    length_ = new QLineEdit;
    length_->setReadOnly(true);
    // The length is counted on the UTF-8 std::string, not on the QString; follow is also called
    // once so the starting text's length shows before any edit.
    auto follow = [this] { length_->setText(QString::number(Utf8Length(S(text_->text())))); };
    connect(text_, &QLineEdit::textChanged, this, follow);
    follow();
    auto* box = new QGroupBox(T(dialog_texts::kConstantBox));
    auto* form = new QFormLayout(box);
    form->addRow(T(dialog_texts::kConstantText), text_);
    form->addRow(T(dialog_texts::kConstantLength), length_);
    Finish(box, kFieldOptionsConstantTitle);
    text_->setFocus();
}

// Shared tail of both constructors; it must run after the page is built, because it lays the page
// out above the OK/Cancel row.
void TFieldOptionsDialog::Finish(QWidget* page, const char* title) {
    setWindowTitle(T(title));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QHBoxLayout* buttons = NewOkCancelRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { Guarded([] { ShowHelp(kFieldOptionsHelpContext); }); });
}

// Only the user mode lets the pattern be edited, but the preview always takes the combo's current
// text together with the time from Now().
void TFieldOptionsDialog::UpdatePreview() {
    const auto mode = static_cast<std::uint8_t>(mode_->checkedId());
    patterns_->setEnabled(mode == TDatetimeUtils::ModeUser);
    preview_->setText(Q(DatePreview(mode, S(patterns_->currentText()), Now())));
}

void TFieldOptionsDialog::accept() {
    bool close = false;
    // close is set only at the end of the body, so an early return after a rejected text keeps the
    // dialog open.
    Guarded([this, &close] {
        if (date_) {
            date_->Mode = static_cast<std::uint8_t>(mode_->checkedId());
            // DateFormat is written only in user mode; for short or long mode it keeps its earlier
            // value.
            if (date_->Mode == TDatetimeUtils::ModeUser) date_->DateFormat = S(patterns_->currentText());
        } else {
            // The text is checked on a separate TKonstanteUtils, so a rejected text never reaches
            // the edited formatter; a non-empty message means rejection.
            TKonstanteUtils check;
            check.Text = S(text_->text());
            const std::string message = check.CheckText();
            if (!message.empty()) {
                ShowMessageBox(message, DialogType::Error);
                text_->setFocus();
                return;
            }
            constant_->Text = check.Text;
        }
        close = true;
    });
    if (close) QDialog::accept();
}

// The owner window is not used; the parent comes from TQtUserInteraction::DialogParent(), and the
// result is true only when OK closes the dialog.
bool TQtFieldOptionsDialog::EditDate(TWindowRef, TDatetimeUtils& formatter) {
    TFieldOptionsDialog dialog(formatter, TQtUserInteraction::DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool TQtFieldOptionsDialog::EditConstant(TWindowRef, TKonstanteUtils& formatter) {
    TFieldOptionsDialog dialog(formatter, TQtUserInteraction::DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vk::app
