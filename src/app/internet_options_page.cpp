/*
 * Builds the "Internet" options page from two group boxes. One holds the automatic update and news
 * checks with their intervals, last-check labels and "check now" buttons; the other holds the
 * proxy choice and its fields. The constructor loads the stored options into loaded_ and shows
 * them. Values() starts from loaded_ and overwrites only what the controls show, so stored fields
 * without a control, such as the last-check times, pass through unchanged. Enabling is recomputed
 * from Values() on each toggle, and the manual checks run with the page's current, unsaved values.
 */
#include "app/internet_options_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/guarded.h"
#include "news/news_settings.h"
#include "news/news_texts.h"

namespace vk::app {

namespace {

namespace nt = news_texts;

QString T(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* PlainLabel(std::string_view text = {}) {
    auto* label = new QLabel(T(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Intervals range from 0 to TInternetOptions::kMaxInterval; the spin box accepts nothing outside
// that range.
QSpinBox* IntervalEdit() {
    auto* edit = new QSpinBox;
    edit->setRange(0, TInternetOptions::kMaxInterval);
    edit->setFixedWidth(70);
    return edit;
}

// Indentation of the controls that belong to the check box or radio button above them.
constexpr int kIndent = 20;

}  // namespace

TInternetOptionsPage::TInternetOptionsPage(TNewsUpdateMgr* manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    updateCheck_ = new QCheckBox(T(nt::kUpdateCheck));
    updateIntervalLabel_ = PlainLabel(nt::kUpdateInterval);
    updateInterval_ = IntervalEdit();
    updateIntervalLabel_->setBuddy(updateInterval_);
    lastUpdateCheck_ = PlainLabel();
    checkUpdates_ = new QPushButton(T(nt::kCheckNow));
    newsCheck_ = new QCheckBox(T(nt::kNewsCheck));
    newsIntervalLabel_ = PlainLabel(nt::kNewsInterval);
    newsInterval_ = IntervalEdit();
    newsIntervalLabel_->setBuddy(newsInterval_);
    lastNewsCheck_ = PlainLabel();
    checkNews_ = new QPushButton(T(nt::kCheckNow));
    for (QPushButton* button : {checkUpdates_, checkNews_}) {
        // These buttons are not auto-default, so Enter in the surrounding dialog does not start a
        // check. Without a manager both stay disabled, and CheckNow returns early as well.
        button->setAutoDefault(false);
        button->setEnabled(manager_ != nullptr);
    }

    auto* automatic = new QGroupBox(T(nt::kGroupAutomatic));
    auto* grid = new QGridLayout(automatic);
    // Column 0 is empty and only indents. Column 3 takes the spare width, which pushes the buttons
    // in column 4 to the right edge.
    grid->setColumnMinimumWidth(0, kIndent);
    grid->setColumnStretch(3, 1);
    // Each check takes three rows: the check box across all five columns, then label, spin box and
    // button indented below it, then the last-check label. Updates fill rows 0 to 2, row 3 is an
    // 8-pixel gap, and news fills rows 4 to 6.
    const auto addCheck = [grid](int row, QCheckBox* check, QLabel* label, QSpinBox* edit, QLabel* last,
                                 QPushButton* button) {
        grid->addWidget(check, row, 0, 1, 5);
        grid->addWidget(label, row + 1, 1);
        grid->addWidget(edit, row + 1, 2);
        grid->addWidget(button, row + 1, 4);
        grid->addWidget(last, row + 2, 1, 1, 4);
    };
    addCheck(0, updateCheck_, updateIntervalLabel_, updateInterval_, lastUpdateCheck_, checkUpdates_);
    grid->setRowMinimumHeight(3, 8);
    addCheck(4, newsCheck_, newsIntervalLabel_, newsInterval_, lastNewsCheck_, checkNews_);

    useSystemProxy_ = new QRadioButton(T(nt::kUseSystemProxy));
    useOwnProxy_ = new QRadioButton(T(nt::kUseOwnProxy));
    useProxy_ = new QCheckBox(T(nt::kUseProxy));
    proxyServerLabel_ = PlainLabel(nt::kProxyServer);
    proxyServer_ = new QLineEdit;
    proxyServerLabel_->setBuddy(proxyServer_);
    proxyPortLabel_ = PlainLabel(nt::kProxyPort);
    proxyPort_ = new QLineEdit;
    // Digits only; a number out of range is refused with the page's message when saving.
    proxyPort_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), proxyPort_));
    proxyPort_->setFixedWidth(70);
    proxyPortLabel_->setBuddy(proxyPort_);
    proxyUsernameLabel_ = new QLabel(T(nt::kProxyAuthUsername));
    proxyUsername_ = new QLineEdit;
    proxyUsernameLabel_->setBuddy(proxyUsername_);
    proxyPasswordLabel_ = new QLabel(T(nt::kProxyAuthPassword));
    proxyPassword_ = new QLineEdit;
    proxyPassword_->setEchoMode(QLineEdit::Password);
    proxyPasswordLabel_->setBuddy(proxyPassword_);
    askForConnection_ = new QCheckBox(T(nt::kAskForConnection));

    auto* internet = new QGroupBox(T(nt::kGroupInternet));
    auto* proxyGrid = new QGridLayout(internet);
    // There are two indent columns. The "use proxy" box sits one step in, under the own-proxy
    // button; the server, port and login fields sit two steps in. The server edit in column 3
    // takes the spare width.
    proxyGrid->setColumnMinimumWidth(0, kIndent);
    proxyGrid->setColumnMinimumWidth(1, kIndent);
    proxyGrid->setColumnStretch(3, 1);
    proxyGrid->addWidget(useSystemProxy_, 0, 0, 1, 6);
    proxyGrid->addWidget(useOwnProxy_, 1, 0, 1, 6);
    proxyGrid->addWidget(useProxy_, 2, 1, 1, 5);
    proxyGrid->addWidget(proxyServerLabel_, 3, 2);
    proxyGrid->addWidget(proxyServer_, 3, 3);
    proxyGrid->addWidget(proxyPortLabel_, 3, 4);
    proxyGrid->addWidget(proxyPort_, 3, 5);
    proxyGrid->addWidget(proxyUsernameLabel_, 4, 2);
    proxyGrid->addWidget(proxyUsername_, 4, 3);
    proxyGrid->addWidget(proxyPasswordLabel_, 5, 2);
    proxyGrid->addWidget(proxyPassword_, 5, 3);
    proxyGrid->setRowMinimumHeight(6, 8);
    proxyGrid->addWidget(askForConnection_, 7, 0, 1, 6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(automatic);
    layout->addWidget(internet);
    layout->addStretch(1);

    // Errors while reading leave the page's defaults.
    try {
        loaded_ = TInternetOptions::Load(news_settings::Store());
    } catch (...) {
    }
    // The controls are shown before their toggled signals are connected, so setting them does not
    // run UpdateEnabling once per control; Show calls it itself at the end.
    Show(loaded_);

    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{updateCheck_, newsCheck_, useSystemProxy_, useOwnProxy_, useProxy_}) {
        connect(button, &QAbstractButton::toggled, this, [this] { UpdateEnabling(); });
    }
    connect(checkUpdates_, &QPushButton::clicked, this, [this] { CheckNow(false); });
    connect(checkNews_, &QPushButton::clicked, this, [this] { CheckNow(true); });
}

void TInternetOptionsPage::Show(const TInternetOptions& o) {
    updateCheck_->setChecked(o.CheckForUpdates);
    updateInterval_->setValue(o.UpdateInterval);
    newsCheck_->setChecked(o.CheckForNews);
    newsInterval_->setValue(o.NewsInterval);
    useSystemProxy_->setChecked(o.UseSystemProxy);
    // Both radio buttons are set explicitly from the one flag, so exactly one of them is checked.
    useOwnProxy_->setChecked(!o.UseSystemProxy);
    useProxy_->setChecked(o.UseProxy);
    proxyServer_->setText(QString::fromStdString(o.ProxyServer));
    proxyPort_->setText(QString::number(o.ProxyPort));
    proxyUsername_->setText(QString::fromStdString(o.ProxyUsername));
    proxyPassword_->setText(QString::fromStdString(o.ProxyPassword));
    askForConnection_->setChecked(o.AskForConnection);
    ShowLastChecks(o);
    UpdateEnabling();
}

void TInternetOptionsPage::ShowLastChecks(const TInternetOptions& stored) {
    lastUpdateCheck_->setText(QString::fromStdString(LastCheckText(stored.LastUpdateCheck)));
    lastNewsCheck_->setText(QString::fromStdString(LastCheckText(stored.LastNewsCheck)));
}

TInternetOptions TInternetOptionsPage::Values() const {
    TInternetOptions o = loaded_;
    o.CheckForUpdates = updateCheck_->isChecked();
    o.UpdateInterval = updateInterval_->value();
    o.CheckForNews = newsCheck_->isChecked();
    o.NewsInterval = newsInterval_->value();
    o.UseSystemProxy = useSystemProxy_->isChecked();
    o.UseProxy = useProxy_->isChecked();
    o.ProxyServer = proxyServer_->text().toStdString();
    // "8080" gives 8080, while "" fails toInt and gives 0. The validator lets through up to six
    // digits, so a value such as 999999 parses here and is left to Validate.
    bool number = false;
    const int port = proxyPort_->text().toInt(&number);
    o.ProxyPort = number ? port : 0;  // empty or too long: refused by the validation
    o.ProxyUsername = proxyUsername_->text().toStdString();
    o.ProxyPassword = proxyPassword_->text().toStdString();
    o.AskForConnection = askForConnection_->isChecked();
    return o;
}

// Writes through TInternetOptions::Save to the same store the constructor read from.
void TInternetOptionsPage::Save() const { Values().Save(news_settings::Store()); }

void TInternetOptionsPage::UpdateEnabling() {
    // The enabling rules live in TInternetOptions: the page builds the current values and asks
    // them. A toggled check box or radio button therefore changes the result at once.
    const TInternetOptions o = Values();
    updateIntervalLabel_->setEnabled(o.UpdateIntervalEnabled());
    updateInterval_->setEnabled(o.UpdateIntervalEnabled());
    newsIntervalLabel_->setEnabled(o.NewsIntervalEnabled());
    newsInterval_->setEnabled(o.NewsIntervalEnabled());
    useProxy_->setEnabled(o.UseProxyEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{proxyServerLabel_, proxyServer_, proxyPortLabel_, proxyPort_,
                                         proxyUsernameLabel_, proxyUsername_, proxyPasswordLabel_, proxyPassword_})
        w->setEnabled(o.ProxyFieldsEnabled());
}

void TInternetOptionsPage::CheckNow(bool news) {
    if (!manager_) return;
    // Refresh is a local object whose destructor reloads the store and rewrites both last-check
    // labels when the lambda is left, whether the check returns or throws. Its own load errors are
    // swallowed, because an exception leaving a destructor during unwinding would end the program.
    Guarded([this, news] {
        // The labels show what the store holds afterwards, also after a failed check.
        struct Refresh {
            TInternetOptionsPage& page;
            ~Refresh() {
                try {
                    page.ShowLastChecks(TInternetOptions::Load(news_settings::Store()));
                } catch (...) {
                }
            }
        } refresh{*this};
        // The check gets Values(), so it uses the proxy and intervals as currently entered, even
        // when they are not yet saved.
        if (news)
            CheckNewsWithPageProxy(*manager_, Values());
        else
            CheckUpdatesWithPageProxy(*manager_, Values());
    });
}

}  // namespace vk::app
