#include "news/redirector.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "common/format.h"
#include "common/message_box.h"
#include "common/progress_info.h"
#include "common/shell.h"
#include "common/text_utils.h"
#include "news/news_settings.h"
#include "news/news_texts.h"
#include "news/server_text.h"

namespace vk {

namespace {

namespace ns = news_settings;
namespace nt = news_texts;

// Maps the ids GetAddress looks up to their entry names in the table; kRedirectTable is absent
// because its address comes from the settings.
constexpr struct {
    int id;
    const char* name;
} kRedirectNames[] = {{kRedirectNews, "newsxml"}, {kRedirectUpdates, "updatesxml"}, {kRedirectContact, "kontakt"}};

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool IsWebAddress(std::string_view address) {
    return StartsWithIgnoreCase(address, "http://") || StartsWithIgnoreCase(address, "https://");
}

// Lets the window program draw its wait window while a download waits, a few times a second,
// and ends the download when the user asks for it.
std::function<bool()> WaitPump(std::function<bool()> cancelRequested) {
    // The time of the last pump lives behind a shared pointer so that every copy of the callback
    // sees the same moment; it starts at the clock's epoch, so in effect the first call pumps.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [last, cancelRequested = std::move(cancelRequested)] {
        const auto now = std::chrono::steady_clock::now();
        // Messages are processed at most once per 50 ms, however often the client calls back:
        // calls at 0, 20 and 60 ms pump at 0 and 60 only.
        if (now - *last >= std::chrono::milliseconds(50)) {
            *last = now;
            ProcessMessages();
        }
        // False ends the transfer; without a cancel callback the transfer goes on.
        return !(cancelRequested && cancelRequested());
    };
}

long Elapsed(std::chrono::steady_clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

// The local file of a "file://" address, read with the same cap as a download.
std::string ReadLocalFile(const std::string& address, const std::string& itemName, std::size_t maxBytes) {
    const std::string path = address.substr(7);
    const auto fail = [&](const std::string& reason) {
        return ERedirectorError(Format(nt::kLoadError, itemName, reason));
    };
    // O_NONBLOCK keeps open from waiting on a FIFO or a device; the fstat check below then refuses
    // anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing path gets its own message; any other failure reports the system's error text.
        if (errno == ENOENT || errno == ENOTDIR) throw fail(Format(nt::kFileMissing, path));
        throw fail(std::string(std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw fail(Format(nt::kNotAFile, path));
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated; 0 means end of file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The cap is checked after each piece, so a file of exactly maxBytes passes and one byte
        // more is refused. The message gives the cap in whole KiB, e.g. 1048576 bytes as 1024.
        if (text.size() > maxBytes) {
            ::close(fd);
            throw fail(Format(nt::kAnswerTooLarge, static_cast<std::int64_t>(maxBytes / 1024)));
        }
    }
    ::close(fd);
    return text;
}

// g_redirector holds a reference to g_client, so the client must be created first and freed last.
std::unique_ptr<TCurlHttpClient> g_client;
std::unique_ptr<TRedirector> g_redirector;

}  // namespace

std::string TRedirector::GetAddress(int id) {
    // The table's own address is read from the settings and needs no loaded table, which is what
    // lets LoadRedirects download it.
    if (id == kRedirectTable) return ns::RedirectXML(ns::Store());
    if (NeedsReload) LoadRedirects(false, false);
    const char* name = nullptr;
    for (const auto& entry : kRedirectNames) {
        if (entry.id == id) name = entry.name;
    }
    if (!name) throw ERedirectorError(Format(nt::kUnknownRedirectId, id));
    const std::string* found = Redirects.Find(name);
    std::string address = found ? *found : std::string();
    // A non-empty entry gets its placeholders filled: with Language 2, ".../{LANGUAGE}/news.xml"
    // becomes ".../EN/news.xml", and {LICENSEID} is removed. Any Language other than 1 or 2
    // raises.
    if (!address.empty()) {
        if (Language != 1 && Language != 2) throw ERedirectorError(Format(nt::kUnknownLanguage, Language));
        address = FastReplace(address, "{LANGUAGE}", Language == 1 ? "DE" : "EN", false);
        address = FastReplace(address, "{LICENSEID}", "", false);
        return address;
    }
    // Only an id missing from the table raises here; an entry that is present but empty is
    // returned as "", and Download then refuses it as no web address.
    if (!found) throw ERedirectorError(Format(nt::kNoRedirect, id, name, ProductID));
    return address;
}

void TRedirector::LoadRedirects(bool noQuestion, bool silent) {
    if (ProductID.empty()) throw ERedirectorError(std::string(nt::kNoProductId));
    // The confirmation is asked only when the setting requests it and noQuestion is false; Cancel
    // raises, and nothing is downloaded.
    if (ns::Store().ReadBool(ns::kSection, ns::kAskForConnection, false) && !noQuestion) {
        if (ShowMessageBox(std::string(nt::kAskConnection), DialogType::Confirmation, mbOK | mbCancel, true, mrOk) !=
            mrOk) {
            throw ERedirectorError(std::string(nt::kConnectionRefused));
        }
    }
    // Cleared before the download, so a failed download or evaluation leaves no entries of an
    // earlier table. NeedsReload then stays true, and the next GetAddress tries again.
    Redirects.Clear();
    const std::string item(nt::kItemRedirects);
    const std::string text = Download(kRedirectTable, item, silent);
    try {
        ReadRedirectTable(text, ProductID, Language, Redirects);
    } catch (const Exception& e) {
        Redirects.Clear();
        throw ERedirectorError(Format(nt::kRedirectsEvaluateError, item, e.Message()));
    }
    NeedsReload = false;
}

std::string TRedirector::Download(int id, const std::string& itemName, bool silent) {
    // The wait window exists only when silent is false; its cancel button is chained in front of
    // the caller's CancelRequested for the length of this call.
    std::unique_ptr<TWaitInfo> wait;
    const std::function<bool()> outerCancel = CancelRequested;
    // Restores the caller's callback on every exit, throws included, because the lambda set below
    // refers to the local `wait`, which is gone after the return.
    struct RestoreCancel {
        TRedirector& self;
        std::function<bool()> outer;
        ~RestoreCancel() { self.CancelRequested = outer; }
    } restore{*this, outerCancel};
    if (!silent) {
        wait = std::make_unique<TWaitInfo>(3, std::string(nt::kDownloadWaitText), std::string(nt::kDownloadWaitTitle));
        wait->AllowCancel();
        CancelRequested = [&wait, outerCancel] { return wait->CancelRequested() || (outerCancel && outerCancel()); };
    }
    // Resolving an id other than the table may load the table first, which runs a nested Download
    // that is not silent.
    const std::string address = GetAddress(id);
    if (id == kRedirectTable && address.empty()) throw ERedirectorError(std::string(nt::kNoServerAddress));
    // Only the table itself may be a local file; every address taken from the table must be a web
    // address.
    if (id == kRedirectTable && StartsWithIgnoreCase(address, "file://")) {
        return ReadLocalFile(address, itemName, Limits.maxBytes);
    }
    if (!IsWebAddress(address)) {
        throw ERedirectorError(Format(nt::kLoadError, itemName, Format(nt::kAddressRefused, address)));
    }
    // What a protected table names travels protected too; a local table may name any web address.
    if (id != kRedirectTable && StartsWithIgnoreCase(address, "http://") &&
        StartsWithIgnoreCase(GetAddress(kRedirectTable), "https://")) {
        throw ERedirectorError(Format(nt::kLoadError, itemName, Format(nt::kInsecureAddressRefused, address)));
    }
    // Cancellation, redirector errors and proxy-authorization errors pass unchanged, so callers
    // can tell them apart; any other Exception gets the item name.
    try {
        return FetchWithAuthorization(address, itemName);
    } catch (const ECheckCancelled&) {
        throw;
    } catch (const ERedirectorError&) {
        throw;
    } catch (const EProxyAuthorization&) {
        throw;
    } catch (const Exception& e) {  // stored proxy values that name no proxy
        throw ERedirectorError(Format(nt::kLoadError, itemName, e.Message()));
    }
}

std::string TRedirector::FetchWithAuthorization(const std::string& address, const std::string& itemName) {
    HttpResponse response = Fetch(address);
    // The loop repeats while a proxy answers 407 and names itself. It ends when a request gets
    // through, when another error comes back, or when the user cancels the dialog.
    while (response.status == 407 && !response.proxyAnswered.empty()) {
        // Credentials go only to the proxy that asked for them; what it refused is asked for again.
        const std::string proxy = response.proxyAnswered;
        // refused: the last request already carried credentials to this very proxy, so they were
        // rejected. The known pair is then skipped, and the dialog shows the refusal.
        const bool refused = sentCredentialsTo_ == proxy;
        std::optional<Credentials> credentials;
        if (!refused) credentials = KnownCredentials(proxy);
        if (!credentials) {
            if (!AskCredentials(proxy, refused)) break;
            // AskCredentials has put the entered pair into sessionCredentials_ under this proxy.
            credentials = sessionCredentials_[proxy];
        }
        response = FetchThrough(address, proxy, &*credentials);
    }
    // Status 0 is success; a 407 that is still there, also after a cancelled dialog, becomes
    // EProxyAuthorization.
    if (response.status == kHttpCancelled) throw ECheckCancelled(response.errorText);
    if (response.status == 407) throw EProxyAuthorization(Format(nt::kLoadError, itemName, response.errorText));
    if (response.status != 0) throw ERedirectorError(Format(nt::kLoadError, itemName, response.errorText));
    return std::move(response.body);
}

std::optional<TRedirector::Credentials> TRedirector::KnownCredentials(const std::string& proxy) {
    // Credentials entered in this run win. The stored pair counts only when it was stored for
    // exactly this "host:port" and has a user name.
    if (const auto found = sessionCredentials_.find(proxy); found != sessionCredentials_.end()) return found->second;
    const StoredProxyCredentials stored = ReadProxyCredentials(ns::Store());
    if (stored.proxy == proxy && !stored.username.empty()) return Credentials{stored.username, stored.password};
    return std::nullopt;
}

HttpResponse TRedirector::Fetch(const std::string& address) {
    const ProxyChoice choice = ProxyFromSettings(ns::Store());
    // Direct and environment modes send no credentials up front; only a named proxy gets the known
    // pair on the first request, which spares a 407 round trip.
    if (choice.mode != ProxyMode::Named) return FetchThrough(address, {}, nullptr);
    const std::string proxy = choice.proxy.HostPort();
    const std::optional<Credentials> known = KnownCredentials(proxy);
    return FetchThrough(address, proxy, known ? &*known : nullptr);
}

HttpResponse TRedirector::FetchThrough(const std::string& address, const std::string& pinned,
                                       const Credentials* credentials) {
    TCustomSettings& settings = ns::Store();
    HttpRequest request;
    const ProxyChoice choice = ProxyFromSettings(settings);
    // A pinned proxy overrides the settings' mode; the settings are still read because their
    // refresh option applies here too.
    request.proxyMode = pinned.empty() ? choice.mode : ProxyMode::Named;
    if (!pinned.empty()) {
        request.proxy = ParseProxyText(pinned);
        if (credentials) {
            request.proxy.username = credentials->username;
            request.proxy.password = credentials->password;
        }
    }
    // The proxy is remembered only when a user name was actually sent, so a 407 after an anonymous
    // try does not count as a refusal.
    sentCredentialsTo_ = request.proxy.username.empty() ? std::string() : pinned;
    // The refresh stamp is added only when a proxy is really used: a named one, or an environment
    // proxy for this address with no_proxy taken into account.
    const bool throughProxy = request.proxyMode == ProxyMode::Named ||
                              (request.proxyMode == ProxyMode::Environment && EnvironmentProxyFor(address).Enabled());
    request.url = address;
    if (throughProxy && settings.ReadBool(ns::kSection, ns::kProxyEnforceRefresh, false)) {
        request.url = WithRefreshStamp(address, Clock());
    }
    request.limits = Limits;
    if (TransferBudgetMs >= 0) {
        // A budget of exactly 0 fails at once with status -1 and no transfer; the message gives
        // the full Limits timeout rounded up to seconds, e.g. 15500 ms as 16. A positive budget
        // caps both timeouts.
        if (TransferBudgetMs == 0) {
            return {"", -1, Format(nt::kTotalTimeout, static_cast<std::int64_t>((Limits.totalTimeoutMs + 999) / 1000)),
                    ""};
        }
        request.limits.totalTimeoutMs = std::min(request.limits.totalTimeoutMs, TransferBudgetMs);
        request.limits.connectTimeoutMs = std::min(request.limits.connectTimeoutMs, TransferBudgetMs);
    }
    request.onWait = WaitPump(CancelRequested);
    const auto start = std::chrono::steady_clock::now();
    HttpResponse response = http_.Get(request);
    // Charges the elapsed time and never goes below 0: a budget of 20000 ms and a transfer of 7000
    // ms leave 13000 for the next transfer.
    if (TransferBudgetMs > 0) TransferBudgetMs = std::max(0L, TransferBudgetMs - Elapsed(start));
    // When the client did not say which proxy answered 407, but the request went through a named
    // one, that proxy is filled in so that FetchWithAuthorization can answer it.
    if (response.status == 407 && response.proxyAnswered.empty() && request.proxyMode == ProxyMode::Named) {
        response.proxyAnswered = request.proxy.HostPort();
    }
    return response;
}

bool TRedirector::AskCredentials(const std::string& proxy, bool refused) {
    TCustomSettings& settings = ns::Store();
    ProxyCredentialsRequest ask;
    ask.proxy = proxy;
    ask.refused = refused;
    // The dialog is prefilled with the known pair. On OK the pair is written to the store as
    // psTemporary and kept for the run; false means the user declined.
    if (const std::optional<Credentials> known = KnownCredentials(proxy)) {
        ask.username = known->username;
        ask.password = known->password;
    }
    if (!UserInteraction().AskProxyCredentials(ask)) return false;
    WriteProxyCredentials(settings, psTemporary, {proxy, ask.username, ask.password});
    sessionCredentials_[proxy] = {ask.username, ask.password};
    return true;
}

TRedirector& Redirector() {
    if (!g_redirector) {
        if (!g_client) g_client = std::make_unique<TCurlHttpClient>();
        g_redirector = std::make_unique<TRedirector>(*g_client);
    }
    return *g_redirector;
}

void ReleaseRedirector() {
    g_redirector.reset();
    g_client.reset();
}

std::string BrowserAddress(const std::string& link) {
    const std::string address = TrimChars(link, " \t");
    if (address.empty()) return {};
    // After blanks and tabs are trimmed from the ends, any byte up to space, or DEL, that is left
    // inside refuses the link.
    for (const unsigned char c : address) {
        if (c < 0x21 || c == 0x7f) return {};
    }
    if (HasHiddenCharacters(address)) return {};
    if (IsWebAddress(address)) return address;
    // Anything else that names a scheme ("file:", "javascript:", "mailto:") is refused; a host
    // with a port ("www.example.de:8080") is not a scheme.
    const std::size_t colon = address.find(':');
    const std::size_t slash = address.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        const std::string_view after = std::string_view(address).substr(colon + 1);
        const bool port = !after.empty() && after.front() >= '0' && after.front() <= '9';
        if (!port) return {};
    }
    return "http://" + address;
}

}  // namespace vk
