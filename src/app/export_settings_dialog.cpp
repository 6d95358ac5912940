/*
 * Implements the export settings dialog. It has a "Format" page with the format combo, options
 * button and description checkbox, and a "Felder" page with the export field list and a properties
 * panel. The model_ holds the formats, the selected format, the working filter and the field list.
 * Every user action becomes a model call followed by RefreshFieldList, which rebuilds all rows
 * from model_.Refresh() and restores the selection. ShowFieldProperties fills the panel from the
 * single selected field while filling_ is set, so the spin box and combo handlers write back only
 * on user edits. The request is updated only in accept, after the field list passes its checks.
 */
#include "app/export_settings_dialog.h"

#include <algorithm>
#include <climits>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "app/dialog_texts.h"
#include "app/field_selection_dialog.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/window_ref.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "fields/data_field_def.h"

namespace vk::app {

namespace {
// UTF-8 conversions between C strings, std::string and QString, used for German captions and field
// names.
QString T(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Column order matches the header labels and the order of texts in each row item built by
// RefreshFieldList.
enum Column { NumberColumn, ContentColumn, NameColumn, WidthColumn, TypeColumn };
// Only drags that carry this type are accepted. The payload is the source row written as a decimal
// number.
constexpr const char* kRowMime = "application/x-velorand-field-row";
// Upper limit on the changes listed in the message box on OK. Further changes are counted in one
// extra line.
constexpr std::size_t kMaxListedChanges = 20;

// Only the characters a format allows in column names; dBase names turn to capitals as typed.
class TFieldNameValidator : public QValidator {
public:
    // An empty `allowed` accepts every character, for formats that set no character rule.
    TFieldNameValidator(QString allowed, bool capitals, QObject* parent)
        : QValidator(parent), allowed_(std::move(allowed)), capitals_(capitals) {}
    // Uppercases the input in place first when capitals_ is set, so typing "name" shows "NAME".
    // Any character not in allowed_ then makes the whole input Invalid, and the edit refuses that
    // keystroke. For example, with allowed "AB_", the input "AB-" is rejected. The result is never
    // Intermediate.
    State validate(QString& input, int&) const override {
        if (capitals_) input = input.toUpper();
        if (allowed_.isEmpty()) return Acceptable;
        for (const QChar c : input)
            if (!allowed_.contains(c)) return Invalid;
        return Acceptable;
    }

private:
    QString allowed_;
    bool capitals_;
};

// Auto-default is turned off so that Enter always reaches the OK button rather than whichever
// button has focus.
QPushButton* Button(const char* caption) {
    auto* button = new QPushButton(T(caption));
    button->setAutoDefault(false);
    return button;
}
}  // namespace

// The model is built from the data field definitions and the export field definitions carried by
// the request.
TExportSettingsDialog::TExportSettingsDialog(TExportSettingsRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), model_(*request.DataFields->Defs, *request.ExportFields->Defs) {
    setWindowTitle(T(dialog_texts::kExportCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Tab order must match the FormatPage and FieldsPage indexes that HelpContext, FormatChanged
    // and PageChanged compare against.
    pages_ = new QTabWidget;
    pages_->addTab(MakeFormatPage(request), T(dialog_texts::kFormatTab));
    pages_->addTab(MakeFieldsPage(), T(dialog_texts::kFieldsTab));

    // The request's format and its option text; an unknown id keeps the first format.
    model_.SelectFormatID(request.FormatID);
    model_.SetOptionText(request.FormatOptions);
    // The combo index is set and FormatChanged is called by hand before the signal is connected,
    // so the setup runs exactly once.
    formatCombo_->setCurrentIndex(model_.SelectedIndex());
    FormatChanged(model_.SelectedIndex());
    connect(formatCombo_, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { FormatChanged(index); }); });
    model_.LinkEditors();

    auto* ok = new QPushButton(T(app_texts::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = Button(app_texts::kCancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    resize(560, 500);

    // Set before currentChanged is connected, so opening the dialog does not build the field list.
    pages_->setCurrentIndex(FormatPage);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { Guarded([&] { PageChanged(index); }); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { Guarded([this] { ShowHelp(HelpContext()); }); });

    // Runs DragScroll every 100 ms, but only while a row drag is in progress. eventFilter starts
    // and stops the timer around the drag.
    dragTimer_.setInterval(100);
    connect(&dragTimer_, &QTimer::timeout, this, [this] { DragScroll(); });
}

int TExportSettingsDialog::HelpContext() const {
    // Picks the help topic from the tab currently shown.
    return pages_->currentIndex() == FieldsPage ? dialog_texts::kHelpFieldsTab : dialog_texts::kHelpFormatTab;
}

// ---- Page "Format"

QWidget* TExportSettingsDialog::MakeFormatPage(const TExportSettingsRequest& request) {
    formatCombo_ = new QComboBox;
    // Combo rows follow the order of model_.Formats(), so a combo index can be passed straight to
    // SelectIndex. Each row also keeps its FormatID as item data.
    for (const TExportFilterName& name : model_.Formats()) formatCombo_->addItem(Q(name.Text), name.Format->FormatID);
    optionsButton_ = Button(dialog_texts::kFormatOptions);
    connect(optionsButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { model_.EditOptions(WindowRefOf(this)); }); });

    auto* group = new QGroupBox(T(dialog_texts::kOutputFormatBox));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(T(dialog_texts::kFileFormat)));
    groupLayout->addWidget(formatCombo_, 1);
    groupLayout->addWidget(optionsButton_);

    description_ = new QCheckBox(T(dialog_texts::kWriteDescription));
    description_->setChecked(request.WriteDescription);
    // Surrounding spaces are trimmed, and a blank name hides the label. Long paths are elided in
    // the middle to 480 pixels, with the full path in the tooltip.
    const std::string fileName = TrimChars(request.DescriptionFileName, " ");
    descriptionFile_ = new QLabel;
    descriptionFile_->setVisible(!fileName.empty());
    descriptionFile_->setText(fontMetrics().elidedText(Q(fileName), Qt::ElideMiddle, 480));
    descriptionFile_->setToolTip(Q(fileName));

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addSpacing(12);
    layout->addWidget(description_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addSpacing(18);
    fileRow->addWidget(descriptionFile_, 1);
    layout->addLayout(fileRow);
    layout->addStretch(1);
    return page;
}

// The field list is rebuilt only when its page is visible. Otherwise PageChanged rebuilds it on
// the next switch to "Felder", so a change of format always shows current widths and names.
void TExportSettingsDialog::FormatChanged(int index) {
    model_.SelectIndex(index);
    optionsButton_->setEnabled(model_.CanEditOptions());
    if (pages_->currentIndex() == FieldsPage) RefreshFieldList();
}

void TExportSettingsDialog::PageChanged(int index) {
    if (index == FieldsPage) RefreshFieldList();
}

// ---- Page "Felder"

QWidget* TExportSettingsDialog::MakeFieldsPage() {
    fieldList_ = new QTreeWidget;
    fieldList_->setColumnCount(5);
    fieldList_->setHeaderLabels({T(dialog_texts::kColNumber), T(dialog_texts::kColContent), T(dialog_texts::kColName),
                                 T(dialog_texts::kColWidth), T(dialog_texts::kColType)});
    fieldList_->headerItem()->setTextAlignment(WidthColumn, Qt::AlignRight | Qt::AlignVCenter);
    fieldList_->setRootIsDecorated(false);
    fieldList_->setUniformRowHeights(true);
    fieldList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fieldList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names are never edited inside the list, only in nameEdit_, so CommitNameEdit is the only
    // path that renames a field.
    fieldList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldList_->header()->setStretchLastSection(false);
    // The list's filter handles Insert and Delete. The viewport's filter handles the mouse and the
    // drag-and-drop of rows.
    fieldList_->installEventFilter(this);
    fieldList_->viewport()->installEventFilter(this);
    fieldList_->viewport()->setAcceptDrops(true);
    connect(fieldList_, &QTreeWidget::itemSelectionChanged, this,
            [this] { Guarded([this] { ShowFieldProperties(); }); });
    connect(fieldList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        Guarded([this] {
            // A double-click opens the options editor only when exactly one field is selected and
            // that field has an editor.
            if (TDataFieldDef* field = SelectedField(); field && field->HasOptionsEditor()) EditFieldOptions();
        });
    });

    addButton_ = Button(dialog_texts::kAddField);
    removeButton_ = Button(dialog_texts::kRemoveField);
    removeAllButton_ = Button(dialog_texts::kRemoveAllFields);
    upButton_ = Button(dialog_texts::kFieldUp);
    downButton_ = Button(dialog_texts::kFieldDown);
    connect(addButton_, &QPushButton::clicked, this, [this] { Guarded([this] { AddFields(); }); });
    connect(removeButton_, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveFields(); }); });
    connect(removeAllButton_, &QPushButton::clicked, this, [this] { Guarded([this] { RemoveAllFields(); }); });
    // Up and down move the single selected row by one position.
    connect(upButton_, &QPushButton::clicked, this, [this] { Guarded([this] { MoveSelected(-1); }); });
    connect(downButton_, &QPushButton::clicked, this, [this] { Guarded([this] { MoveSelected(1); }); });

    // The list's context menu.
    auto* actAdd = new QAction(T(dialog_texts::kAddField), this);
    connect(actAdd, &QAction::triggered, this, [this] { Guarded([this] { AddFields(); }); });
    actRemove_ = new QAction(T(dialog_texts::kRemoveField), this);
    connect(actRemove_, &QAction::triggered, this, [this] { Guarded([this] { RemoveFields(); }); });
    actShort_ = new QAction(T(dialog_texts::kDefaultShort), this);
    connect(actShort_, &QAction::triggered, this,
            [this] { Guarded([this] { SetDefaultNames(TDefaultNameVariant::Short); }); });
    actLong_ = new QAction(T(dialog_texts::kDefaultLong), this);
    connect(actLong_, &QAction::triggered, this,
            [this] { Guarded([this] { SetDefaultNames(TDefaultNameVariant::Long); }); });
    actLongNoGroup_ = new QAction(T(dialog_texts::kDefaultLongNoGroup), this);
    connect(actLongNoGroup_, &QAction::triggered, this,
            [this] { Guarded([this] { SetDefaultNames(TDefaultNameVariant::LongWithoutGroup); }); });
    fieldList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request. The enabled states of its actions are kept current
    // by ShowFieldProperties, and actAdd is always enabled.
    connect(fieldList_, &QWidget::customContextMenuRequested, this, [this, actAdd](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(actAdd);
        menu.addAction(actRemove_);
        menu.addSeparator();
        menu.addAction(actShort_);
        menu.addAction(actLong_);
        menu.addAction(actLongNoGroup_);
        menu.exec(fieldList_->viewport()->mapToGlobal(at));
    });

    indexLabel_ = new QLabel(T(dialog_texts::kIndexLabel));
    indexValue_ = new QLabel;
    contentLabel_ = new QLabel(T(dialog_texts::kContentLabel));
    contentValue_ = new QLabel;
    nameEdit_ = new QLineEdit;
    // Focus leaving the name edit commits the name through eventFilter.
    nameEdit_->installEventFilter(this);
    widthLabel_ = new QLabel(T(dialog_texts::kWidthLabel));
    widthEdit_ = new QSpinBox;
    decimalsLabel_ = new QLabel(T(dialog_texts::kDecimalsLabel));
    decimalsEdit_ = new QSpinBox;
    typeLabel_ = new QLabel(T(dialog_texts::kTypeLabel));
    typeCombo_ = new QComboBox;
    // Offers every type code from dtAlphanumeric to dtInfo, sorted by display name. Each item
    // keeps its code as data, so findData maps a field's DataType back to its row.
    std::vector<std::pair<std::string, int>> types;
    for (int code = dtAlphanumeric; code <= dtInfo; ++code)
        types.emplace_back(TypeName(static_cast<std::uint8_t>(code)), code);
    std::sort(types.begin(), types.end());
    for (const auto& [name, code] : types) typeCombo_->addItem(Q(name), code);
    editOptionsButton_ = Button(dialog_texts::kEditFieldOptions);
    connect(editOptionsButton_, &QPushButton::clicked, this, [this] { Guarded([this] { EditFieldOptions(); }); });

    // filling_ blocks the setValue calls made by ShowFieldProperties. A user change sets Size,
    // updates the width column and caps decimals for the new width. A result of -1 leaves the cap
    // unchanged.
    connect(widthEdit_, &QSpinBox::valueChanged, this, [this](int value) {
        Guarded([&] {
            TDataFieldDef* field = SelectedField();
            if (filling_ || !field) return;
            field->Size = value;
            fieldList_->currentItem()->setText(WidthColumn, Q(model_.WidthText(*field)));
            const int maxDecimals = model_.WorkingFilter().MaxDecimals(field->DataType, value);
            if (maxDecimals != -1) decimalsEdit_->setMaximum(maxDecimals);
        });
    });
    connect(decimalsEdit_, &QSpinBox::valueChanged, this, [this](int value) {
        Guarded([&] {
            TDataFieldDef* field = SelectedField();
            if (filling_ || !field) return;
            field->Decimals = value;
            fieldList_->currentItem()->setText(WidthColumn, Q(model_.WidthText(*field)));
        });
    });
    // A new type can change the width and decimal limits and whether they are shown, so the panel
    // is filled again after the row texts are updated.
    connect(typeCombo_, &QComboBox::currentIndexChanged, this, [this] {
        Guarded([&] {
            TDataFieldDef* field = SelectedField();
            if (filling_ || !field) return;
            field->DataType = static_cast<std::uint8_t>(typeCombo_->currentData().toInt());
            fieldList_->currentItem()->setText(TypeColumn, Q(field->TypeName()));
            fieldList_->currentItem()->setText(WidthColumn, Q(model_.WidthText(*field)));
            ShowFieldProperties();
        });
    });

    properties_ = new QGroupBox(T(dialog_texts::kProperties));
    auto* grid = new QGridLayout(properties_);
    grid->addWidget(indexLabel_, 0, 0);
    grid->addWidget(indexValue_, 0, 1);
    grid->addWidget(contentLabel_, 1, 0);
    grid->addWidget(contentValue_, 1, 1, 1, 5);
    grid->addWidget(new QLabel(T(dialog_texts::kNameLabel)), 2, 0);
    grid->addWidget(nameEdit_, 2, 1, 1, 5);
    grid->addWidget(widthLabel_, 3, 0);
    grid->addWidget(widthEdit_, 3, 1);
    grid->addWidget(decimalsLabel_, 3, 2);
    grid->addWidget(decimalsEdit_, 3, 3);
    grid->addWidget(typeLabel_, 3, 4);
    grid->addWidget(typeCombo_, 3, 5);
    grid->addWidget(editOptionsButton_, 4, 0, 1, 6, Qt::AlignLeft);
    grid->setColumnStretch(5, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(addButton_);
    side->addWidget(removeButton_);
    side->addWidget(removeAllButton_);
    side->addSpacing(12);
    side->addWidget(upButton_);
    side->addWidget(downButton_);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(fieldList_, 1);
    top->addLayout(side);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(properties_);
    return page;
}

