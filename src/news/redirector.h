#pragma once
// TRedirector: finds the addresses of the news and update descriptions in the redirect table and
// downloads them, through the proxy of the settings, asking for proxy credentials when the proxy
// demands them.
//
// Addresses: the redirect table's own address (the setting "RedirectXML") may be http://,
// https:// or file://; every address taken from the downloaded table must be http:// or https://.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/date_time.h"
#include "common/exception.h"
#include "news/description_reader.h"
#include "news/http_client.h"

namespace vk {

VK_DECLARE_ERROR(ERedirectorError, Exception);
VK_DECLARE_ERROR(EProxyAuthorization, Exception);
// The user ended the check in its wait window: no warning, nothing written.
VK_DECLARE_ERROR(ECheckCancelled, Exception);

// The redirect ids this system uses.
enum RedirectId : int { kRedirectTable = 1, kRedirectNews = 2, kRedirectUpdates = 3, kRedirectContact = 8 };

class TRedirector {
public:
    // `http` is not owned and must outlive the redirector.
    explicit TRedirector(IHttpClient& http) : http_(http) {}

    int Language = 1;  // 1 German, 2 English
    std::string ProductID;
    bool NeedsReload = true;
    TRedirectTable Redirects;
    HttpLimits Limits;
    // The clock of the refresh stamp (tests fix it).
    std::function<TDateTime()> Clock = [] { return Now(); };
    // True when the user wants the running check ended (its wait window's "Abbrechen").
    std::function<bool()> CancelRequested;
    // The time the transfers of a check may still take together, in ms; < 0: only Limits count.
    long TransferBudgetMs = -1;

    // The address of a redirect id, with "{LANGUAGE}" and "{LICENSEID}" resolved.
    std::string GetAddress(int id);
    void LoadRedirects(bool noQuestion, bool silent);
    // The text behind a redirect id; raises ERedirectorError or EProxyAuthorization.
    std::string Download(int id, const std::string& itemName, bool silent);

    // One GET with the settings' proxy, and credentials only for a proxy they belong to: status 0
    // or the failure.
    HttpResponse Fetch(const std::string& address);

private:
    struct Credentials {
        std::string username;
        std::string password;
    };
    // `pinned`: through this proxy ("host:port", the one that answered 407) with these credentials.
    HttpResponse FetchThrough(const std::string& address, const std::string& pinned, const Credentials* credentials);
    std::string FetchWithAuthorization(const std::string& address, const std::string& itemName);
    // The credentials known for a proxy: entered in this run, else stored for it.
    std::optional<Credentials> KnownCredentials(const std::string& proxy);
    bool AskCredentials(const std::string& proxy, bool refused);

    IHttpClient& http_;
    // Credentials entered in the proxy dialog, per proxy, for the rest of the run; they win over
    // the stored ones (a stored value of higher priority could otherwise keep them from effect).
    std::map<std::string, Credentials> sessionCredentials_;
    std::string sentCredentialsTo_;  // the proxy the last request sent credentials to
};

// The program-wide redirector with the libcurl client, created on first use.
TRedirector& Redirector();
// Frees it (at program end); the next Redirector() creates a new one.
void ReleaseRedirector();

// The browser address of a link from a description, or "" when it must not be opened: only
// http:// and https:// addresses (an address without a scheme gets "http://" in front); no
// control characters, blanks or characters that reorder text.
std::string BrowserAddress(const std::string& link);

}  // namespace vk
