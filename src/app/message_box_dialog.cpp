/*
 * Builds the program's modal message box from a MessageBoxRequest. The constructor lays out the
 * icon, the plain text, the buttons and the optional check box. Each button's click calls Finish
 * with its result, which stores the answer and closes the dialog. Run creates the dialog on the
 * stack, centres it over its owner, waits in exec, then copies the check box state back into the
 * request and returns the stored answer. The table of standard buttons supplies both the German
 * captions and the default button order.
 */
#include "app/message_box_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/window_geometry.h"

namespace vk::app {

namespace {

// Ties a request's button flag to the result a click returns and to the caption shown on the
// button.
struct StandardButton {
    MsgButton button;
    int result;
    const char* caption;
};

// The order in which standard buttons stand when no custom order is given.
const StandardButton kStandardButtons[] = {
    {mbYes, mrYes, "Ja"},
    {mbNo, mrNo, "Nein"},
    {mbOK, mrOk, "OK"},
    {mbCancel, mrCancel, "Abbrechen"},
    {mbAbort, mrAbort, "Abbrechen"},
    {mbRetry, mrRetry, "Wiederholen"},
    {mbIgnore, mrIgnore, "Ignorieren"},
    {mbAll, mrAll, "Alle"},
    {mbNoToAll, mrNoToAll, "Nein für alle"},
    {mbYesToAll, mrYesToAll, "Ja für alle"},
    {mbHelp, mrHelp, "Hilfe"},
};

// Custom gets no icon; SP_CustomBase serves as the "no icon" marker that the constructor checks.
QStyle::StandardPixmap IconOf(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case DialogType::Error:
        return QStyle::SP_MessageBoxCritical;
    case DialogType::Information:
        return QStyle::SP_MessageBoxInformation;
    case DialogType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case DialogType::Custom:
        break;
    }
    return QStyle::SP_CustomBase;
}

}  // namespace

// The first table entry with this flag wins, so mbCancel and mbAbort both read "Abbrechen". A flag
// that is not in the table gives an empty string.
QString StandardButtonCaption(MsgButton button) {
    for (const StandardButton& b : kStandardButtons) {
        if (b.button == button) return QString::fromUtf8(b.caption);
    }
    return {};
}

QString DialogTypeCaption(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QStringLiteral("Warnung");
    case DialogType::Error:
        return QStringLiteral("Fehler");
    case DialogType::Information:
        return QStringLiteral("Information");
    case DialogType::Confirmation:
        return QStringLiteral("Bestätigen");
    case DialogType::Custom:
        break;
    }
    // Custom, and any value the switch does not name, fall back to the application's display name.
    return QApplication::applicationDisplayName();
}

// Doubling each "&" makes Qt show one literal "&" instead of a shortcut, so "Laden & Speichern" is
// set as "Laden && Speichern".
QString LiteralMnemonicText(const QString& text) {
    QString result = text;
    return result.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TMessageBoxDialog::TMessageBoxDialog(const MessageBoxRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(DialogTypeCaption(request.type));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    const QStyle::StandardPixmap icon = IconOf(request.type);
    // For the Custom type no icon label is added, so the text stands alone in the top row.
    if (icon != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    text_ = new QLabel;
    text_->setTextFormat(Qt::PlainText);
    text_->setText(QString::fromStdString(request.text));
    text_->setWordWrap(true);
    // As wide as the longest line, up to a readable width; longer lines wrap.
    int longest = 0;
    for (const QString& line : text_->text().split('\n'))
        longest = std::max(longest, text_->fontMetrics().horizontalAdvance(line));
    // Example: lines of 300 and 600 pixels give longest = 600, and the minimum width is min(604,
    // 520) = 520. Such text may grow to 560 pixels and then wraps.
    text_->setMinimumWidth(std::min(longest + 4, 520));
    text_->setMaximumWidth(560);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(text_, 1);

    // The shown buttons: those named by custom captions first, in their order, then the rest.
    std::vector<std::pair<int, QString>> shown;
    auto contains = [&](int result) {
        for (const auto& s : shown)
            if (s.first == result) return true;
        return false;
    };
    // A custom caption is used only if its result belongs to a button in request.buttons, and a
    // repeated result keeps its first caption. For example, captions {mrYes "Speichern"} with
    // buttons Yes|No show "Speichern", then "Nein".
    for (const ButtonCaption& caption : request.captions) {
        bool present = false;
        for (const StandardButton& b : kStandardButtons)
            if (b.result == caption.result && (request.buttons & b.button)) present = true;
        if (present && !contains(caption.result))
            shown.emplace_back(caption.result, QString::fromStdString(caption.caption));
    }
    // Requested buttons without a custom caption follow in table order.
    for (const StandardButton& b : kStandardButtons) {
        if ((request.buttons & b.button) && !contains(b.result))
            shown.emplace_back(b.result, QString::fromUtf8(b.caption));
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    for (const auto& [result, caption] : shown) {
        auto* button = new QPushButton(LiteralMnemonicText(caption));
        // Auto-default is off, so Enter presses only the button marked default below, not
        // whichever button has focus.
        button->setAutoDefault(false);
        // Each button is at least 75 pixels wide, or the caption width plus 20 if that is wider.
        button->setMinimumWidth(std::max(75, button->fontMetrics().horizontalAdvance(caption) + 20));
        const int answer = result;
        connect(button, &QPushButton::clicked, this, [this, answer] { Finish(answer); });
        // If defaultResult matches no shown button, no button becomes default or receives focus.
        if (result == request.defaultResult) {
            button->setDefault(true);
        }
        buttons_.push_back(button);
        results_.push_back(result);
        row->addWidget(button);
    }
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 10);
    layout->setSpacing(14);
    layout->addLayout(top);
    layout->addLayout(row);
    if (request.showCheck) {
        check_ = new QCheckBox(LiteralMnemonicText(QString::fromStdString(request.checkCaption)));
        check_->setChecked(request.checked);
        layout->addWidget(check_);
    }
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab order follows the shown order, left to right.
    for (std::size_t i = 1; i < buttons_.size(); ++i) setTabOrder(buttons_[i - 1], buttons_[i]);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (results_[i] == request.defaultResult) buttons_[i]->setFocus();
}

// Gives mrNone for a button that does not belong to this dialog.
int TMessageBoxDialog::ResultOf(const QPushButton* button) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == button) return results_[i];
    return mrNone;
}

// Returns false when the request asked for no check box.
bool TMessageBoxDialog::Checked() const { return check_ && check_->isChecked(); }

void TMessageBoxDialog::Finish(int answer) {
    answer_ = answer;
    done(answer);
}

// Escape and the window's close button come here, so answer_ is set on every way of closing.
void TMessageBoxDialog::reject() { Finish(mrCancel); }

int TMessageBoxDialog::Run(MessageBoxRequest& request, QWidget* parent) {
    TMessageBoxDialog dialog(request, parent);
    CenterOverOwner(dialog);
    dialog.exec();
    // When no check box was shown, request.checked is left as it was.
    if (request.showCheck) request.checked = dialog.Checked();
    return dialog.Answer();
}

}  // namespace vk::app
