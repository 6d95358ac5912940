#pragma once
// The dialog "Dateien auswählen": the source list as a tree (archives with their files), adding
// and removing files, files that fail the check in red. The rules live in TfcSourceListEdit;
// "Abbrechen" brings the opening list back exactly.
#include <QDialog>
#include <string>
#include <vector>

#include "converter/source_list_edit.h"

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vk::app {

class TSourceListEditor : public QDialog {
    Q_OBJECT
public:
    TSourceListEditor(TfcSourceListEdit& edit, const std::string& caption, const std::string& filter, int helpContext,
                      QWidget* parent = nullptr);
    ~TSourceListEditor() override;

    void AddFiles();
    void RemoveSelected();
    void RemoveAll();

    QTreeWidget* Tree() const { return tree_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* RemoveAllButton() const { return removeAll_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // "+" adds files, "-" removes the selected one, wherever the focus is in the window; true when
    // the key was one of them.
    bool HandleListKey(const QKeyEvent& event);
    void Rebuild(std::string selectPath = {});
    void SelectListIndex(int index);
    const TSourceListRow* SelectedRow() const;
    void UpdateButtons();
    void ShowContextMenu(const QPoint& position);

    TfcSourceListEdit& edit_;
    std::string filter_;
    std::vector<TSourceListRow> rows_;
    QTreeWidget* tree_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* removeAll_;
    QPushButton* ok_;
    QAction* actAdd_;
    QAction* actRemove_;
    QAction* actRemoveAll_;
};

}  // namespace vk::app
