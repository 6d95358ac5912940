#pragma once
// The dialog "XML-Export Einstellungen": root and record element names, indentation depth and
// leaving out empty fields. The filter is changed only by an accepted OK.
#include <QDialog>

#include "export/option_dialog_choices.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace vk {
class TXMLExportFilter;
}

namespace vk::app {

class TXmlOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TXmlOptionsDialog(TXMLExportFilter& filter, QWidget* parent = nullptr);

    QLineEdit* RootEdit() const { return root_; }
    QLineEdit* RecordEdit() const { return record_; }
    QSpinBox* IndentationEdit() const { return indentation_; }
    QCheckBox* RemoveEmptyBox() const { return removeEmpty_; }

    void accept() override;

private:
    // False when the name is refused or the user wants to correct it (the focus goes there).
    bool NameAccepted(QLineEdit* edit, const char* caption);

    TXMLExportFilter& filter_;
    QLineEdit* root_;
    QLineEdit* record_;
    QSpinBox* indentation_;
    QCheckBox* removeEmpty_;
};

}  // namespace vk::app
