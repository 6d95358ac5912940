#pragma once
// Which proxy a download goes through, and the stored proxy password.
//
// The system's proxy on Linux is the environment's: http_proxy for http:// addresses,
// https_proxy (or HTTPS_PROXY) for https:// ones, all_proxy (ALL_PROXY) for both, and no_proxy
// (NO_PROXY) lists the hosts reached directly. The upper-case HTTP_PROXY is not read, as curl
// does not read it either (a web server's CGI environment can set it from a request header).
//
// The stored password is obfuscated, not protected: Blowfish with a key that every copy of the
// program carries, so anyone with the program can read it back. It only keeps the password from
// being read at a glance in the settings file.
#include <cstdint>
#include <string>

#include "common/date_time.h"
#include "common/settings.h"

namespace vk {

enum class ProxyMode { Direct, Environment, Named };

struct ProxyAddress {
    std::string host;  // empty: no proxy
    int port = 0;
    std::string username;
    std::string password;
    bool Enabled() const { return !host.empty(); }
    std::string HostPort() const;  // "host:port", IPv6 hosts in brackets
};

// The host of an address ("scheme://[user@]host[:port]/..."), lower case; empty when it has none.
std::string HostOfUrl(const std::string& url);
// A proxy given as "[http://][user[:password]@]host[:port][/]"; port 80 when missing or not a
// number. Another scheme than http gives no proxy.
ProxyAddress ParseProxyText(const std::string& text);
// True when a no_proxy list ("a.example, .b.example, *") names the host.
bool HostInNoProxyList(const std::string& host, const std::string& list);
// The environment's proxy for the address (see above).
ProxyAddress EnvironmentProxyFor(const std::string& url);

// How the settings (section "InternetCheck") reach the internet: the environment's proxy when
// "UseIEProxy", otherwise "ProxyServer"/"ProxyPort" when "UseProxy", else directly. The result
// carries no credentials. Stored values that cannot name a proxy raise vk::Exception with a
// German message (no silent substitute).
struct ProxyChoice {
    ProxyMode mode = ProxyMode::Direct;
    ProxyAddress proxy;  // ProxyMode::Named only
};
ProxyChoice ProxyFromSettings(TCustomSettings& settings);

// The reason a proxy server entry cannot be used ("" when it can): a name or address only, with
// no scheme, port, user or path (the port has its own field).
std::string ProxyServerProblem(const std::string& server);

// The stored credentials and the proxy ("host:port") they belong to. Older stores name no proxy:
// their credentials belong to the own proxy server of the settings.
struct StoredProxyCredentials {
    std::string proxy;
    std::string username;
    std::string password;
};
StoredProxyCredentials ReadProxyCredentials(TCustomSettings& settings);
void WriteProxyCredentials(TCustomSettings& settings, std::uint8_t state, const StoredProxyCredentials& credentials);

// "?" or, when the address has a query already, "&", followed by the time as yyyyddmmhhnnss;
// placed before a "#fragment".
std::string WithRefreshStamp(const std::string& url, TDateTime now);

// The stored form of the proxy password and back. A stored text that cannot be decoded gives the
// empty password.
std::string EncodeProxyPassword(const std::string& password);
std::string DecodeProxyPassword(const std::string& stored);

}  // namespace vk
