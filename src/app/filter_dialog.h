#pragma once
// The dialog "Filtern & Sortieren": one tab per filter (its values with ticks, in a model-based
// list that stays fast with tens of thousands of values) and the tab "Sortierung". The state
// lives in TFilterEdit; the windows show it and forward changes.
#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "converter/filter_edit.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace vk::app {

// The values of one filter tab: "Auswahl" (tick), "Wert", "Beschreibung", "Anzahl".
class TFilterValueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ChoiceColumn, ValueColumn, DescriptionColumn, CountColumn, ColumnCount };
    TFilterValueModel(TFilterEdit& edit, int tab, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After a change of many ticks or of the activation (rows enable with it).
    void TicksChanged();

private:
    TFilterEdit& edit_;
    int tab_;
};

class TFilterDialog : public QDialog {
    Q_OBJECT
public:
    TFilterDialog(TFilterEditRequest& request, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    QCheckBox* ActivateBox(int tab) const { return tabs_.at(tab).Activate; }
    QTreeView* ValueList(int tab) const { return tabs_.at(tab).List; }
    QPushButton* SelectAllButton(int tab) const { return tabs_.at(tab).SelectAll; }
    QPushButton* ClearButton(int tab) const { return tabs_.at(tab).Clear; }
    QListWidget* SortList() const { return sortList_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }
    const TFilterEdit& Edit() const { return edit_; }
    int HelpContext() const;

    void accept() override;

private:
    struct TTabControls {
        QCheckBox* Activate = nullptr;
        QTreeView* List = nullptr;
        QPushButton* SelectAll = nullptr;
        QPushButton* Clear = nullptr;
        TFilterValueModel* Model = nullptr;
    };
    QWidget* FilterPage(int tab);
    QWidget* SortPage();
    void UpdateTab(int tab);
    void FillSortList(int current);
    void UpdateSortButtons();

    TFilterEdit edit_;
    QTabWidget* pages_ = nullptr;
    std::vector<TTabControls> tabs_;
    QListWidget* sortList_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

}  // namespace vk::app
