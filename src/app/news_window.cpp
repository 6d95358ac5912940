/*
 * Shows the entries of a news or update list in a modal, scrolling dialog. All constructors
 * delegate to the shared one, which builds the scroll area, the hidden check box, the close button
 * and the link menu. Each specific constructor then sets its fields, sorts the list by date and
 * calls Fill. Fill rebuilds every panel from the list, and AdjustHeight then fits the window to
 * the panels. A link on a panel opens on left click; a right click on the panel passes it to
 * ShowLinkMenu so the menu can copy it.
 */
#include "app/news_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/app_texts.h"
#include "app/click_label.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/shell.h"
#include "common/text_utils.h"
#include "news/news_items.h"
#include "news/news_texts.h"
#include "news/news_update_mgr.h"
#include "news/news_window_rules.h"
#include "news/redirector.h"
#include "news/server_text.h"

namespace vk::app {

namespace {

namespace nt = news_texts;

// The explicit length means the view need not be null-terminated.
QString T(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Server texts arrive with CR LF line breaks.
QString PlainLines(const std::string& text) {
    // CR LF is replaced first and lone CR second. Replacing "\r" alone first would turn every CR
    // LF into two line breaks.
    return QString::fromStdString(FastReplace(FastReplace(text, "\r\n", "\n"), "\r", "\n"));
}

constexpr int kMinWidth = 350;
constexpr int kMaxHeight = 550;
// The height used when the list is empty and the query did not fail.
constexpr int kEmptyHeight = 150;
const QColor kLightYellow(0xFF, 0xFF, 0xE1);

// Plain text format, so characters such as "<" or "&" in server texts are shown as they are.
QLabel* Plain(const QString& text, bool bold) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Makes a label carry a link: hint, hand cursor, click opens it.
void CarryLink(TClickLabel& label, const std::string& link) {
    // Qt takes a hint that looks like markup as rich text: escaped, the link shows as it is.
    label.setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>")
                         .arg(QString::fromStdString(Breakable(link, 80)).toHtmlEscaped()));
    label.setCursor(Qt::PointingHandCursor);
    // The link is copied into the handler, and OpenLink is static, so the label needs no reference
    // to the window.
    label.OnClick = [link] { TNewsWindow::OpenLink(link); };
}

}  // namespace

// A panel that opens the link menu on a right click (the text box has its own menu).
class TEntryPanel : public QFrame {
public:
    TEntryPanel(TNewsWindow& window, std::string link) : window_(window), link_(std::move(link)) {
        setAutoFillBackground(true);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Without a link, the frame's normal handling applies and no menu is shown.
        if (link_.empty()) return QFrame::contextMenuEvent(event);
        window_.ShowLinkMenu(link_, event->globalPos());
    }

private:
    TNewsWindow& window_;
    std::string link_;
};

TNewsWindow::TNewsWindow(TCustomNewsUpdateList& list, bool news, QWidget* parent)
    : QDialog(parent), list_(list), news_(news) {
    // Keeps only the title and the close button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(T(news ? nt::kCaptionNews : nt::kCaptionUpdates));
    setMinimumWidth(kMinWidth);

    entries_ = new QWidget;
    entries_->setAutoFillBackground(true);
    entriesLayout_ = new QVBoxLayout(entries_);
    entriesLayout_->setContentsMargins(3, 3, 3, 3);
    entriesLayout_->setSpacing(0);
    scroll_ = new QScrollArea;
    scroll_->setWidget(entries_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport is filtered so that Shift with the wheel scrolls sideways (see eventFilter).
    scroll_->viewport()->installEventFilter(this);

    onlyNew_ = new QCheckBox;
    // Stays hidden unless the news constructor shows it.
    onlyNew_->setVisible(false);
    close_ = new QPushButton(T(nt::kClose));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(onlyNew_);
    bottom->addStretch(1);
    bottom->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addLayout(bottom);

    linkMenu_ = new QMenu(this);
    QAction* copy = linkMenu_->addAction(T(nt::kCopyLink));
    connect(copy, &QAction::triggered, this, [this] { CopyRememberedLink(); });
    resize(560, 300);
    InstallHelpKey(*this, app_texts::kHelpNews);
}

TNewsWindow::TNewsWindow(TNewsList& news, TDateTime since, QWidget* parent)
    : TNewsWindow(static_cast<TCustomNewsUpdateList&>(news), true, parent) {
    // The box is visible only when since > 0, and checked only when since > 0 and the list already
    // filters by date.
    onlyNew_->setText(T(Format(nt::kOnlyNewSince, DateToStr(since))));
    onlyNew_->setVisible(since > 0);
    onlyNew_->setChecked(since > 0 && news.FilterByDate);
    // The list is captured by reference: toggling sets its date filter and rebuilds the panels,
    // with both steps run inside Guarded.
    connect(onlyNew_, &QCheckBox::toggled, this, [this, &news](bool on) {
        Guarded([&] {
            news.SetFilterByDate(on);
            Fill();
        });
    });
    // The category filter and the date sort are set before the first Fill, so the first display
    // already uses them.
    news.FilterByCategory = true;
    news.SortByDate();
    Fill();
}

TNewsWindow::TNewsWindow(TUpdateList& updates, const std::string& addId, const std::string& contactLink,
                         QWidget* parent)
    : TNewsWindow(static_cast<TCustomNewsUpdateList&>(updates), false, parent) {
    addId_ = addId;
    contactLink_ = BrowserAddress(contactLink);
    updates.SortByDate();
    Fill();
}

TNewsWindow::TNewsWindow(TUpdateList& updates, const TModuleList& modules, bool queryFailed, const std::string& addId,
                         const std::string& contactLink, QWidget* parent)
    : TNewsWindow(static_cast<TCustomNewsUpdateList&>(updates), false, parent) {
    // Only this constructor sets modules_ and queryFailed_. The module list is the caller's and is
    // used through a pointer while panels are built.
    modules_ = &modules;
    queryFailed_ = queryFailed;
    addId_ = addId;
    contactLink_ = BrowserAddress(contactLink);
    updates.SortByDate();
    Fill();
}

std::string TNewsWindow::LinkOf(int index) const {
    // News entries use their own link. Updates build theirs from the entry and addId_.
    if (news_) return BrowserAddress(list_.Items(index)->Link);
    return BrowserAddress(UpdateLink(static_cast<const TUpdate&>(*list_.Items(index)), addId_));
}

void TNewsWindow::Fill() {
    // Repainting is paused and a wait cursor is shown while the panels are rebuilt; both are
    // restored before the height is adjusted.
    setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // takeAt(0) until the layout is empty removes every item. The old stretch has no widget, and
    // deleting a null pointer does nothing.
    while (QLayoutItem* item = entriesLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int count = list_.Count();
    // After a failed query, a bold notice stands above any entries.
    if (queryFailed_) {
        auto* unknown = Plain(T(nt::kVersionsUnknown), true);
        unknown->setObjectName("VersionsUnknown");
        unknown->setWordWrap(true);
        unknown->setContentsMargins(3, 3, 3, 6);
        entriesLayout_->addWidget(unknown);
    }
    // The empty panel appears only for an empty list after a successful query. A failed query with
    // no entries shows the notice alone.
    if (count == 0 && !queryFailed_) entriesLayout_->addWidget(EmptyPanel());
    // The number of panels comes from EntryPanelCount, and the line from MoreEntriesText is added
    // only when it is not empty.
    for (int i = 0; i < EntryPanelCount(count); ++i) entriesLayout_->addWidget(EntryPanel(i));
    if (const std::string more = MoreEntriesText(count); !more.empty()) {
        auto* line = Plain(QString::fromStdString(more), false);
        line->setObjectName("MoreEntries");
        line->setWordWrap(true);
        line->setContentsMargins(3, 6, 3, 3);
        entriesLayout_->addWidget(line);
    }
    // The trailing stretch keeps the panels at the top when they are shorter than the viewport.
    entriesLayout_->addStretch(1);
    QApplication::restoreOverrideCursor();
    setUpdatesEnabled(true);
    AdjustHeight();
}

QWidget* TNewsWindow::EmptyPanel() {
    auto* panel = new QFrame;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto* text = Plain(T(news_ ? nt::kNoNews : nt::kNoUpdates), false);
    text->setObjectName("EntryText");
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(text);
    return panel;
}

QWidget* TNewsWindow::EntryPanel(int index) {
    const TCustomNewsUpdate& entry = *list_.Items(index);
    const std::string link = LinkOf(index);
    auto* panel = new TEntryPanel(*this, link);
    QPalette palette = panel->palette();
    // Panels alternate in colour: index 0 is white, 1 light yellow, 2 white, and so on.
    palette.setColor(QPalette::Window, index % 2 == 1 ? kLightYellow : QColor(Qt::white));
    panel->setPalette(palette);

    auto* arrow = new TClickLabel;
    arrow->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
    // A date of 0 means the entry has no date and leaves the bold label blank.
    auto* date = Plain(entry.Date != 0 ? QString::fromStdString(DateToStr(entry.Date)) : QString(), true);
    date->setObjectName("EntryDate");
    auto* caption = new TClickLabel;
    caption->setObjectName("EntryCaption");
    caption->setText(QString::fromStdString(Breakable(entry.Caption)));
    caption->setWordWrap(true);
    QFont bold = caption->font();
    bold.setBold(true);
    // With a link, the caption is blue, bold and underlined, and both the arrow and the caption
    // open the link. Without one, both labels get the plain arrow cursor.
    if (!link.empty()) {
        bold.setUnderline(true);
        QPalette blue = caption->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        caption->setPalette(blue);
        CarryLink(*arrow, link);
        CarryLink(*caption, link);
    } else {
        arrow->setCursor(Qt::ArrowCursor);
        caption->setCursor(Qt::ArrowCursor);
    }
    caption->setFont(bold);
    // Long words are broken first, then line breaks are normalised, and the text is shown as
    // plain, selectable text.
    auto* text = Plain(PlainLines(Breakable(entry.Text)), false);
    text->setObjectName("EntryText");
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Long words are broken above; the labels must not widen the window beyond that.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->addWidget(arrow, 0, 0, Qt::AlignTop);
    grid->addWidget(date, 0, 1, Qt::AlignTop);
    grid->addWidget(caption, 0, 2, Qt::AlignTop);
    grid->addWidget(text, 1, 2);
    // Every panel has its own grid, so this minimum width, the width of a full date, keeps the
    // caption column aligned across panels.
    grid->setColumnMinimumWidth(1, date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")));
    grid->setColumnStretch(2, 1);

    // Update entries add row 2 for matching module versions and row 3 for an unmet requirement.
    if (!news_) {
        const auto& update = static_cast<const TUpdate&>(entry);
        if (modules_) {
            QStringList lines;
            for (const TModule* module : modules_->ModulesOf(update))
                lines << QString::fromStdString(TModuleList::ModuleLine(*module));
            if (!lines.isEmpty()) {
                auto* versions = Plain(lines.join('\n'), false);
                versions->setObjectName("EntryModules");
                versions->setWordWrap(true);
                versions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                grid->addWidget(versions, 2, 2);
            }
        }
        // The warning carries the contact link when there is one; otherwise it keeps the arrow
        // cursor.
        if (!update.RequirementMet) {
            auto* warning = new TClickLabel;
            warning->setObjectName("EntryWarning");
            warning->setText(T(nt::kAttention) + "\n" + T(Format(nt::kRequiresVersion, update.RequiredCaption)));
            warning->setWordWrap(true);
            QFont font = warning->font();
            font.setBold(true);
            warning->setFont(font);
            QPalette red = warning->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            warning->setPalette(red);
            if (!contactLink_.empty())
                CarryLink(*warning, contactLink_);
            else
                warning->setCursor(Qt::ArrowCursor);
            grid->addWidget(warning, 3, 2);
        }
    }
    return panel;
}

void TNewsWindow::AdjustHeight() {
    // As high as the panels and the buttons need, at most 550; the empty list is small. The
    // panels' wrapped texts need the height for the width the panels really get.
    int height = kEmptyHeight;
    // Example: an empty list after a successful query keeps height = 150. Otherwise the layout is
    // activated first, so the viewport width below is current.
    if (list_.Count() > 0 || queryFailed_) {
        layout()->activate();
        const QMargins margins = entriesLayout_->contentsMargins();
        // Example: a viewport 540 pixels wide with margins of 3 and 3 gives width = 534.
        const int width = scroll_->viewport()->width() - margins.left() - margins.right();
        int panels = margins.top() + margins.bottom();
        for (int i = 0; i < entriesLayout_->count(); ++i) {
            const QWidget* widget = entriesLayout_->itemAt(i)->widget();
            if (!widget) continue;
            // Wrapping labels report their height for that width; other widgets use their size
            // hint.
            panels += widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        }
        const QMargins outer = layout()->contentsMargins();
        const int buttons = std::max(close_->sizeHint().height(), onlyNew_->sizeHint().height());
        // Chrome is everything around the panels: the scroll frame on both sides, the outer
        // margins, the spacing, and the taller of the close button and the check box.
        const int chrome = 2 * scroll_->frameWidth() + outer.top() + outer.bottom() + layout()->spacing() + buttons;
        height = NewsWindowHeight(panels, chrome);
    }
    // The computed height also becomes the minimum, so the window cannot be made shorter than it.
    setMinimumHeight(height);
    resize(this->width(), height);
}

bool TNewsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Only Shift with the wheel is handled. The vertical delta is used if non-zero, otherwise
        // the horizontal one. Example: a delta of 120 with 3 wheel lines moves the bar 3 single
        // steps left, and -120 moves it right. Returning true keeps the viewport from also
        // scrolling vertically.
        if (wheel->modifiers() & Qt::ShiftModifier) {
            const QPoint angle = wheel->angleDelta();
            const int delta = angle.y() != 0 ? angle.y() : angle.x();
            QScrollBar* bar = scroll_->horizontalScrollBar();
            const int lines = QApplication::wheelScrollLines() * delta / 120;
            bar->setValue(bar->value() - lines * bar->singleStep());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TNewsWindow::ShowLinkMenu(const std::string& link, const QPoint& globalPos) {
    // The link is stored for the menu's copy action, which reads it after the non-blocking popup.
    rememberedLink_ = link;
    linkMenu_->popup(globalPos);
}

void TNewsWindow::CopyRememberedLink() {
    // With no remembered link, the clipboard is left unchanged.
    if (!rememberedLink_.empty()) QApplication::clipboard()->setText(QString::fromStdString(rememberedLink_));
}

void TNewsWindow::OpenLink(const std::string& link) {
    const std::string address = BrowserAddress(link);
    // An address that BrowserAddress leaves empty opens nothing.
    if (address.empty()) return;
    OpenURL(address);
}

}  // namespace vk::app
