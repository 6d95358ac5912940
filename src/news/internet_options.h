#pragma once
// The options page "Internet" without its window: what it shows, which controls are enabled,
// what it accepts, and how it is loaded from and saved to the settings.
#include <string>

#include "common/date_time.h"
#include "common/settings.h"
#include "news/proxy.h"

namespace vk {

class TNewsUpdateMgr;

struct TInternetOptions {
    // The page's defaults (they differ from the manager's, which assumes nothing was set up).
    bool CheckForUpdates = true;
    int UpdateInterval = 7;
    TDateTime LastUpdateCheck = -1;
    bool CheckForNews = true;
    int NewsInterval = 7;
    TDateTime LastNewsCheck = -1;
    bool UseSystemProxy = true;  // "UseIEProxy"
    bool UseProxy = false;
    std::string ProxyServer;
    int ProxyPort = 8080;
    // The credentials of the own proxy server ("ProxyUsername", "ProxyPassword" encrypted).
    std::string ProxyUsername;
    std::string ProxyPassword;
    bool AskForConnection = false;

    static constexpr int kMaxInterval = 365;
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 65535;

    static TInternetOptions Load(TCustomSettings& settings);
    // Writes the values the page owns (not the last-check times); raises vk::Exception with the
    // first message of Validate() when a value is out of range. The credentials are stored for
    // the own proxy server and port, and are sent to no other proxy.
    void Save(TCustomSettings& settings) const;
    // The first reason the values cannot be saved; empty when they can.
    std::string Validate() const;
    // The page's credentials as stored: for its own proxy server and port.
    StoredProxyCredentials Credentials() const;

    // Enabling of the controls.
    bool UpdateIntervalEnabled() const { return CheckForUpdates; }
    bool NewsIntervalEnabled() const { return CheckForNews; }
    bool UseProxyEnabled() const { return !UseSystemProxy; }
    bool ProxyFieldsEnabled() const { return !UseSystemProxy && UseProxy; }
};

// "(Letzte Überprüfung: <date>)", or "<bislang keine Überprüfung durchgeführt>" for -1.
std::string LastCheckText(TDateTime lastCheck);

// The page's button "Jetzt überprüfen": the check runs with the proxy values on the page, and the
// stored proxy values are back afterwards, also after an error (which is raised to the caller).
// Page values that could not be saved (Validate()) raise their message before anything is fetched.
// A check the user cancelled in its wait window ends quietly.
int CheckNewsWithPageProxy(TNewsUpdateMgr& manager, const TInternetOptions& page);
void CheckUpdatesWithPageProxy(TNewsUpdateMgr& manager, const TInternetOptions& page);

}  // namespace vk
