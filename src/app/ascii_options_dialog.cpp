/*
 * Builds the options dialog for text export and writes the result back into the export filter. The
 * constructor reads the current settings once with ReadAsciiChoices and then builds only one of
 * two pages, the delimited page or the fixed-width page. Each page creates its own subset of the
 * member controls, and the members of the other page stay null. UpdateForm and Choices both branch
 * on fixedWidth_, so they only touch controls that exist. accept turns the controls back into
 * choices, hands them to ApplyAsciiChoices, and closes only when that call reports no message.
 */
#include "app/ascii_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/dialog_texts.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "common/message_box.h"
#include "export/ascii_export_filter.h"

namespace vk::app {

namespace {
// Conversions between UTF-8 C strings, std::string and QString. They are used so the German
// captions from dialog_texts keep their umlauts.
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The button's id is the numeric value of a choice enum or charset constant. This lets checkedId()
// be cast straight back to the enum in Choices and UpdateForm.
QRadioButton* AddRadio(QButtonGroup* group, QLayout* layout, const char* caption, int id) {
    auto* button = new QRadioButton(T(caption));
    group->addButton(button, id);
    layout->addWidget(button);
    return button;
}

// The length limit comes from the filter's kShortTextLength, so the dialog cannot hold more text
// than the filter accepts. The 60-pixel width keeps the edit beside its radio button.
QLineEdit* ShortEdit(const std::string& text) {
    auto* edit = new QLineEdit(Q(text));
    edit->setMaxLength(static_cast<int>(TASCIIExportFilter::kShortTextLength));
    edit->setMaximumWidth(60);
    return edit;
}

// A box with the four named separators and "Andere Zeichen" with its edit.
QGroupBox* LineChoiceBox(const char* caption, QButtonGroup* group, QLineEdit* edit, TLineChoice selected) {
    auto* box = new QGroupBox(T(caption));
    auto* layout = new QVBoxLayout(box);
    // Ids follow TLineChoice, so the same box serves both the field separator and the line end.
    AddRadio(group, layout, dialog_texts::kLf, static_cast<int>(TLineChoice::Lf));
    AddRadio(group, layout, dialog_texts::kCr, static_cast<int>(TLineChoice::Cr));
    AddRadio(group, layout, dialog_texts::kCrLf, static_cast<int>(TLineChoice::CrLf));
    AddRadio(group, layout, dialog_texts::kTab, static_cast<int>(TLineChoice::Tab));
    auto* other = new QHBoxLayout;
    AddRadio(group, other, dialog_texts::kOther, static_cast<int>(TLineChoice::Other));
    other->addWidget(edit);
    other->addStretch(1);
    layout->addLayout(other);
    // Preselects the stored choice. `selected` must be one of the five ids added above, because
    // button() only finds ids that are in the group.
    group->button(static_cast<int>(selected))->setChecked(true);
    return box;
}
}  // namespace

TAsciiOptionsDialog::TAsciiOptionsDialog(TASCIIExportFilter& filter, bool fixedWidth, QWidget* parent)
    : QDialog(parent), filter_(filter), fixedWidth_(fixedWidth) {
    setWindowTitle(T(dialog_texts::kAsciiCaption));
    // F1 replaces the title-bar help button. The fixed-size hint matches the SetFixedSize
    // constraint set below.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    // The filter is read only here. Later changes to the controls reach the filter only through
    // accept.
    const TAsciiOptionChoices choices = ReadAsciiChoices(filter, fixedWidth);

    // OK is connected to QDialog::accept, which is virtual, so pressing OK runs this class's
    // accept override with its checks.
    QHBoxLayout* buttons = NewOkCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    // Only the chosen page is built, so every member that belongs to the other page keeps its
    // nullptr.
    layout->addWidget(fixedWidth ? FixedPage(choices) : DelimitedPage(choices));
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must run after the page exists: it sets the initial enabled state of the "Andere Zeichen"
    // edits and of the ragged box from the preselected radios.
    UpdateForm();

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // Guarded wraps the help call, the same way every other user action in this dialog is wrapped.
    connect(f1, &QShortcut::activated, this, [this] { Guarded([this] { ShowHelp(HelpContext()); }); });
}

int TAsciiOptionsDialog::HelpContext() const {
    // Which help topic applies depends only on which page was built.
    return fixedWidth_ ? dialog_texts::kHelpAsciiFixed : dialog_texts::kHelpAsciiDelimited;
}

QWidget* TAsciiOptionsDialog::DelimitedPage(const TAsciiOptionChoices& c) {
    // The header checkbox and the separator, line-end and quote controls exist only on this page.
    // Choices reads them only when fixedWidth_ is false.
    writeHeader_ = new QCheckBox(T(dialog_texts::kWriteHeader));
    writeHeader_->setChecked(c.WriteHeader);
    // Button groups are not widgets, so they are parented to the dialog to share its lifetime.
    separator_ = new QButtonGroup(this);
    separatorEdit_ = ShortEdit(c.SeparatorText);
    lineEnd_ = new QButtonGroup(this);
    lineEndEdit_ = ShortEdit(c.LineEndText);

    quote_ = new QButtonGroup(this);
    auto* quoteBox = new QGroupBox(T(dialog_texts::kQuoteBox));
    auto* quoteLayout = new QVBoxLayout(quoteBox);
    AddRadio(quote_, quoteLayout, dialog_texts::kQuoteNone, static_cast<int>(TQuoteChoice::None));
    AddRadio(quote_, quoteLayout, dialog_texts::kQuoteAll, static_cast<int>(TQuoteChoice::All));
    AddRadio(quote_, quoteLayout, dialog_texts::kQuoteText, static_cast<int>(TQuoteChoice::TextOnly));
    // c.Quote must be a TQuoteChoice value that was added above, or button() finds nothing.
    quote_->button(static_cast<int>(c.Quote))->setChecked(true);

    charset_ = new QButtonGroup(this);
    auto* charsetBox = new QGroupBox(T(dialog_texts::kCharsetBox));
    auto* charsetLayout = new QVBoxLayout(charsetBox);
    AddRadio(charset_, charsetLayout, dialog_texts::kCharsetWin, kCharsetWindows);
    AddRadio(charset_, charsetLayout, dialog_texts::kCharsetDos, kCharsetDos);
    AddRadio(charset_, charsetLayout, dialog_texts::kCharsetUtf8, kCharsetUtf8);
    // The charset ids are the kCharset constants, and c.Charset has to be one of those three.
    charset_->button(c.Charset)->setChecked(true);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(writeHeader_, 0, 0, 1, 2);
    // The separator box sits on the left and the line-end box on the right. Both are built by the
    // same helper with their own group and edit.
    grid->addWidget(LineChoiceBox(dialog_texts::kSeparatorBox, separator_, separatorEdit_, c.Separator), 1, 0);
    grid->addWidget(LineChoiceBox(dialog_texts::kLineEndBox, lineEnd_, lineEndEdit_, c.LineEnd), 1, 1);
    grid->addWidget(quoteBox, 2, 0);
    grid->addWidget(charsetBox, 2, 1);
    // idClicked fires only on user clicks. The initial enabled state therefore comes from the
    // UpdateForm call in the constructor.
    connect(separator_, &QButtonGroup::idClicked, this, [this] { UpdateForm(); });
    connect(lineEnd_, &QButtonGroup::idClicked, this, [this] { UpdateForm(); });
    return page;
}

QWidget* TAsciiOptionsDialog::FixedPage(const TAsciiOptionChoices& c) {
    // The INF checkbox, the fixed line-end group, its edit and the ragged box exist only on this
    // page.
    infFile_ = new QCheckBox(T(dialog_texts::kCreateInf));
    infFile_->setChecked(c.WriteInfFile);

    fixedEol_ = new QButtonGroup(this);
    fixedEolEdit_ = ShortEdit(c.FixedLineEndText);
    ragged_ = new QCheckBox(T(dialog_texts::kRagged));
    ragged_->setChecked(c.Ragged);
    auto* eolBox = new QGroupBox(T(dialog_texts::kLineEndBox));
    auto* eolLayout = new QVBoxLayout(eolBox);
    AddRadio(fixedEol_, eolLayout, dialog_texts::kEolNone, static_cast<int>(TFixedLineEnd::None));
    auto* crlf = new QHBoxLayout;
    AddRadio(fixedEol_, crlf, dialog_texts::kEolCrLf, static_cast<int>(TFixedLineEnd::CrLf));
    // The ragged box sits in the same row as the CR/LF radio, because UpdateForm enables it only
    // while CR/LF is chosen.
    crlf->addWidget(ragged_);
    crlf->addStretch(1);
    eolLayout->addLayout(crlf);
    auto* other = new QHBoxLayout;
    AddRadio(fixedEol_, other, dialog_texts::kEolOther, static_cast<int>(TFixedLineEnd::Other));
    other->addWidget(fixedEolEdit_);
    other->addStretch(1);
    eolLayout->addLayout(other);
    // c.FixedLineEnd must be one of the three TFixedLineEnd ids added above.
    fixedEol_->button(static_cast<int>(c.FixedLineEnd))->setChecked(true);

    // Same charset ids as on the delimited page, with captions that carry accelerator keys.
    charset_ = new QButtonGroup(this);
    auto* charsetBox = new QGroupBox(T(dialog_texts::kCharsetBox));
    auto* charsetLayout = new QVBoxLayout(charsetBox);
    AddRadio(charset_, charsetLayout, dialog_texts::kFixedCharsetWin, kCharsetWindows);
    AddRadio(charset_, charsetLayout, dialog_texts::kFixedCharsetDos, kCharsetDos);
    AddRadio(charset_, charsetLayout, dialog_texts::kFixedCharsetUtf8, kCharsetUtf8);
    charset_->button(c.Charset)->setChecked(true);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(infFile_);
    layout->addWidget(eolBox);
    layout->addWidget(charsetBox);
    // Only the line-end group affects other controls here, so only it triggers UpdateForm.
    connect(fixedEol_, &QButtonGroup::idClicked, this, [this] { UpdateForm(); });
    return page;
}

// Enables an edit only while its "Andere Zeichen" radio is checked. For example, choosing Tab as
// the separator disables the separator edit, and choosing Other enables it again.
void TAsciiOptionsDialog::UpdateForm() {
    if (fixedWidth_) {
        // On the fixed page, Other enables the custom text and CR/LF enables the ragged option.
        // "Kein Satztrenner" disables both.
        fixedEolEdit_->setEnabled(fixedEol_->checkedId() == static_cast<int>(TFixedLineEnd::Other));
        ragged_->setEnabled(fixedEol_->checkedId() == static_cast<int>(TFixedLineEnd::CrLf));
        return;
    }
    separatorEdit_->setEnabled(separator_->checkedId() == static_cast<int>(TLineChoice::Other));
    lineEndEdit_->setEnabled(lineEnd_->checkedId() == static_cast<int>(TLineChoice::Other));
}

// Only the fields of the page that was built are set. The rest keep their TAsciiOptionChoices
// defaults. Edit texts are read even while the edit is disabled, so ApplyAsciiChoices decides
// whether they matter.
TAsciiOptionChoices TAsciiOptionsDialog::Choices() const {
    TAsciiOptionChoices c;
    c.FixedWidth = fixedWidth_;
    // The charset group exists on both pages, so it is read before the branch.
    c.Charset = charset_->checkedId();
    if (fixedWidth_) {
        c.WriteInfFile = infFile_->isChecked();
        c.FixedLineEnd = static_cast<TFixedLineEnd>(fixedEol_->checkedId());
        c.FixedLineEndText = S(fixedEolEdit_->text());
        c.Ragged = ragged_->isChecked();
        return c;
    }
    c.WriteHeader = writeHeader_->isChecked();
    c.Separator = static_cast<TLineChoice>(separator_->checkedId());
    c.SeparatorText = S(separatorEdit_->text());
    c.LineEnd = static_cast<TLineChoice>(lineEnd_->checkedId());
    c.LineEndText = S(lineEndEdit_->text());
    c.Quote = static_cast<TQuoteChoice>(quote_->checkedId());
    return c;
}

// Closes the dialog only when ApplyAsciiChoices returns an empty message. A non-empty message is
// shown as an error and the dialog stays open so the input can be corrected.
void TAsciiOptionsDialog::accept() {
    bool close = false;
    Guarded([this, &close] {
        const std::string message = ApplyAsciiChoices(Choices(), filter_);
        if (!message.empty()) {
            ShowMessageBox(message, DialogType::Error);
            return;
        }
        close = true;
    });
    // If the wrapped code leaves before setting close, the dialog does not close.
    if (close) QDialog::accept();
}

}  // namespace vk::app
