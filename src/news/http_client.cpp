/*
 * Performs one HTTP GET with libcurl and turns the outcome into an HttpResponse. Get configures an
 * easy handle whose callbacks share one Transfer: OnBody collects the body up to the byte cap,
 * OnHeader keeps the latest status line, and OnProgress calls onWait and records a cancellation.
 * After curl_easy_perform the outcome is judged in a fixed order: cancellation, then a proxy 407
 * or an HTTP status of 300 or more, then any other libcurl failure with a message from
 * FailureText, and finally success. GlobalInit runs curl_global_init once per process before the
 * first handle is created.
 */
#include "news/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "common/format.h"
#include "common/text_utils.h"
#include "news/news_texts.h"

namespace vk {

namespace {

void GlobalInit() {
    static std::once_flag once;
    // call_once keeps the global initialization to a single run, even when first calls happen at
    // the same time on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State shared by the three callbacks during one transfer; Get reads it afterwards to tell
// cancellation and an oversized answer from other failures.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string statusLine;  // the last "HTTP/..." line received
    std::function<bool()> onWait;
    bool cancelled = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The check comes before the append, so the body never exceeds maxBytes. With a cap of
    // 4194304, 4194300 bytes already held and a 10-byte chunk, the sum 4194310 is over the cap and
    // the chunk is refused.
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t.body.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // Every response overwrites the line, so after redirects or a proxy CONNECT it holds the last
    // one; the trailing CR LF is trimmed off.
    if (line.starts_with("HTTP/")) t.statusLine = TrimChars(line, " \r\n");
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // Without onWait the transfer is never cancelled from here.
    if (t.onWait && !t.onWait()) {
        t.cancelled = true;
        return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::string WithDetail(std::string_view sentence, const std::string& detail) {
    return detail.empty() ? std::string(sentence) : Format(news_texts::kFailureDetail, sentence, detail);
}

// The German sentence of a failure's kind, the library's text after it.
std::string FailureText(CURLcode code, const char* errorBuffer, const Transfer& t, const HttpLimits& limits,
                        bool connected) {
    namespace nt = news_texts;
    // The size check comes first because a chunk refused by OnBody surfaces as CURLE_WRITE_ERROR,
    // which would otherwise get the generic text. The cap is shown in KiB: 4194304 / 1024 = 4096.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return Format(nt::kAnswerTooLarge, static_cast<std::int64_t>(limits.maxBytes / 1024));
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // Time-outs are rounded up to whole seconds: 15000 ms gives 15 and 1500 ms gives 2. A
        // time-out after the connection stood names the total limit; otherwise it names the
        // connect limit.
        return connected
                   ? Format(nt::kTotalTimeout, static_cast<std::int64_t>((limits.totalTimeoutMs + 999) / 1000))
                   : Format(nt::kConnectTimeout, static_cast<std::int64_t>((limits.connectTimeoutMs + 999) / 1000));
    }
    // libcurl's error buffer is preferred because it names the specific cause; without text in it,
    // the generic text of the code is used.
    const std::string detail = errorBuffer && *errorBuffer ? errorBuffer : curl_easy_strerror(code);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return WithDetail(std::string(nt::kServerNameUnknown) + " " + std::string(nt::kConnectionProblem), detail);
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WithDetail(std::string(nt::kProxyNameUnknown) + " " + std::string(nt::kConnectionProblem), detail);
    case CURLE_COULDNT_CONNECT:
        return WithDetail(nt::kConnectionRefusedByServer, detail);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return WithDetail(nt::kCertificateRefused, detail);
    case CURLE_SSL_CONNECT_ERROR:
        return WithDetail(nt::kSecureConnectionFailed, detail);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return WithDetail(nt::kDowngradeRefused, detail);
    case CURLE_TOO_MANY_REDIRECTS:
        return WithDetail(nt::kTooManyRedirects, detail);
    default:
        return WithDetail(nt::kTransferFailed, detail);
    }
}

// "host:port" of the peer a transfer last talked to (the proxy, when one answered).
std::string PeerAddress(CURL* c) {
    char* ip = nullptr;
    long port = 0;
    // Without a known peer address the result is empty, and the caller then reports no proxy.
    if (curl_easy_getinfo(c, CURLINFO_PRIMARY_IP, &ip) != CURLE_OK || !ip || !*ip) return {};
    curl_easy_getinfo(c, CURLINFO_PRIMARY_PORT, &port);
    const std::string host(ip);
    // IPv6 addresses contain ':' and are bracketed, so "::1" on port 8080 gives "[::1]:8080".
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

void SetProxy(CURL* c, const HttpRequest& request, std::string& proxyText) {
    switch (request.proxyMode) {
    case ProxyMode::Environment:
        return;  // libcurl reads and applies the environment's variables itself
    case ProxyMode::Direct:
        proxyText.clear();  // "" keeps libcurl from reading the environment
        curl_easy_setopt(c, CURLOPT_PROXY, proxyText.c_str());
        return;
    case ProxyMode::Named:
        proxyText = "http://" + request.proxy.HostPort();
        curl_easy_setopt(c, CURLOPT_PROXY, proxyText.c_str());
        // An empty no-proxy list keeps the environment's no_proxy from bypassing the named proxy.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "");
        // Credentials are only set when a user name is given, and then with Basic authentication.
        if (!request.proxy.username.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, request.proxy.username.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, request.proxy.password.c_str());
        }
        return;
    }
}

}  // namespace

const char* AllowedRedirectProtocols(const std::string& url) {
    // The first 8 characters are compared with SameText. A shorter address cannot match, so it
    // gets "http,https".
    return SameText(std::string_view(url).substr(0, 8), "https://") ? "https" : "http,https";
}

std::string JoinLinesCRLF(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR LF pair counts as one break, and a lone CR or LF becomes CR LF as well: "a\rb\n"
        // gives "a\r\nb\r\n".
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

HttpResponse TCurlHttpClient::Get(const HttpRequest& request) {
    GlobalInit();
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    // Without a handle nothing can be tried, and the failure is reported as status -1.
    if (!curl) {
        response.status = -1;
        response.errorText = "libcurl";
        return response;
    }
    CURL* c = curl.get();
    Transfer t;
    t.maxBytes = request.limits.maxBytes;
    t.onWait = request.onWait;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    // release hands the list to curl_slist_append, and reset takes the returned head back, so the
    // unique_ptr owns the list at every step.
    for (const char* header : kRequestHeaders) headers.reset(curl_slist_append(headers.release(), header));

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https start address may only be redirected to https, which keeps a redirect from falling
    // back to plain http.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, AllowedRedirectProtocols(request.url));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without signals, libcurl's time-outs do not rely on signal handlers, which matters when the
    // program runs several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.limits.totalTimeoutMs);
    // This lets libcurl refuse an answer whose announced size is over the cap before it arrives;
    // OnBody catches answers without an announced size.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    std::string proxyText;
    SetProxy(c, request, proxyText);

    const CURLcode code = curl_easy_perform(c);
    // Cancellation is checked first, so a transfer ended by onWait is never reported as a failure.
    if (t.cancelled) {
        response.status = kHttpCancelled;
        response.errorText = std::string(news_texts::kCheckCancelled);
        return response;
    }
    long httpCode = 0, connectCode = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &httpCode);
    curl_easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    // A 407 from the proxy's CONNECT counts even when the transfer failed. An HTTP status of 300
    // or more only counts after a successful transfer: a 404 gives status 404 with the status
    // line, for example "HTTP/1.1 404 Not Found".
    if (connectCode == 407 || (code == CURLE_OK && httpCode >= 300)) {
        response.status = connectCode == 407 ? 407 : static_cast<int>(httpCode);
        const std::string statusLine = t.statusLine.empty() ? "HTTP " + std::to_string(response.status) : t.statusLine;
        response.errorText = response.status == 407
                                 ? WithDetail(news_texts::kProxyAuthRequired, statusLine)
                                 : WithDetail(Format(news_texts::kHttpStatus, response.status), statusLine);
        if (response.status == 407) {
            // A named proxy is reported as it was configured; for the environment's proxy, the
            // peer libcurl talked to is reported.
            response.proxyAnswered = request.proxyMode == ProxyMode::Named ? request.proxy.HostPort() : PeerAddress(c);
        }
        return response;
    }
    if (code != CURLE_OK) {
        curl_off_t connectTime = 0;
        // A connect time above 0 means the connection stood, so a time-out is reported as the
        // total time-out.
        curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectTime);
        response.status = -1;
        response.errorText = FailureText(code, errorBuffer, t, request.limits, connectTime > 0);
        return response;
    }
    // Status stays 0, which marks success.
    response.body = JoinLinesCRLF(t.body);
    return response;
}

}  // namespace vk
