#pragma once
// The dialog "Datenfelder auswählen": the catalogue as a tree with a tick per field and the
// explanation of the focused field. Options edited here stay with the chosen field; the
// catalogue is never changed.
#include <QDialog>
#include <vector>

#include "fields/field_selection.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vk {
class TDataFieldDefsEx;
class TDataFieldDefs;
class TDataGroup;
}  // namespace vk

namespace vk::app {

class TFieldSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // `result`: the chosen fields (copies), rebuilt on OK.
    TFieldSelectionDialog(TDataFieldDefsEx& catalogue, TDataFieldDefs& result, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return tree_; }
    QLabel* Explanation() const { return explanation_; }
    QPushButton* EditOptionsButton() const { return editOptions_; }
    // The field item of a catalogue definition, or nullptr.
    QTreeWidgetItem* ItemOf(const TDataFieldDef* field) const;
    void EditFocusedOptions();

    void accept() override;

private:
    void AddField(QTreeWidgetItem* parent, const TDataFieldDef* field);
    void AddGroup(QTreeWidgetItem* parent, const TDataGroup& group);
    int NodeOf(const QTreeWidgetItem* item) const;  // -1 for a group
    void FocusChanged();

    TDataFieldDefsEx& catalogue_;
    TDataFieldDefs& result_;
    std::vector<TFieldSelectionNode> nodes_;
    std::vector<QTreeWidgetItem*> items_;
    QTreeWidget* tree_;
    QLabel* explanation_;
    QPushButton* editOptions_;
};

}  // namespace vk::app
