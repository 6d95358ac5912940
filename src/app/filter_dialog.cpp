/*
 * Qt front end of the filter and sort editor. On each filter tab, a TFilterValueModel reads
 * values, descriptions, counts and ticks straight from the dialog's TFilterEdit and writes ticks
 * back into it. The widgets therefore never hold a copy of the values. Buttons, the context menu
 * and the activation box call TFilterEdit and then UpdateTab, which sets the enabled state of the
 * buttons and has the model repaint every row. The sort tab rebuilds its list from the edit's sort
 * fields after each move. OK runs the edit's check and applies the changes only when no tab
 * objects.
 */
#include "app/filter_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/dialog_texts.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "common/message_box.h"

namespace vk::app {

namespace {
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// ---- Value model

TFilterValueModel::TFilterValueModel(TFilterEdit& edit, int tab, QObject* parent)
    : QAbstractTableModel(parent), edit_(edit), tab_(tab) {}

// A flat table: a valid parent has no child rows, as a list view without tree decoration expects.
int TFilterValueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : edit_.RowCount(tab_); }

int TFilterValueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TFilterValueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    // The tick exists only as the check state of the choice column; every other column carries
    // display text only.
    if (role == Qt::CheckStateRole && index.column() == ChoiceColumn)
        return edit_.Ticked(tab_, row) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole) return {};
    // The row indexes Values directly, so it must lie within the tab's values.
    const TfcFilterValue& value = edit_.Filter(tab_).Values[row];
    switch (index.column()) {
    case ValueColumn:
        return Q(edit_.ValueText(tab_, row));
    case DescriptionColumn:
        return Q(value.Description);
    case CountColumn:
        return value.Count;
    default:
        return {};
    }
}

// Only the tick of the choice column can be edited. Qt::Checked counts as ticked and any other
// value as unticked. Only that one cell is reported as changed.
bool TFilterValueModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != ChoiceColumn) return false;
    edit_.SetTicked(tab_, index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TFilterValueModel::flags(const QModelIndex& index) const {
    // While the filter is inactive, every cell returns NoItemFlags, so rows can be neither
    // selected nor ticked. TicksChanged after an activation change makes the view read the flags
    // again.
    if (!index.isValid() || !edit_.Active(tab_)) return Qt::NoItemFlags;  // rows disabled while unticked
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ChoiceColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TFilterValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[] = {dialog_texts::kColumnChoice, dialog_texts::kColumnValue,
                                           dialog_texts::kColumnDescription, dialog_texts::kColumnCount};
    // A section outside the four columns gets an empty QVariant.
    return section >= 0 && section < ColumnCount ? T(captions[section]) : QVariant();
}

void TFilterValueModel::TicksChanged() {
    // Without this check, an empty tab would build index(-1, …), which is invalid. One signal
    // covering all rows and columns replaces a signal per row, which stays cheap with many values.
    if (rowCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// ---- Dialog

TFilterDialog::TFilterDialog(TFilterEditRequest& request, QWidget* parent) : QDialog(parent), edit_(request) {
    setWindowTitle(T(dialog_texts::kFilterCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    pages_ = new QTabWidget;
    // tabs_ is sized before the pages are built, because FilterPage writes into tabs_[tab]. The
    // sort tab is added after all filter tabs, so its index equals TabCount.
    tabs_.resize(static_cast<std::size_t>(edit_.TabCount()));
    for (int t = 0; t < edit_.TabCount(); ++t) pages_->addTab(FilterPage(t), Q(edit_.Filter(t).Caption));
    pages_->addTab(SortPage(), T(dialog_texts::kSortTab));
    pages_->setCurrentIndex(0);

    QHBoxLayout* buttons = NewOkCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    resize(560, 440);

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 opens the help for whichever page is current when the key is pressed.
    connect(f1, &QShortcut::activated, this, [this] { Guarded([this] { ShowHelp(HelpContext()); }); });
}

QWidget* TFilterDialog::FilterPage(int tab) {
    TTabControls& c = tabs_[static_cast<std::size_t>(tab)];
    const TfcCustomFilter& filter = edit_.Filter(tab);

    c.Activate = new QCheckBox(T(dialog_texts::kActivateFilter));
    c.Activate->setChecked(edit_.Active(tab));
    c.Activate->setEnabled(edit_.CanActivate(tab));
    connect(c.Activate, &QCheckBox::toggled, this, [this, tab](bool on) {
        Guarded([&] {
            // The edit changes first; UpdateTab then brings the buttons and the row flags in line
            // with the new activation.
            edit_.SetActive(tab, on);
            UpdateTab(tab);
        });
    });

    c.Model = new TFilterValueModel(edit_, tab, this);
    c.List = new QTreeView;
    c.List->setRootIsDecorated(false);
    c.List->setUniformRowHeights(true);  // keeps 100,000 rows fast
    c.List->setAllColumnsShowFocus(true);
    c.List->setModel(c.Model);
    // The description column is hidden when the filter does not show descriptions.
    c.List->setColumnHidden(TFilterValueModel::DescriptionColumn, !filter.ShowDescription);
    c.List->header()->setStretchLastSection(false);
    c.List->header()->setSectionResizeMode(TFilterValueModel::ValueColumn, QHeaderView::Stretch);
    c.List->setContextMenuPolicy(Qt::CustomContextMenu);

    // The three actions are created once and shared by the buttons and the context menu. Each one
    // changes many ticks at once, so it ends with UpdateTab instead of per-cell signals.
    auto tickAll = [this, tab] {
        Guarded([&] {
            edit_.TickAll(tab);
            UpdateTab(tab);
        });
    };
    auto clear = [this, tab] {
        Guarded([&] {
            edit_.ClearTicks(tab);
            UpdateTab(tab);
        });
    };
    auto invert = [this, tab] {
        Guarded([&] {
            edit_.InvertTicks(tab);
            UpdateTab(tab);
        });
    };
    c.SelectAll = new QPushButton(T(dialog_texts::kSelectAll));
    c.SelectAll->setAutoDefault(false);
    connect(c.SelectAll, &QPushButton::clicked, this, tickAll);
    c.Clear = new QPushButton(T(dialog_texts::kClearSelection));
    c.Clear->setAutoDefault(false);
    connect(c.Clear, &QPushButton::clicked, this, clear);
    connect(c.List, &QWidget::customContextMenuRequested, this, [this, tab, tickAll, clear, invert](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(T(dialog_texts::kSelectAll), tickAll);
        menu.addAction(T(dialog_texts::kClearSelection), clear);
        menu.addAction(T(dialog_texts::kInvertSelection), invert);
        // The menu is enabled according to the activation at the moment it opens. The click point
        // is in viewport coordinates and is mapped to global coordinates for exec.
        menu.setEnabled(edit_.Active(tab));
        menu.exec(tabs_[static_cast<std::size_t>(tab)].List->viewport()->mapToGlobal(at));
    });

    auto* box = new QGroupBox(Q(filter.Description));
    auto* boxButtons = new QHBoxLayout;
    boxButtons->addWidget(c.SelectAll);
    boxButtons->addWidget(c.Clear);
    boxButtons->addStretch(1);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(c.List);
    boxLayout->addLayout(boxButtons);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(c.Activate);
    layout->addWidget(box, 1);
    // Runs last, after the buttons and the model exist, to set the initial enabled state.
    UpdateTab(tab);
    return page;
}

QWidget* TFilterDialog::SortPage() {
    auto* intro = new QLabel(T(dialog_texts::kSortIntro));
    intro->setWordWrap(true);
    sortList_ = new QListWidget;
    up_ = new QPushButton(T(dialog_texts::kSortUp));
    up_->setAutoDefault(false);
    down_ = new QPushButton(T(dialog_texts::kSortDown));
    down_->setAutoDefault(false);
    connect(up_, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            const int row = sortList_->currentRow();
            edit_.MoveUp(row);
            // The list is rebuilt with the moved field selected; FillSortList clamps, so a row of
            // -1 becomes 0.
            FillSortList(row - 1);
        });
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            const int row = sortList_->currentRow();
            edit_.MoveDown(row);
            FillSortList(row + 1);
        });
    });
    // The move buttons follow the current row whenever it changes.
    connect(sortList_, &QListWidget::currentRowChanged, this, [this] { UpdateSortButtons(); });
    FillSortList(0);

    auto* box = new QGroupBox(T(dialog_texts::kSortBox));
    auto* side = new QVBoxLayout;
    side->addWidget(up_);
    side->addWidget(down_);
    side->addStretch(1);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(sortList_, 1);
    boxLayout->addLayout(side);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(intro);
    layout->addWidget(box, 1);
    return page;
}