// Rows are collected by a scan from the top, so the list is in ascending order. RemoveFields
// relies on that order.
std::vector<int> TExportSettingsDialog::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < fieldList_->topLevelItemCount(); ++i)
        if (fieldList_->topLevelItem(i)->isSelected()) rows.push_back(i);
    return rows;
}

// Returns null when no row or several rows are selected, and also when the row lies beyond the
// model's field count.
TDataFieldDef* TExportSettingsDialog::SelectedField() const {
    const std::vector<int> rows = SelectedRows();
    if (rows.size() != 1 || rows[0] >= model_.Fields().Count()) return nullptr;
    return model_.Fields().Items(rows[0]);
}

// Clamps the requested row. With 5 rows, row 7 selects row 4 and row -1 selects row 0. With no
// rows, only the panel is cleared.
void TExportSettingsDialog::SelectRow(int row) {
    fieldList_->clearSelection();
    const int count = fieldList_->topLevelItemCount();
    if (count == 0) {
        ShowFieldProperties();
        return;
    }
    QTreeWidgetItem* item = fieldList_->topLevelItem(std::clamp(row, 0, count - 1));
    fieldList_->setCurrentItem(item);
    item->setSelected(true);
    fieldList_->scrollToItem(item);
}

void TExportSettingsDialog::RefreshFieldList() {
    // Orphan columns are removed and reported only once per dialog, the first time the list is
    // built. Names are joined as "|a|b", and substr(1) drops the leading bar.
    if (!droppedShown_) {
        droppedShown_ = true;
        const std::vector<std::string> dropped = model_.DropOrphanColumns();
        if (!dropped.empty()) {
            std::string names;
            for (const std::string& name : dropped) names += "|" + name;
            ShowMessageBox(vk::Format(dialog_texts::kDroppedColumns, names.substr(1)), DialogType::Information);
        }
    }
    // Remembers the selected field's position before the rebuild. Without a single selection, row
    // 0 is selected afterwards.
    const TDataFieldDef* selected = SelectedField();
    int selectedRow = selected ? model_.Fields().IndexOf(selected) : 0;
    const std::vector<TExportFieldRow> rows = model_.Refresh();
    // Blocks list signals until the function returns, including the selection changes made by
    // SelectRow. That is why ShowFieldProperties is called explicitly at the end.
    const QSignalBlocker block(fieldList_);
    fieldList_->clear();
    QList<QTreeWidgetItem*> items;
    for (const TExportFieldRow& row : rows) {
        auto* item = new QTreeWidgetItem({Q(row.Number), Q(row.Content), Q(row.Name), Q(row.Width), Q(row.Type)});
        item->setTextAlignment(WidthColumn, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    fieldList_->addTopLevelItems(items);
    // "Alle entfernen" is enabled only while at least one field is listed.
    removeAllButton_->setEnabled(!rows.empty());
    UpdateColumnWidths();
    SelectRow(selectedRow);
    ShowFieldProperties();
}

// "Nr.", "Breite" and "Typ" have fixed widths (0 hides a column); "Inhalt" and "Bezeichner"
// share the rest equally, also when the dialog is resized.
void TExportSettingsDialog::UpdateColumnWidths() {
    // Scales design pixels by the screen DPI. At 144 dpi, 48 becomes 72, and the number column
    // becomes scaled(25)+10, which is 35 at 96 dpi. Variable-width formats hide the width column.
    // Formats that cannot change types hide the type column, which is 88 pixels when the width
    // column is hidden and 48 otherwise.
    const TExportFormat& format = model_.SelectedFormat();
    auto scaled = [this](int pixels) { return pixels * logicalDpiX() / 96; };
    const int width = format.VariableWidth ? 0 : scaled(48);
    const int type = !format.CanChangeFieldType ? 0 : scaled(format.VariableWidth ? 88 : 48);
    QHeaderView* header = fieldList_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NumberColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(ContentColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(WidthColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(TypeColumn, QHeaderView::Fixed);
    fieldList_->setColumnWidth(NumberColumn, scaled(25) + 10);
    fieldList_->setColumnHidden(WidthColumn, width == 0);
    fieldList_->setColumnHidden(TypeColumn, type == 0);
    if (width) fieldList_->setColumnWidth(WidthColumn, width);
    if (type) fieldList_->setColumnWidth(TypeColumn, type);
}

void TExportSettingsDialog::ShowFieldProperties() {
    // While filling_ is true, the width, decimals and type handlers ignore the values set below.
    filling_ = true;
    const TExportFormat& format = model_.SelectedFormat();
    TExportFilter& filter = model_.WorkingFilter();
    const std::vector<int> rows = SelectedRows();
    TDataFieldDef* field = SelectedField();
    const bool one = field != nullptr;
    if (one) {
        QTreeWidgetItem* item = fieldList_->topLevelItem(rows[0]);
        properties_->setTitle(Q(vk::Format(dialog_texts::kPropertiesOf, S(item->text(NameColumn)))));
        indexValue_->setText(item->text(NumberColumn));
        contentValue_->setText(item->text(ContentColumn));
        // The format's rules first: the previous format's would cut or change the text set.
        nameEdit_->setMaxLength(format.MaxFieldNameLength > 0 ? format.MaxFieldNameLength : 32767);
        // A new validator is installed for each fill, so the name rules always follow the selected
        // format. Uppercasing applies only to the dBase format id.
        nameEdit_->setValidator(new TFieldNameValidator(QString::fromUtf8(format.ValidFieldNameChars),
                                                        format.FormatID == kDBaseFormatID, nameEdit_));
        nameEdit_->setText(item->text(NameColumn));
        typeCombo_->setCurrentIndex(typeCombo_->findData(static_cast<int>(field->DataType)));
        // A maximum length of -1 means the filter sets no length for this type. In that case the
        // spin box is unbounded, disabled and shows the field's own Size. Otherwise it shows the
        // size FitColumn computes, which is also the width shown in the list.
        const int maxLength = filter.MaxFieldLength(field->DataType);
        const int maxDecimals = maxLength == -1 ? -1 : filter.MaxDecimals(field->DataType, maxLength);
        std::int32_t size = 0;
        std::int32_t decimals = 0;
        model_.FitColumn(*field, size, decimals);  // what the export writes, as the list shows
        widthEdit_->setMaximum(maxLength == -1 ? INT_MAX : maxLength);
        widthEdit_->setValue(maxLength == -1 ? field->Size : size);
        decimalsEdit_->setMaximum(maxDecimals == -1 ? INT_MAX : maxDecimals);
        decimalsEdit_->setValue(maxDecimals == -1 ? field->Decimals : decimals);
        widthEdit_->setEnabled(maxLength != -1);
        // The width edit is also hidden for variable-width formats, even when it has a limit.
        widthEdit_->setVisible(maxLength != -1 && !format.VariableWidth);
        decimalsEdit_->setEnabled(maxDecimals != -1);
        decimalsEdit_->setVisible(maxDecimals != -1);
        typeCombo_->setEnabled(format.CanChangeFieldType);
        typeCombo_->setVisible(format.CanChangeFieldType);
        // Up is disabled on the first row and down on the last.
        upButton_->setEnabled(rows[0] > 0);
        downButton_->setEnabled(rows[0] < fieldList_->topLevelItemCount() - 1);
        editOptionsButton_->setVisible(field->HasOptionsEditor());
        editOptionsButton_->setEnabled(field->HasOptionsEditor());
    } else {
        properties_->setTitle(T(dialog_texts::kProperties));
        indexValue_->setText(T(dialog_texts::kNoFieldSelected));
        contentValue_->setText(T(dialog_texts::kNoFieldSelected));
        nameEdit_->clear();
        widthEdit_->setValue(0);
        decimalsEdit_->setValue(0);
        // Without a single field, every control that edits a field or moves a row is disabled.
        for (QWidget* w : std::initializer_list<QWidget*>{widthEdit_, decimalsEdit_, typeCombo_, upButton_, downButton_,
                                                          editOptionsButton_})
            w->setEnabled(false);
    }
    nameEdit_->setEnabled(one);
    indexLabel_->setEnabled(one);
    indexValue_->setEnabled(one);
    contentLabel_->setEnabled(one);
    contentValue_->setEnabled(one);
    // isVisibleTo relative to properties_ lets each label follow its control even while the page
    // itself is hidden.
    widthLabel_->setVisible(widthEdit_->isVisibleTo(properties_));
    decimalsLabel_->setVisible(decimalsEdit_->isVisibleTo(properties_));
    typeLabel_->setVisible(typeCombo_->isVisibleTo(properties_));
    const bool any = !rows.empty();
    removeButton_->setEnabled(any);
    actRemove_->setEnabled(any);
    actShort_->setEnabled(any);
    actLongNoGroup_->setEnabled(any);
    // Long default names are offered only when the format allows names longer than 10 characters
    // or has variable width.
    actLong_->setEnabled(any && (format.MaxFieldNameLength > 10 || format.VariableWidth));
    filling_ = false;
}

void TExportSettingsDialog::CommitNameEdit() {
    TDataFieldDef* field = SelectedField();
    // committingName_ stops re-entry. The question box takes focus from the edit, and the
    // resulting FocusOut would call this method again.
    if (!field || !nameEdit_->isEnabled() || committingName_) return;
    // The question below takes the focus from the edit: that must not validate a second time.
    struct TBusy {
        bool& flag;
        explicit TBusy(bool& f) : flag(f) { flag = true; }
        ~TBusy() { flag = false; }
    } busy(committingName_);
    const std::string text = S(nameEdit_->text());
    // The edit shows the name the format writes; only a change of it is the user's.
    const QTreeWidgetItem* row = fieldList_->topLevelItem(model_.Fields().IndexOf(field));
    // An unchanged name leaves the field alone, so merely focusing and leaving the edit never
    // changes a caption.
    if (row && text == S(row->text(NameColumn))) return;
    const TExportFormat& format = model_.SelectedFormat();
    std::string message;
    std::string suggestion;
    std::string name = text;
    // For an invalid name, Yes takes the suggested name and No keeps the field's previous caption.
    // Either way the name is then made unique and the list is rebuilt.
    if (!format.ValidateFieldName(text, message, suggestion)) {
        const int answer = ShowMessageBox(message + vk::Format(dialog_texts::kAskValidName, suggestion),
                                          DialogType::Error, mbYes | mbNo);
        name = answer == mrYes ? suggestion : field->Caption;
    }
    field->Caption = name;
    model_.MakeDuplicateNamesUnique(*field);
    nameEdit_->setText(Q(field->DisplayName()));
    RefreshFieldList();
}

void TExportSettingsDialog::AddFields() {
    // Commits a pending name first, because the selection and the list change after fields are
    // added.
    CommitNameEdit();
    TDataFieldDefsEx chosen;
    TFieldSelectionDialog selection(*request_.DataFields->Defs, chosen, this);
    if (selection.exec() != QDialog::Accepted) return;
    // Copies each chosen field into the model. The last row of the list is selected afterwards.
    for (int i = 0; i < chosen.Count(); ++i) model_.AddCopy(*chosen.Items(i));
    RefreshFieldList();
    SelectRow(model_.Fields().Count() - 1);
}

void TExportSettingsDialog::RemoveFields() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    const std::string question =
        rows.size() == 1
            ? vk::Format(dialog_texts::kAskRemoveField, S(fieldList_->topLevelItem(rows[0])->text(ContentColumn)))
            : std::string(dialog_texts::kAskRemoveSelected);
    if (ShowMessageBox(question, DialogType::Confirmation, mbYes | mbNo) != mrYes) return;
    // Deletes from the highest row down so earlier deletions do not shift the rows still to
    // delete. For rows {1,3}, row 3 goes first, then row 1. The row now at the first removed
    // position is selected, clamped to the list.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) model_.Fields().Delete(*it);
    fieldList_->clearSelection();
    RefreshFieldList();
    SelectRow(rows.front());
    fieldList_->setFocus();
}

void TExportSettingsDialog::RemoveAllFields() {
    if (ShowMessageBox(dialog_texts::kAskRemoveAll, DialogType::Confirmation, mbYes | mbNo) != mrYes) return;
    model_.Fields().Clear();
    RefreshFieldList();
}

void TExportSettingsDialog::MoveSelected(int delta) {
    const std::vector<int> rows = SelectedRows();
    // Works only on a single selection. Moving the top row up or the bottom row down does nothing.
    if (rows.size() != 1) return;
    const int target = rows[0] + delta;
    if (target < 0 || target >= model_.Fields().Count()) return;
    model_.Fields().Exchange(rows[0], target);
    RefreshFieldList();
    SelectRow(target);
}

void TExportSettingsDialog::DropRow(int from, int to) {
    // Ignores a drop on the source row and any row outside the model's range.
    if (from == to || from < 0 || to < 0 || from >= model_.Fields().Count() || to >= model_.Fields().Count()) return;
    model_.Fields().Move(from, to);
    RefreshFieldList();
    SelectRow(to);
}

void TExportSettingsDialog::SetDefaultNames(TDefaultNameVariant variant) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    // Confirmation is asked only when more than one row is selected.
    if (rows.size() > 1 &&
        ShowMessageBox(dialog_texts::kAskDefaultNames, DialogType::Confirmation, mbYes | mbNo) != mrYes)
        return;
    // Each selected field gets its default name for the variant and is then made unique against
    // the others.
    for (int row : rows) {
        TDataFieldDef& field = *model_.Fields().Items(row);
        field.Caption = model_.DefaultExportName(field, variant);
        model_.MakeDuplicateNamesUnique(field);
    }
    RefreshFieldList();
}

void TExportSettingsDialog::EditFieldOptions() {
    TDataFieldDef* field = SelectedField();
    if (!field || !field->HasOptionsEditor()) return;
    // The editor works on a copy of the options, which is written back only when the editor
    // reports acceptance. OnEditOptions gets the field's UserData, and the Ex variant gets its
    // display name.
    std::string options = field->Options;
    const bool accepted = field->OnEditOptions
                              ? field->OnEditOptions(WindowRefOf(this), options, field->UserData)
                              : field->OnEditOptionsEx(WindowRefOf(this), options, field->DisplayName());
    if (!accepted) return;
    field->Options = options;
    RefreshFieldList();  // a date format may need a wider column
}

// ---- Keys, name edit, drag and drop

bool TExportSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit_ && event->type() == QEvent::FocusOut) {
        Guarded([this] { CommitNameEdit(); });
    } else if (watched == fieldList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Insert adds fields and Delete removes the selection. Returning true keeps the list from
        // also handling the key.
        if (key == Qt::Key_Insert) {
            Guarded([this] { AddFields(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            Guarded([this] { RemoveFields(); });
            return true;
        }
    } else if (watched == fieldList_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QTreeWidgetItem* item = fieldList_->itemAt(mouse->position().toPoint());
            // Records the row under a left-button press. Other buttons and presses on empty space
            // set -1, so no drag can start.
            dragRow_ = mouse->button() == Qt::LeftButton && item ? fieldList_->indexOfTopLevelItem(item) : -1;
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A drag starts on the first move with the left button held and exactly one row
            // selected. exec blocks until the drop or cancel, and the scroll timer runs only
            // during that time. Returning true stops the view from extending the selection.
            if (dragRow_ < 0 || !(mouse->buttons() & Qt::LeftButton) || SelectedRows().size() != 1) break;
            rowHeight_ = std::max(1, fieldList_->visualItemRect(fieldList_->topLevelItem(dragRow_)).height());
            auto* drag = new QDrag(fieldList_);
            auto* mime = new QMimeData;
            mime->setData(kRowMime, QByteArray::number(dragRow_));
            drag->setMimeData(mime);
            dragTimer_.start();
            drag->exec(Qt::MoveAction);
            dragTimer_.stop();
            dragRow_ = -1;
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            QTreeWidgetItem* item = fieldList_->itemAt(drag->position().toPoint());
            // Dropping is allowed only on an unselected row, so not on the dragged row itself. On
            // entering, the drag is accepted even over a selected row so it stays alive. A later
            // move over it is ignored.
            const bool ok = drag->mimeData()->hasFormat(kRowMime) && item && !item->isSelected();
            if (ok)
                drag->acceptProposedAction();
            else if (event->type() == QEvent::DragEnter && drag->mimeData()->hasFormat(kRowMime))
                drag->acceptProposedAction();  // entering keeps the drag alive over the selected row
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            dragTimer_.stop();
            QTreeWidgetItem* item = fieldList_->itemAt(drop->position().toPoint());
            if (item && !item->isSelected() && drop->mimeData()->hasFormat(kRowMime)) {
                // The source row comes from the drag's payload. DropRow checks both indexes
                // against the model.
                const int from = drop->mimeData()->data(kRowMime).toInt();
                const int to = fieldList_->indexOfTopLevelItem(item);
                drop->acceptProposedAction();
                Guarded([&] { DropRow(from, to); });
            }
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// While dragging: one line up near the top edge, one line down near the bottom edge.
void TExportSettingsDialog::DragScroll() {
    // With rows 20 pixels high, a cursor above y=40 scrolls up one step. A cursor within 20 pixels
    // of the viewport's bottom scrolls down one step.
    const QPoint at = fieldList_->viewport()->mapFromGlobal(QCursor::pos());
    QScrollBar* bar = fieldList_->verticalScrollBar();
    if (at.y() < 2 * rowHeight_)
        bar->setValue(bar->value() - 1);
    else if (at.y() > fieldList_->viewport()->height() - rowHeight_)
        bar->setValue(bar->value() + 1);
}

// ---- OK

void TExportSettingsDialog::accept() {
    bool close = false;
    Guarded([this, &close] {
        CommitNameEdit();  // a name still being edited when OK is pressed with Return
        RefreshFieldList();  // also tells about columns that are dropped
        // An empty list blocks OK. The dialog switches to "Felder" and focuses "Hinzufügen" so the
        // user can add a field.
        if (model_.Fields().Count() == 0) {
            pages_->setCurrentIndex(FieldsPage);
            addButton_->setFocus();
            ShowMessageBox(dialog_texts::kFieldListEmpty, DialogType::Information);
            return;
        }
        // FinishFields returns one text per column it changed. With 25 changes, 20 lines are
        // listed and one more line counts the other 5.
        const std::vector<std::string> changes = model_.FinishFields();
        if (!changes.empty()) {
            // A box that fits the screen: the list shows every name and width afterwards.
            const std::size_t shown = std::min(changes.size(), kMaxListedChanges);
            std::string lines = changes[0];
            for (std::size_t i = 1; i < shown; ++i) lines.append(1, '|').append(changes[i]);
            if (shown < changes.size())
                lines.append(1, '|').append(vk::Format(dialog_texts::kAdaptedMore, changes.size() - shown));
            ShowMessageBox(vk::Format(dialog_texts::kAdaptedColumns, model_.SelectedFormat().Description, lines),
                           DialogType::Information);
        }
        // The request is written only here, after every check has passed.
        request_.FormatID = model_.SelectedFormat().FormatID;
        request_.FormatOptions = model_.OptionText();
        request_.WriteDescription = description_->isChecked();
        close = true;
    });
    if (close) QDialog::accept();
}

}  // namespace vk::app
