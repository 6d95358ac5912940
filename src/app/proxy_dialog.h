#pragma once
// The dialog "Proxy-Authentifizierung": user name and password for a proxy that demands them.
// It comes filled with the credentials known for that proxy; "OK" means "try again" with what was
// typed. When the proxy refused the last credentials, a line above the fields says so.
#include <QDialog>

#include "common/user_interaction.h"

class QLabel;
class QLineEdit;

namespace vk::app {

class TProxyAuthorizationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TProxyAuthorizationDialog(const ProxyCredentialsRequest& request, QWidget* parent = nullptr);

    QLineEdit* UsernameEdit() const { return username_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLabel* LoginFailedLabel() const { return refused_; }

    // Shows the dialog modally; with "OK" the request holds what was typed and the answer is true.
    static bool Run(ProxyCredentialsRequest& request, QWidget* parent);

private:
    QLineEdit* username_;
    QLineEdit* password_;
    QLabel* refused_;
};

}  // namespace vk::app
