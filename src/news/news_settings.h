#pragma once
// The settings of the news and update check: section "InternetCheck" of the settings store.
#include <cstdint>
#include <string>

#include "common/settings.h"

namespace vk::news_settings {

inline const std::string kSection = "InternetCheck";
inline const std::string kCheckForUpdates = "CheckForUpdates";
inline const std::string kCheckUpdateInterval = "CheckUpdateInterval";
inline const std::string kLastUpdateCheck = "LastUpdateCheck";
inline const std::string kCheckForNews = "CheckForNews";
inline const std::string kCheckNewsInterval = "CheckNewsInterval";
inline const std::string kLastNewsCheck = "LastNewsCheck";
inline const std::string kLatestNewsItemDate = "LatestNewsItemDate";
inline const std::string kAskForConnection = "AskForConnection";
inline const std::string kUseSystemProxy = "UseIEProxy";  // the name the design gives it
inline const std::string kUseProxy = "UseProxy";
inline const std::string kProxyServer = "ProxyServer";
inline const std::string kProxyPort = "ProxyPort";
inline const std::string kProxyUsername = "ProxyUsername";
inline const std::string kProxyPassword = "ProxyPassword";
// The proxy ("host:port") the stored credentials belong to; they are sent to no other.
inline const std::string kProxyCredentialsServer = "ProxyCredentialsServer";
inline const std::string kProxyEnforceRefresh = "ProxyEnforceRefresh";
inline const std::string kRedirectXML = "RedirectXML";

inline constexpr int kDefaultProxyPort = 8080;

// The address of the redirect table a build carries (CMake option VK_REDIRECT_XML); empty unless
// the build was made for a site.
std::string DefaultRedirectXML();
// The configured address: the setting "RedirectXML", else the build's default.
std::string RedirectXML(TCustomSettings& settings);

// The state the check writes its values with: what the store makes of a temporary value (the
// registry store keeps it for the user).
std::uint8_t PersistState(TCustomSettings& settings);

// The program's store; raises ESettingsError when the program has none.
TCustomSettings& Store();

}  // namespace vk::news_settings
