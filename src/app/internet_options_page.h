#pragma once
// The page "Internet" of the options dialog: the automatic news and update checks, their manual
// "Jetzt überprüfen", and the proxy. What the controls mean, which of them are enabled and what
// may be saved is decided by TInternetOptions; the page only shows and forwards.
#include <QWidget>

#include "news/internet_options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vk {
class TNewsUpdateMgr;
}

namespace vk::app {

class TInternetOptionsPage : public QWidget {
    Q_OBJECT
public:
    // `manager` may be null (no manual checks then: the unattended start has none).
    explicit TInternetOptionsPage(TNewsUpdateMgr* manager, QWidget* parent = nullptr);

    // The values as the controls show them.
    TInternetOptions Values() const;
    // The reason the values cannot be saved; empty when they can.
    std::string Validate() const { return Values().Validate(); }
    // Writes the page's values into the settings (raises the validation message).
    void Save() const;

    QCheckBox* UpdateCheckBox() const { return updateCheck_; }
    QSpinBox* UpdateIntervalEdit() const { return updateInterval_; }
    QCheckBox* NewsCheckBox() const { return newsCheck_; }
    QSpinBox* NewsIntervalEdit() const { return newsInterval_; }
    QRadioButton* SystemProxyButton() const { return useSystemProxy_; }
    QRadioButton* OwnProxyButton() const { return useOwnProxy_; }
    QCheckBox* UseProxyBox() const { return useProxy_; }
    QLineEdit* ProxyServerEdit() const { return proxyServer_; }
    QLineEdit* ProxyPortEdit() const { return proxyPort_; }
    QLineEdit* ProxyUsernameEdit() const { return proxyUsername_; }
    QLineEdit* ProxyPasswordEdit() const { return proxyPassword_; }
    QCheckBox* AskForConnectionBox() const { return askForConnection_; }
    QPushButton* CheckUpdatesButton() const { return checkUpdates_; }
    QPushButton* CheckNewsButton() const { return checkNews_; }
    QLabel* LastUpdateCheckLabel() const { return lastUpdateCheck_; }
    QLabel* LastNewsCheckLabel() const { return lastNewsCheck_; }

private:
    void Show(const TInternetOptions& options);
    void ShowLastChecks(const TInternetOptions& stored);
    void UpdateEnabling();
    void CheckNow(bool news);

    TNewsUpdateMgr* manager_;
    TInternetOptions loaded_;
    QCheckBox* updateCheck_;
    QLabel* updateIntervalLabel_;
    QSpinBox* updateInterval_;
    QLabel* lastUpdateCheck_;
    QPushButton* checkUpdates_;
    QCheckBox* newsCheck_;
    QLabel* newsIntervalLabel_;
    QSpinBox* newsInterval_;
    QLabel* lastNewsCheck_;
    QPushButton* checkNews_;
    QRadioButton* useSystemProxy_;
    QRadioButton* useOwnProxy_;
    QCheckBox* useProxy_;
    QLabel* proxyServerLabel_;
    QLineEdit* proxyServer_;
    QLabel* proxyPortLabel_;
    QLineEdit* proxyPort_;
    QLabel* proxyUsernameLabel_;
    QLineEdit* proxyUsername_;
    QLabel* proxyPasswordLabel_;
    QLineEdit* proxyPassword_;
    QCheckBox* askForConnection_;
};

}  // namespace vk::app