void TFilterDialog::FillSortList(int current) {
    sortList_->clear();
    for (const TfcSortField& field : edit_.SortFields()) sortList_->addItem(Q(field.Caption));
    // The clamp keeps the selection inside the list: with 3 entries, a current row of 5 becomes 2.
    // An empty list sets no row, so the buttons are then checked with row -1.
    if (sortList_->count() > 0) sortList_->setCurrentRow(std::clamp(current, 0, sortList_->count() - 1));
    UpdateSortButtons();
}

void TFilterDialog::UpdateSortButtons() {
    const int row = sortList_->currentRow();
    // TFilterEdit decides whether a row can move, including row -1 when nothing is selected.
    up_->setEnabled(edit_.CanMoveUp(row));
    down_->setEnabled(edit_.CanMoveDown(row));
}

void TFilterDialog::UpdateTab(int tab) {
    TTabControls& c = tabs_[static_cast<std::size_t>(tab)];
    const bool active = edit_.Active(tab);
    c.SelectAll->setEnabled(active);
    c.Clear->setEnabled(active);
    c.Model->TicksChanged();
}

int TFilterDialog::HelpContext() const {
    // The page index is clamped to 0..3 before indexing kHelpFilterTabs. Any page past the fourth
    // therefore uses the fourth help context.
    const int index = std::clamp(pages_->currentIndex(), 0, 3);
    return dialog_texts::kHelpFilterTabs[index];
}

void TFilterDialog::accept() {
    bool close = false;
    Guarded([this, &close] {
        std::string message;
        // A tab index of 0 or more names the tab that fails the check, and message holds the
        // reason. The dialog then switches to that tab, warns and stays open.
        const int tab = edit_.CheckOk(message);
        if (tab >= 0) {
            pages_->setCurrentIndex(tab);
            ShowMessageBox(message, DialogType::Warning);
            return;
        }
        edit_.Apply();
        close = true;
    });
    // close is set only after Apply returns, so an exception in CheckOk or Apply is shown and
    // leaves the dialog open.
    if (close) QDialog::accept();
}

}  // namespace vk::app
