#pragma once
// One HTTP GET as the news and update check needs it, behind an interface so that the manager can
// be tested without a network. The libcurl client:
// - speaks only http and https; an https address is verified (certificate and host name, no way
//   to switch that off) and its redirects may lead only to https addresses;
// - follows at most 10 redirects;
// - goes directly, through the request's proxy, or through the environment's proxy, which libcurl
//   then reads and applies itself (http_proxy, https_proxy, all_proxy, no_proxy with its ranges
//   and ports, socks proxies); credentials go only to a proxy the request names;
// - ends a connection attempt and the whole transfer after their time-outs and refuses an answer
//   larger than the cap, each with its own message;
// - calls `onWait` while it waits, so that the window program can keep its wait window drawn.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "news/proxy.h"

namespace vk {

struct HttpLimits {
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 60000;
    std::size_t maxBytes = 4 * 1024 * 1024;
};

struct HttpRequest {
    std::string url;
    ProxyMode proxyMode = ProxyMode::Direct;
    ProxyAddress proxy;  // the proxy of ProxyMode::Named, with the credentials for it
    HttpLimits limits;
    // Called while the transfer waits; returning false ends it as cancelled.
    std::function<bool()> onWait;
};

inline constexpr int kHttpCancelled = -2;

struct HttpResponse {
    std::string body;  // lines joined with CR LF
    int status = 0;  // 0 success, an HTTP error's status code, -1 any other failure, kHttpCancelled
    std::string errorText;  // the failure's message
    std::string proxyAnswered{};  // "host:port" of the proxy that answered 407, as far as known
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpResponse Get(const HttpRequest& request) = 0;
};

class TCurlHttpClient : public IHttpClient {
public:
    HttpResponse Get(const HttpRequest& request) override;
};

// The request headers every download sends.
inline constexpr const char* kRequestHeaders[] = {
    "Pragma: no-cache",           "Cache-Control: no-cache, no-store", "Accept: text/xml, text/plain",
    "Accept-Charset: ISO_8859-1", "Accept-Encoding: identity",
};

// The protocols a redirect from `url` may lead to: "https" from an https address, else "http,https".
const char* AllowedRedirectProtocols(const std::string& url);
// The text split into lines (CR LF, LF or CR) and joined with CR LF.
std::string JoinLinesCRLF(std::string_view text);

}  // namespace vk
