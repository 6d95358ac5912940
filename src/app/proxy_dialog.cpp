/*
 * Builds the proxy login dialog from a ProxyCredentialsRequest, and through Run writes the typed
 * values back. The constructor only reads the request: it fills both edits with the known
 * credentials, shows the red refusal line when request.refused is set, and puts the focus on the
 * user name when it is empty, otherwise on the password. Run alone changes the request, and only
 * on OK; otherwise the request keeps its earlier user name and password.
 */
#include "app/proxy_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "common/format.h"
#include "news/news_texts.h"

namespace vk::app {

namespace {
namespace nt = news_texts;
// Uses data and size explicitly, so the text needs no terminating null.
QString T(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

TProxyAuthorizationDialog::TProxyAuthorizationDialog(const ProxyCredentialsRequest& request, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(T(nt::kProxyAuthCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    username_ = new QLineEdit(QString::fromStdString(request.username));
    password_ = new QLineEdit(QString::fromStdString(request.password));
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // shown as "*"
    auto* usernameLabel = new QLabel(T(nt::kProxyAuthUsername));
    usernameLabel->setBuddy(username_);
    auto* passwordLabel = new QLabel(T(nt::kProxyAuthPassword));
    passwordLabel->setBuddy(password_);

    auto* group = new QGroupBox(T(nt::kProxyAuthCaption));
    auto* grid = new QGridLayout(group);
    grid->addWidget(usernameLabel, 0, 0);
    grid->addWidget(username_, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* ok = new QPushButton(QString::fromUtf8(app_texts::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QString::fromUtf8(app_texts::kCancel));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    // Format puts the proxy into the failure text; word wrap lets a long proxy name break across
    // lines instead of widening the dialog.
    refused_ = new QLabel(QString::fromStdString(Format(nt::kProxyLoginFailed, request.proxy)));
    // The object name lets the label be found by name with findChild.
    refused_->setObjectName("LoginFailed");
    refused_->setTextFormat(Qt::PlainText);
    refused_->setWordWrap(true);
    QPalette red = refused_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    refused_->setPalette(red);
    // The label always exists but shows only when the last credentials were refused.
    refused_->setVisible(request.refused);
    layout->addWidget(refused_);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    (request.username.empty() ? username_ : password_)->setFocus();
}

bool TProxyAuthorizationDialog::Run(ProxyCredentialsRequest& request, QWidget* parent) {
    TProxyAuthorizationDialog dialog(request, parent);
    // Cancel, Escape or closing the window all return false and leave the request as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    request.username = dialog.username_->text().toStdString();
    request.password = dialog.password_->text().toStdString();
    return true;
}

}  // namespace vk::app
