/*
 * Edits the XML export options of a TXMLExportFilter. The constructor fills the fields from
 * ReadXmlChoices, and accept checks both element names before ApplyXmlChoices writes all four
 * values back. A refused name keeps the dialog open with the focus on that field, so the filter
 * changes only when the dialog closes through OK.
 */
#include "app/xml_options_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/dialog_texts.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "common/format.h"
#include "common/message_box.h"
#include "export/xml_export_filter.h"

namespace vk::app {

namespace {
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
}  // namespace

TXmlOptionsDialog::TXmlOptionsDialog(TXMLExportFilter& filter, QWidget* parent) : QDialog(parent), filter_(filter) {
    setWindowTitle(T(dialog_texts::kXmlCaption));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    const TXmlOptionChoices c = ReadXmlChoices(filter);

    root_ = new QLineEdit(Q(c.RootElement));
    record_ = new QLineEdit(Q(c.RecordElement));
    indentation_ = new QSpinBox;
    indentation_->setRange(-1, TXMLExportFilter::kMaxIndentation);  // -1: no indentation
    // Any negative stored value shows as -1, the lowest value the spin box allows.
    indentation_->setValue(c.Indentation < 0 ? -1 : c.Indentation);
    removeEmpty_ = new QCheckBox;
    removeEmpty_->setChecked(c.SkipEmptyFields);

    auto* box = new QGroupBox(T(dialog_texts::kXmlBox));
    auto* form = new QFormLayout(box);
    form->addRow(T(dialog_texts::kRootElement), root_);
    form->addRow(T(dialog_texts::kDataElement), record_);
    form->addRow(T(dialog_texts::kIndentation), indentation_);
    form->addRow(T(dialog_texts::kRemoveEmpty), removeEmpty_);

    QHBoxLayout* buttons = NewOkCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { Guarded([] { ShowHelp(dialog_texts::kHelpXml); }); });
}

// A valid name passes. For a questionable name the user is asked, and answering No accepts the
// name as it is. An invalid name is reported as an error and refused. In both refusing cases the
// field gets the focus.
bool TXmlOptionsDialog::NameAccepted(QLineEdit* edit, const char* caption) {
    const std::string name = S(edit->text());
    switch (CheckXmlElementName(name)) {
    case TXmlNameVerdict::Valid:
        return true;
    case TXmlNameVerdict::Questionable:
        if (ShowMessageBox(vk::Format(dialog_texts::kNotAnXmlName, name, caption), DialogType::Confirmation,
                           mbYes | mbNo) == mrNo)
            return true;
        break;
    case TXmlNameVerdict::Invalid:
        ShowMessageBox(vk::Format(dialog_texts::kNeverAnXmlName, name, caption), DialogType::Error);
        break;
    }
    edit->setFocus();
    return false;
}

void TXmlOptionsDialog::accept() {
    bool close = false;
    Guarded([this, &close] {
        // The root name is checked first; when it is refused the record name is not checked, so at
        // most one refusal is reported at a time.
        if (!NameAccepted(root_, dialog_texts::kRootElement) || !NameAccepted(record_, dialog_texts::kDataElement))
            return;
        ApplyXmlChoices({S(root_->text()), S(record_->text()), indentation_->value(), removeEmpty_->isChecked()},
                        filter_);
        close = true;
    });
    // The base accept runs outside Guarded and only after the choices were applied, so an
    // exception caught by Guarded leaves the dialog open.
    if (close) QDialog::accept();
}

}  // namespace vk::app
