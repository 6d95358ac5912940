/*
 * Shows the rows of a TfcSourceListEdit as a two-level tree and turns buttons, context menu
 * entries and the "+" and "-" keys into calls on that edit object. Every change goes to edit_
 * first, and rows_ then takes a fresh copy of edit_.Rows(). Each tree item stores its position in
 * the depth-first flattening of rows_, so SelectedRow can map an item back to its row by index.
 * Rebuild refreshes rows_ and the tree and keeps the selection by path, while SelectListIndex
 * picks the row to select after an add or a remove. Menu, button and key handlers run inside
 * Guarded, and the window geometry is restored in the constructor and saved in done.
 */
#include "app/source_list_editor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "app/file_dialogs.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/window_geometry.h"

namespace vk::app {

namespace {

constexpr const char* kWindowName = "FormFileListEdit";
// The stored number is the item's position in the order Flatten produces: a top-level row, then
// its children, then the next top-level row. Example: archive A with files a1 and a2, then file B,
// gives A=0, a1=1, a2=2 and B=3.
constexpr int kRowRole = Qt::UserRole;  // index into the flattened rows

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Depth-first, with each parent before its children. The pointers point into `rows`, so they are
// usable only while that vector is not replaced or changed.
void Flatten(const std::vector<TSourceListRow>& rows, std::vector<const TSourceListRow*>& out) {
    for (const TSourceListRow& row : rows) {
        out.push_back(&row);
        Flatten(row.Children, out);
    }
}

}  // namespace

TSourceListEditor::TSourceListEditor(TfcSourceListEdit& edit, const std::string& caption, const std::string& filter,
                                     int helpContext, QWidget* parent)
    : QDialog(parent), edit_(edit), filter_(filter) {
    // The same name keys the saved geometry that is read at the end of the constructor.
    setObjectName(kWindowName);
    setWindowTitle(caption.empty() ? QString::fromUtf8(app_texts::kEditorDefaultCaption) : Q(caption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    tree_ = new QTreeWidget;
    tree_->setColumnCount(2);
    tree_->setHeaderLabels(
        {QString::fromUtf8(app_texts::kEditorColumnName), QString::fromUtf8(app_texts::kEditorColumnPath)});
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);  // half and half
    tree_->setRootIsDecorated(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { Guarded([&] { ShowContextMenu(position); }); });
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // The filter lets HandleListKey see "+" and "-" before the tree does (see eventFilter).
    tree_->installEventFilter(this);

    // Builds one action whose trigger runs the given member function inside Guarded. The buttons
    // below and the context menu share these actions.
    auto action = [this](const char* caption, const char* hint, void (TSourceListEditor::*handler)()) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actAdd_ = action(app_texts::kEditorAdd, app_texts::kEditorAddHint, &TSourceListEditor::AddFiles);
    actRemove_ = action(app_texts::kEditorRemove, app_texts::kEditorRemoveHint, &TSourceListEditor::RemoveSelected);
    actRemoveAll_ = action(app_texts::kEditorRemoveAll, app_texts::kEditorRemoveAllHint, &TSourceListEditor::RemoveAll);

    auto button = [](QAction* a) {
        auto* b = new QPushButton(a->text());
        b->setToolTip(a->toolTip());
        QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // Without auto-default, a focused button does not take over Enter, so OK stays the default
        // button.
        b->setAutoDefault(false);
        return b;
    };
    add_ = button(actAdd_);
    remove_ = button(actRemove_);
    removeAll_ = button(actRemoveAll_);
    ok_ = new QPushButton(QString::fromUtf8(app_texts::kOk));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QString::fromUtf8(app_texts::kCancel));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addWidget(removeAll_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    InstallHelpKey(*this, helpContext);
    // This is the size used when no saved settings apply; RestoreFormSettings may replace it on
    // the next line.
    resize(600, 360);
    RestoreFormSettings(*this, kWindowName);
}

TSourceListEditor::~TSourceListEditor() = default;

void TSourceListEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tree is filled only when the dialog is shown, so a dialog that is constructed but never
    // shown does not call edit_.Recheck.
    Guarded([this] { Rebuild(); });
}

void TSourceListEditor::done(int result) {
    // Runs for both OK and Cancel, before the base class closes the dialog.
    Guarded([this] { SaveFormSettings(*this, kWindowName); });
    QDialog::done(result);
}

// Recomputes the flattening of rows_ on each call. Returns nullptr when nothing is selected, or
// when the stored index lies outside the current rows.
const TSourceListRow* TSourceListEditor::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    std::vector<const TSourceListRow*> flat;
    Flatten(rows_, flat);
    const int i = selected.front()->data(0, kRowRole).toInt();
    return i >= 0 && i < static_cast<int>(flat.size()) ? flat[static_cast<std::size_t>(i)] : nullptr;
}

