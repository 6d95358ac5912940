#pragma once
// The field options dialog: one page, chosen at creation and shown without tabs — the date
// format of the franking date or the text of the filler field.
#include <QDialog>

#include "fields/field_option_editors.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace vk::app {

class TFieldOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TFieldOptionsDialog(TDatetimeUtils& formatter, QWidget* parent = nullptr);
    TFieldOptionsDialog(TKonstanteUtils& formatter, QWidget* parent = nullptr);

    QButtonGroup* ModeGroup() const { return mode_; }
    QComboBox* PatternCombo() const { return patterns_; }
    QLineEdit* PreviewEdit() const { return preview_; }
    QLineEdit* TextEdit() const { return text_; }
    QLineEdit* LengthEdit() const { return length_; }

    void accept() override;

private:
    void Finish(QWidget* page, const char* title);
    void UpdatePreview();

    TDatetimeUtils* date_ = nullptr;
    TKonstanteUtils* constant_ = nullptr;
    QButtonGroup* mode_ = nullptr;
    QComboBox* patterns_ = nullptr;
    QLineEdit* preview_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* length_ = nullptr;
};

// The dialog as the options editors ask for it.
class TQtFieldOptionsDialog : public IFieldOptionsDialog {
public:
    bool EditDate(TWindowRef owner, TDatetimeUtils& formatter) override;
    bool EditConstant(TWindowRef owner, TKonstanteUtils& formatter) override;
};

}  // namespace vk::app
