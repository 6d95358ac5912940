/*
 * Builds the options dialog from two tabs: a general page whose two export check boxes are read
 * from the session once, at construction, and the internet page object, which loads and saves its
 * own values. OK runs accept, which first asks the internet page to validate; a refusal switches
 * to that tab, shows the message and keeps the dialog open. Only after that are the export options
 * and the internet page written, each in its own Guarded call. The Help button and F1 share
 * HelpContext, which picks the topic from the tab currently shown.
 */
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/internet_options_page.h"
#include "app/message_box_dialog.h"
#include "common/message_box.h"
#include "converter/session.h"

namespace vk::app {

namespace {
// Turns the UTF-8 texts of app_texts into QString.
QString T(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TOptionsDialog::TOptionsDialog(TfcSession& session, Page page, QWidget* parent, TNewsUpdateMgr* newsManager)
    : QDialog(parent), session_(session) {
    setWindowTitle(T(app_texts::kOptionsCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    openFile_ = new QCheckBox(LiteralMnemonicText(T(app_texts::kOptionsOpenFile)));
    override_ = new QCheckBox(LiteralMnemonicText(T(app_texts::kOptionsOverride)));
    // Errors while reading leave the boxes at their defaults.
    bool openFile = false;
    bool override = true;
    // Both reads share one try, so if OpenFileOption throws, OverrideOption is never asked and the
    // override box stays checked.
    try {
        openFile = session_.OpenFileOption();
        override = session_.OverrideOption();
    } catch (...) {
    }
    openFile_->setChecked(openFile);
    override_->setChecked(override);

    auto* exportBox = new QGroupBox(T(app_texts::kOptionsExportBox));
    auto* exportLayout = new QVBoxLayout(exportBox);
    exportLayout->addWidget(openFile_);
    exportLayout->addWidget(override_);

    resetDialogs_ = new QPushButton(LiteralMnemonicText(T(app_texts::kOptionsResetDialogs)));
    // Without this, the button would become the default while it has focus, and Enter would reset
    // the remembered answers instead of pressing OK.
    resetDialogs_->setAutoDefault(false);
    // The reset takes effect at once, not with OK, and Cancel does not undo it.
    connect(resetDialogs_, &QPushButton::clicked, this,
            [this] { Guarded([this] { session_.ResetRememberedAnswers(); }); });
    auto* dialogsBox = new QGroupBox(T(app_texts::kOptionsDialogsBox));
    auto* dialogsLayout = new QHBoxLayout(dialogsBox);
    dialogsLayout->addWidget(resetDialogs_);
    dialogsLayout->addStretch(1);

    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(exportBox);
    generalLayout->addWidget(dialogsBox);
    generalLayout->addStretch(1);

    internet_ = new TInternetOptionsPage(newsManager);

    pages_ = new QTabWidget;
    pages_->addTab(general, T(app_texts::kOptionsGeneral));
    pages_->addTab(internet_, T(app_texts::kOptionsInternet));
    // The enum values are used as tab indexes, so General=0 and Internet=1 hold only while the
    // tabs are added in exactly this order.
    pages_->setCurrentIndex(page);

    auto* ok = new QPushButton(T(app_texts::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(T(app_texts::kCancel));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(T(app_texts::kHelp));
    connect(help, &QPushButton::clicked, this, [this] { Guarded([this] { ShowHelp(HelpContext()); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // Never narrower than the pages need (the page "Internet" has long captions).
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // F1 shows the same page as the Help button, for whichever tab is current at the moment of the
    // key press.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { Guarded([this] { ShowHelp(HelpContext()); }); });
}

int TOptionsDialog::HelpContext() const {
    // On the Internet tab (index 1) this gives kHelpOptionsInternet; on any other tab it gives the
    // general topic.
    return pages_->currentIndex() == Internet ? app_texts::kHelpOptionsInternet : app_texts::kHelpOptionsGeneral;
}

void TOptionsDialog::accept() {
    // An empty string means the page accepts its values; anything else is the message to show.
    if (const std::string refused = internet_->Validate(); !refused.empty()) {
        pages_->setCurrentIndex(Internet);
        ShowMessageBox(refused, DialogType::Error);
        return;
    }
    // The check box states are read only here, at OK time, so nothing is written while the dialog
    // is open or after Cancel.
    Guarded([this] { session_.WriteOptions(openFile_->isChecked(), override_->isChecked()); });
    Guarded([this] { internet_->Save(); });
    QDialog::accept();
}

}  // namespace vk::app
