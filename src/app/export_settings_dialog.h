#pragma once
// The dialog "Export-Format": page "Format" (file format, its options, the description flag)
// and page "Felder" (the export field list with its properties). The state and rules live in
// TExportSettingsModel; the windows show it and forward changes.
#include <QDialog>
#include <QTimer>
#include <vector>

#include "converter/converter_dialogs.h"
#include "export/export_settings_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QAction;

namespace vk::app {

class TExportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { FormatPage = 0, FieldsPage = 1 };
    TExportSettingsDialog(TExportSettingsRequest& request, QWidget* parent = nullptr);

    TExportSettingsModel& Model() { return model_; }
    QTabWidget* Pages() const { return pages_; }
    QComboBox* FormatCombo() const { return formatCombo_; }
    QPushButton* OptionsButton() const { return optionsButton_; }
    QCheckBox* DescriptionBox() const { return description_; }
    QLabel* DescriptionFileLabel() const { return descriptionFile_; }
    QTreeWidget* FieldList() const { return fieldList_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QSpinBox* WidthEdit() const { return widthEdit_; }
    QSpinBox* DecimalsEdit() const { return decimalsEdit_; }
    QComboBox* TypeCombo() const { return typeCombo_; }
    QPushButton* AddButton() const { return addButton_; }
    QPushButton* RemoveButton() const { return removeButton_; }
    QPushButton* RemoveAllButton() const { return removeAllButton_; }
    QPushButton* UpButton() const { return upButton_; }
    QPushButton* DownButton() const { return downButton_; }
    QPushButton* EditOptionsButton() const { return editOptionsButton_; }
    QGroupBox* PropertiesBox() const { return properties_; }
    int HelpContext() const;

    // The field list shown anew (names made unique, widths as the format writes them).
    void RefreshFieldList();
    void AddFields();
    void RemoveFields();
    void RemoveAllFields();
    void MoveSelected(int delta);
    void SetDefaultNames(TDefaultNameVariant variant);
    void EditFieldOptions();
    // Validates and takes over the name edit (also when OK is pressed while editing).
    void CommitNameEdit();
    // Moves one row to the position of another (what a drop does).
    void DropRow(int from, int to);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeFormatPage(const TExportSettingsRequest& request);
    QWidget* MakeFieldsPage();
    void FormatChanged(int index);
    void PageChanged(int index);
    std::vector<int> SelectedRows() const;
    TDataFieldDef* SelectedField() const;  // exactly one selected row, else nullptr
    void SelectRow(int row);
    void ShowFieldProperties();
    void UpdateColumnWidths();
    void DragScroll();

    TExportSettingsRequest& request_;
    TExportSettingsModel model_;
    bool droppedShown_ = false;
    bool filling_ = false;  // the properties box is being filled: no user edits
    bool committingName_ = false;
    QTabWidget* pages_ = nullptr;
    QComboBox* formatCombo_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    QCheckBox* description_ = nullptr;
    QLabel* descriptionFile_ = nullptr;
    QTreeWidget* fieldList_ = nullptr;
    QGroupBox* properties_ = nullptr;
    QLabel* indexLabel_ = nullptr;
    QLabel* indexValue_ = nullptr;
    QLabel* contentLabel_ = nullptr;
    QLabel* contentValue_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QSpinBox* widthEdit_ = nullptr;
    QLabel* decimalsLabel_ = nullptr;
    QSpinBox* decimalsEdit_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QComboBox* typeCombo_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* removeAllButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* editOptionsButton_ = nullptr;
    QAction* actShort_ = nullptr;
    QAction* actLong_ = nullptr;
    QAction* actLongNoGroup_ = nullptr;
    QAction* actRemove_ = nullptr;
    QTimer dragTimer_;
    int dragRow_ = -1;
    int rowHeight_ = 16;
};

}  // namespace vk::app