// With an empty selectPath, the path of the currently selected row is remembered before rows_ and
// the tree are replaced, so the same file is selected again after the recheck. When no row has
// that path, the first item is selected.
void TSourceListEditor::Rebuild(std::string selectPath) {
    std::string remembered = selectPath;
    if (remembered.empty()) {
        if (const TSourceListRow* row = SelectedRow()) remembered = row->Path;
    }
    // Recheck runs before the rows are read, so the red marks reflect the current check.
    edit_.Recheck();
    rows_ = edit_.Rows();
    tree_->clear();
    std::vector<const TSourceListRow*> flat;
    Flatten(rows_, flat);
    QTreeWidgetItem* toSelect = nullptr;
    QTreeWidgetItem* first = nullptr;
    std::vector<QTreeWidgetItem*> items(flat.size());
    int n = 0;
    auto make = [&](const TSourceListRow& row, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, Q(row.Name));
        item->setText(1, Q(row.Folder));
        item->setToolTip(0, Q(row.Path));
        // n follows Flatten's order, because the loop below visits a top-level row and then its
        // children.
        item->setData(0, kRowRole, n++);
        // Only rows without children are coloured, so an archive row keeps the normal colour even
        // when Red is set.
        if (row.Red && row.Children.empty()) {
            item->setForeground(0, QColor(Qt::red));
            item->setForeground(1, QColor(Qt::red));
        }
        if (!first) first = item;
        // When several rows share the path, the last one wins.
        if (!remembered.empty() && row.Path == remembered) toSelect = item;
        return item;
    };
    for (const TSourceListRow& row : rows_) {
        QTreeWidgetItem* item = make(row, nullptr);
        for (const TSourceListRow& child : row.Children) make(child, item);
        item->setExpanded(true);
    }
    // In single selection mode setCurrentItem also selects the item, which fires
    // itemSelectionChanged. The explicit UpdateButtons below also covers an empty tree.
    if (QTreeWidgetItem* item = toSelect ? toSelect : first) tree_->setCurrentItem(item);
    UpdateButtons();
}

// Chooses the last row in flattened order whose RowKind is not Archive and whose Index is at most
// `index`. For example, with file rows of Index 0, 2 and 5 and an index of 3, the row with Index 2
// is chosen. Without such a row the first row is taken, and with no rows the tree is not rebuilt.
void TSourceListEditor::SelectListIndex(int index) {
    std::vector<const TSourceListRow*> flat;
    Flatten(rows_, flat);
    const TSourceListRow* best = nullptr;
    for (const TSourceListRow* row : flat) {
        if (row->RowKind == TSourceListRow::Archive) continue;
        if (row->Index <= index) best = row;
    }
    if (!best && !flat.empty()) best = flat.front();
    if (best) Rebuild(best->Path);
}

// Remove and Remove all need at least one row. The Remove button also needs a selected row; its
// action does not, because ShowContextMenu sets that action itself. OK stays disabled while the
// list is empty.
void TSourceListEditor::UpdateButtons() {
    const bool any = !rows_.empty();
    actRemove_->setEnabled(any);
    actRemoveAll_->setEnabled(any);
    remove_->setEnabled(any && SelectedRow());
    removeAll_->setEnabled(any);
    ok_->setEnabled(any);
}

void TSourceListEditor::AddFiles() {
    const TSourceListRow* row = SelectedRow();
    // The file dialog starts at the selected row's path, or with an empty start path when nothing
    // is selected.
    const std::vector<std::string> chosen = FileDialogs().OpenFiles(this, filter_, row ? row->Path : std::string());
    if (chosen.empty()) return;
    // The returned number goes to SelectListIndex, which selects the last file row whose Index
    // does not exceed it.
    const int last = edit_.AddFiles(chosen);
    rows_ = edit_.Rows();
    SelectListIndex(last);
}

void TSourceListEditor::RemoveSelected() {
    const TSourceListRow* row = SelectedRow();
    if (!row) return;
    // A copy is taken because the pointer points into rows_, which is replaced right after the
    // removal, and copy.Index is still needed afterwards.
    const TSourceListRow copy = *row;
    if (!edit_.RemoveRow(copy)) return;
    rows_ = edit_.Rows();
    SelectListIndex(copy.Index);
}

void TSourceListEditor::RemoveAll() {
    // Rebuild gets no path, so the first remaining item, if any, is selected.
    if (edit_.RemoveAll()) Rebuild();
}

// "-" calls RemoveRowByKey where the button calls RemoveRow; otherwise the steps match
// RemoveSelected. The keys are compared without looking at modifiers.
bool TSourceListEditor::HandleListKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Plus) {
        Guarded([this] { AddFiles(); });
        return true;
    }
    if (event.key() == Qt::Key_Minus) {
        Guarded([this] {
            const TSourceListRow* row = SelectedRow();
            if (!row) return;
            const TSourceListRow copy = *row;
            if (!edit_.RemoveRowByKey(copy)) return;
            rows_ = edit_.Rows();
            SelectListIndex(copy.Index);
        });
        return true;
    }
    return false;
}

// Catches the keys while another widget of the dialog has the focus; all other keys, such as
// Escape and Enter, go on to QDialog.
void TSourceListEditor::keyPressEvent(QKeyEvent* event) {
    if (!HandleListKey(*event)) QDialog::keyPressEvent(event);
}

// The list would take "+" and "-" for opening and closing an archive's row.
bool TSourceListEditor::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the event before the tree sees it; keys other than "+" and "-" pass on.
    if (watched == tree_ && event->type() == QEvent::KeyPress && HandleListKey(static_cast<QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// A right click on an item first makes that item current, so Remove acts on that row. In the menu,
// Remove is enabled only when the click hit an item, and UpdateButtons resets the action after the
// menu closes.
void TSourceListEditor::ShowContextMenu(const QPoint& position) {
    tree_->setFocus();
    QTreeWidgetItem* item = tree_->itemAt(position);
    if (item) tree_->setCurrentItem(item);
    QMenu menu(this);
    menu.addAction(actAdd_);
    menu.addAction(actRemove_);
    menu.addSeparator();
    menu.addAction(actRemoveAll_);
    actRemove_->setEnabled(item != nullptr);
    menu.exec(tree_->viewport()->mapToGlobal(position));
    UpdateButtons();
}

}  // namespace vk::app
