/*
 * Declares the text-export options dialog. It keeps a reference to the filter it edits and raw
 * pointers to the controls of the page that was built. The accessors give direct access to the
 * controls. Only one page's set is non-null, and the charset group exists on both pages.
 */
#pragma once
// The dialog "ASCII-Export - Einstellungen": the delimited page (delimited text, CSV) or the
// fixed-width page. It shows TAsciiOptionChoices; the filter is changed only by an accepted OK.
#include <QDialog>

#include "export/option_dialog_choices.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vk {
class TASCIIExportFilter;
}

namespace vk::app {

// The filter passed in must outlive the dialog, because it is held by reference.
class TAsciiOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TAsciiOptionsDialog(TASCIIExportFilter& filter, bool fixedWidth, QWidget* parent = nullptr);

    // The controls' state as choices.
    TAsciiOptionChoices Choices() const;
    // Returns the help context of the fixed-width or the delimited page.
    int HelpContext() const;

    // These return nullptr when the control belongs to the page that was not built. The first five
    // and QuoteGroup exist only on the delimited page.
    QCheckBox* WriteHeaderBox() const { return writeHeader_; }
    QButtonGroup* SeparatorGroup() const { return separator_; }
    QLineEdit* SeparatorEdit() const { return separatorEdit_; }
    QButtonGroup* LineEndGroup() const { return lineEnd_; }
    QLineEdit* LineEndEdit() const { return lineEndEdit_; }
    QButtonGroup* QuoteGroup() const { return quote_; }
    QButtonGroup* CharsetGroup() const { return charset_; }
    // These three exist only on the fixed-width page.
    QCheckBox* InfFileBox() const { return infFile_; }
    QButtonGroup* FixedLineEndGroup() const { return fixedEol_; }
    QLineEdit* FixedLineEndEdit() const { return fixedEolEdit_; }
    QCheckBox* RaggedBox() const { return ragged_; }

    // Overrides QDialog::accept so that OK writes to the filter and closes only when that
    // succeeds.
    void accept() override;

private:
    QWidget* DelimitedPage(const TAsciiOptionChoices& c);
    QWidget* FixedPage(const TAsciiOptionChoices& c);
    void UpdateForm();

    TASCIIExportFilter& filter_;
    // Chooses the page, and is also the branch that UpdateForm and Choices follow.
    bool fixedWidth_;
    QCheckBox* writeHeader_ = nullptr;
    QButtonGroup* separator_ = nullptr;
    QLineEdit* separatorEdit_ = nullptr;
    QButtonGroup* lineEnd_ = nullptr;
    QLineEdit* lineEndEdit_ = nullptr;
    QButtonGroup* quote_ = nullptr;
    QButtonGroup* charset_ = nullptr;
    QCheckBox* infFile_ = nullptr;
    QButtonGroup* fixedEol_ = nullptr;
    QLineEdit* fixedEolEdit_ = nullptr;
    QCheckBox* ragged_ = nullptr;
};

}  // namespace vk::app
