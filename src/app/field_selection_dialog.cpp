/*
 * Shows a catalogue of field definitions as a checkable tree and rebuilds the caller's result list
 * from the ticks when OK is pressed. The constructor walks either the catalogue's groups,
 * recursively, or its flat list, and AddField appends each field to two parallel vectors: nodes_
 * holds the definition, its tick and any edited options, items_ the tree item, both at the index
 * stored in the item under kNodeRole. The explanation box follows the current item, and options
 * edited there are kept in its node. accept copies the ticks into the nodes and hands them to
 * RebuildFieldSelection; the dialog closes only if that succeeds.
 */
#include "app/field_selection_dialog.h"

#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialog_buttons.h"
#include "app/dialog_texts.h"
#include "app/guarded.h"
#include "app/window_ref.h"
#include "common/message_box.h"
#include "fields/data_field_def.h"
#include "fields/data_field_defs.h"

namespace vk::app {

namespace {
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
// Item data role holding the index into nodes_ and items_; group items store -1 so they can be
// told apart from fields.
constexpr int kNodeRole = Qt::UserRole + 1;
}  // namespace

TFieldSelectionDialog::TFieldSelectionDialog(TDataFieldDefsEx& catalogue, TDataFieldDefs& result, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), result_(result) {
    setWindowTitle(T(dialog_texts::kSelectionCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(422, 400);

    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A catalogue with any groups is shown only through its groups, so fields reach the tree only
    // as members of a group; with none, every field is a top-level row and the root decoration is
    // hidden.
    const bool grouped = catalogue.Groups.Count() > 0;
    if (grouped) {
        for (int i = 0; i < catalogue.Groups.Count(); ++i) AddGroup(nullptr, *catalogue.Groups.Items(i));
        tree_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(T(dialog_texts::kExpandAll), tree_, &QTreeWidget::expandAll);
            menu.addAction(T(dialog_texts::kCollapseAll), tree_, &QTreeWidget::collapseAll);
            menu.exec(tree_->viewport()->mapToGlobal(at));
        });
    } else {
        for (int i = 0; i < catalogue.Count(); ++i) AddField(nullptr, catalogue.Items(i));
        tree_->setRootIsDecorated(false);
    }
    // Expanded at start so every field is visible without opening groups.
    tree_->expandAll();
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { FocusChanged(); }); });

    explanation_ = new QLabel;
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editOptions_ = new QPushButton(T(dialog_texts::kSelectionEditOptions));
    // Not auto-default, so Enter keeps going to OK even while this button has focus.
    editOptions_->setAutoDefault(false);
    editOptions_->setVisible(false);
    connect(editOptions_, &QPushButton::clicked, this, [this] { Guarded([this] { EditFocusedOptions(); }); });
    auto* box = new QGroupBox(T(dialog_texts::kExplanationBox));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(explanation_, 1);
    boxLayout->addWidget(editOptions_, 0, Qt::AlignLeft);

    auto* top = new QHBoxLayout;
    top->addWidget(tree_, 3);
    top->addWidget(box, 2);

    QHBoxLayout* buttons = NewOkCancelRow(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(560, 440);
}

void TFieldSelectionDialog::AddField(QTreeWidgetItem* parent, const TDataFieldDef* field) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, Q(field->DisplayName()));
    // A field starts ticked when the result already holds an entry with the same group id, item id
    // and name.
    const bool chosen = result_.Find(field->GroupID, field->ItemID, field->Name) != nullptr;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
    // The index is taken before push_back, so it equals the new node's position; the third field
    // added gets 2 in the item, in nodes_ and in items_.
    item->setData(0, kNodeRole, static_cast<int>(nodes_.size()));
    nodes_.push_back({field, chosen, std::nullopt});
    items_.push_back(item);
}

void TFieldSelectionDialog::AddGroup(QTreeWidgetItem* parent, const TDataGroup& group) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, Q(group.Caption));
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setData(0, kNodeRole, -1);
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);  // groups carry no tick
    for (const TDataFieldDef* field : group.Fields) AddField(item, field);
    for (const auto& sub : group.SubGroups) AddGroup(item, *sub);
}

// A null item gives -1, the same as a group, so callers treat both as no field.
int TFieldSelectionDialog::NodeOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kNodeRole).toInt() : -1;
}

// Linear search over nodes_; returns the first matching item, or null when the field is not in the
// tree.
QTreeWidgetItem* TFieldSelectionDialog::ItemOf(const TDataFieldDef* field) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].Field == field) return items_[i];
    return nullptr;
}

void TFieldSelectionDialog::FocusChanged() {
    const int node = NodeOf(tree_->currentItem());
    // For a group or no current item only the options button is hidden; the explanation keeps the
    // text of the last field.
    if (node < 0) {
        editOptions_->setVisible(false);
        return;
    }
    const TDataFieldDef& field = *nodes_[static_cast<std::size_t>(node)].Field;
    std::string text;
    // A field without OnGetDescription shows an empty explanation.
    if (field.OnGetDescription) field.OnGetDescription(field.GroupID, field.ItemID, text);
    explanation_->setText(Q(text));
    editOptions_->setVisible(field.HasOptionsEditor());
}

void TFieldSelectionDialog::EditFocusedOptions() {
    const int node = NodeOf(tree_->currentItem());
    if (node < 0) return;
    TFieldSelectionNode& n = nodes_[static_cast<std::size_t>(node)];
    const TDataFieldDef& field = *n.Field;
    if (!field.HasOptionsEditor()) return;
    std::string options = n.Options();
    // OnEditOptions is used when set; otherwise OnEditOptionsEx is called with the field's display
    // name.
    const bool accepted = field.OnEditOptions ? field.OnEditOptions(WindowRefOf(this), options, field.UserData)
                                              : field.OnEditOptionsEx(WindowRefOf(this), options, field.DisplayName());
    // A cancelled edit leaves the node's options as they were.
    if (accepted) n.EditedOptions = options;  // for the chosen field, not the catalogue
}

void TFieldSelectionDialog::accept() {
    bool close = false;
    Guarded([this, &close] {
        // The ticks are read from the tree only here, not on each click.
        for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i].Checked = items_[i]->checkState(0) == Qt::Checked;
        // The current node index is passed along, -1 when a group or nothing is current; a false
        // result shows the hint and keeps the dialog open.
        if (!RebuildFieldSelection(catalogue_, nodes_, NodeOf(tree_->currentItem()), result_)) {
            ShowMessageBox(dialog_texts::kChooseOneField, DialogType::Information);
            return;
        }
        close = true;
    });
    if (close) QDialog::accept();
}

}  // namespace vk::app
