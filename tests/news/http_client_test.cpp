// The libcurl client against the project's own server on 127.0.0.1: answers, redirects, the
// proxy with its 407, time-outs and the size cap. Nothing leaves the machine: the host name used
// through the proxy does not exist.
#include <gtest/gtest.h>

#include <chrono>

#include "common/format.h"
#include "news/http_client.h"
#include "news/news_texts.h"
#include "news/test_http_server.h"
#include "support/test_folder.h"

namespace vk {
namespace {

using testsupport::HttpTestReply;
using testsupport::HttpTestRequest;
using testsupport::TestHttpServer;

// The text mixes \n and \r\n line ends. The client joins received lines with CRLF, so both come
// back as CRLF.
constexpr const char* kNewsXml = "<news>\n<item date=\"01.02.2024\">Hallo</item>\r\n</news>";

// Each path gives one server behaviour. Any other path, such as /other, gets a 500.
HttpTestReply Route(const HttpTestRequest& r) {
    if (r.target == "/news.xml") return HttpTestReply::Ok(kNewsXml);
    if (r.target == "/missing") return HttpTestReply::Status(404, "Not Found");
    if (r.target == "/r1") return HttpTestReply::Redirect("/r2");
    if (r.target == "/r2") return HttpTestReply::Redirect("/news.xml");
    if (r.target == "/loop") return HttpTestReply::Redirect("/loop");
    if (r.target == "/to-file") return HttpTestReply::Redirect("file:///etc/passwd");
    if (r.target == "/to-ftp") return HttpTestReply::Redirect("ftp://127.0.0.1/x");
    if (r.target == "/hang") return HttpTestReply::Hang();
    // The flood declares no length, while /big sends 200 KiB with a declared length. Both are
    // above the 64 KiB cap set in `limits`.
    if (r.target == "/flood") return HttpTestReply::Flood(8 * 1024 * 1024);
    if (r.target == "/big") return HttpTestReply::Ok(std::string(200 * 1024, 'y'));
    return HttpTestReply::Status(500, "Internal Server Error");
}

class HttpClientTest : public ::testing::Test {
protected:
    // Builds a request with the fixture's limits. onWait counts its calls and returns true so that
    // the transfer goes on.
    HttpResponse Get(const std::string& url, ProxyAddress proxy = {}) {
        HttpRequest request;
        request.url = url;
        request.proxy = std::move(proxy);
        request.limits = limits;
        request.onWait = [this] {
            ++waits;
            return true;
        };
        return client.Get(request);
    }

    // Members are constructed in declaration order, so env exists before the server and client and
    // is destroyed after them.
    testsupport::ProxyEnvironmentCleared env;
    TestHttpServer server{&Route};
    TCurlHttpClient client;
    // The third value is the size cap, 64 KiB, which the too-large message reports as 64.
    HttpLimits limits{2000, 2000, 64 * 1024};
    int waits = 0;
};

TEST_F(HttpClientTest, SuccessJoinsLinesWithCrLfAndSendsTheDesignedHeaders) {
    const HttpResponse r = Get(server.Url("/news.xml"));
    ASSERT_EQ(r.status, 0) << r.errorText;
    EXPECT_EQ(r.body, "<news>\r\n<item date=\"01.02.2024\">Hallo</item>\r\n</news>");
    ASSERT_EQ(server.Requests().size(), 1u);
    const HttpTestRequest sent = server.Requests()[0];
    // The path is sent in origin form with HTTP/1.1, and the headers below ask for uncached,
    // uncompressed text.
    EXPECT_EQ(sent.requestLine, "GET /news.xml HTTP/1.1");
    EXPECT_EQ(sent.Header("pragma"), "no-cache");
    EXPECT_EQ(sent.Header("cache-control"), "no-cache, no-store");
    EXPECT_EQ(sent.Header("accept"), "text/xml, text/plain");
    EXPECT_EQ(sent.Header("accept-charset"), "ISO_8859-1");
    EXPECT_EQ(sent.Header("accept-encoding"), "identity");
    EXPECT_GT(waits, 0);  // the wait window is kept alive meanwhile
}

TEST_F(HttpClientTest, RedirectsAndErrorAnswers) {
    struct Case {
        const char* path;
        int status;
        const char* errorPart;  // part of the error text; "" for success
    } cases[] = {
        {"/r1", 0, ""},  // two redirects followed
        {"/missing", 404, "HTTP/1.1 404 Not Found"},  // the status line is the error text
        {"/other", 500, "500 Internal Server Error"},
        {"/loop", -1, "redirects"},  // at most 10
        {"/to-file", -1, ""},  // never leaves http/https
        {"/to-ftp", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = Get(server.Url(c.path));
        EXPECT_EQ(r.status, c.status) << r.errorText;
        // An empty errorPart is found at position 0 of any text, so those cases check only the
        // status and the body.
        EXPECT_NE(r.errorText.find(c.errorPart), std::string::npos) << r.errorText;
        if (c.status == 0)
            EXPECT_EQ(r.body.substr(0, 6), "<news>");
        else
            EXPECT_TRUE(r.body.empty());
    }
    // The loop stops after 10 redirects: the first request and ten more.
    int loops = 0;
    for (const auto& request : server.Requests()) loops += request.target == "/loop";
    // Each request that reaches the server is recorded, so the 11 counted here are the first
    // request plus the followed redirects.
    EXPECT_EQ(loops, 11);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAndHttpsRedirectsStayHttps) {
    // Schemes other than http and https are refused with status -1.
    EXPECT_EQ(Get("file:///etc/hostname").status, -1);
    EXPECT_EQ(Get("ftp://127.0.0.1/x").status, -1);
    // The scheme is compared ignoring case. An https start allows only https redirects, while http
    // allows both.
    EXPECT_STREQ(AllowedRedirectProtocols("HTTPS://example.de/x"), "https");
    EXPECT_STREQ(AllowedRedirectProtocols("http://example.de/x"), "http,https");
    // An https address to a server that does not speak TLS fails instead of falling back to http.
    const HttpResponse r = Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/news.xml");
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, EachKindOfFailureHasItsGermanSentenceWithTheLibraryTextAsDetail) {
    // The server is created and destroyed inside this block, so its port no longer has a server
    // behind it.
    int closedPort = 0;
    {
        TestHttpServer gone([](const HttpTestRequest&) { return HttpTestReply::Ok(""); });
        closedPort = gone.Port();
    }
    namespace nt = news_texts;
    struct Case {
        std::string url;
        std::string sentence;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", std::string(nt::kConnectionRefusedByServer)},
        {server.Url("/missing"), Format(nt::kHttpStatus, 404)},
        {server.Url("/to-ftp"), std::string(nt::kDowngradeRefused)},
        {server.Url("/loop"), std::string(nt::kTooManyRedirects)},
        {"http://name.invalid/", std::string(nt::kServerNameUnknown)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpResponse r = Get(c.url);
        // rfind with position 0 returning 0 means the text begins with the sentence. The library's
        // own text must follow as the detail part.
        EXPECT_EQ(r.errorText.rfind(c.sentence, 0), 0u) << r.errorText;
        EXPECT_NE(r.errorText.find(" (Details: "), std::string::npos) << r.errorText;
    }
}

// onWait returning false ends the transfer as cancelled. The 30 s total timeout against the 5 s
// bound shows that the cancellation, not the timeout, ended it.
TEST_F(HttpClientTest, WaitCallbackEndsTheTransferAsCancelled) {
    HttpRequest request;
    request.url = server.Url("/hang");
    request.limits = {2000, 30000, 64 * 1024};
    request.onWait = [] { return false; };
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = client.Get(request);
    EXPECT_EQ(r.status, kHttpCancelled);
    EXPECT_EQ(r.errorText, news_texts::kCheckCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, HangingServerEndsWithTheTimeoutMessage) {
    // A total of 1000 ms is reported in whole seconds, which is why the message shows 1.
    limits.totalTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = Get(server.Url("/hang"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.errorText, Format(news_texts::kTotalTimeout, 1));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, AnswerLargerThanTheCapIsRefused) {
    // Both answers are refused, whether the length is known beforehand or only discovered while
    // receiving, and no partial body is kept.
    for (const char* path : {"/flood", "/big"}) {  // without and with a declared length
        SCOPED_TRACE(path);
        const HttpResponse r = Get(server.Url(path));
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.errorText, Format(news_texts::kAnswerTooLarge, 64));
        EXPECT_TRUE(r.body.empty());
    }
}

// The server as a proxy for a host that does not exist: the answer can only come through it.
TEST(HttpClientProxyTest, ProxyIsUsedAndBasicAuthorizationFollowsA407) {
    testsupport::ProxyEnvironmentCleared env;
    TestHttpServer proxy([](const HttpTestRequest& r) {
        // The proxy answers 407 until the request carries the expected proxy-authorization header.
        if (r.Header("proxy-authorization") != "Basic dXNlcjpwYXNz") return HttpTestReply::ProxyAuthRequired();
        return HttpTestReply::Ok("<news/>");
    });
    TCurlHttpClient client;
    HttpRequest request;
    request.url = "http://news.invalid/news.xml";
    request.proxy.host = "127.0.0.1";
    request.proxy.port = proxy.Port();
    request.limits = {2000, 2000, 64 * 1024};

    // Named mode sends the request through request.proxy, the fake proxy's host and port, instead
    // of any proxy set in the environment.
    request.proxyMode = ProxyMode::Named;
    HttpResponse r = client.Get(request);
    // The 407 is returned as the status. The error text is the proxy sentence with the status line
    // as its detail, and proxyAnswered names the proxy as host:port.
    EXPECT_EQ(r.status, 407);
    EXPECT_EQ(r.errorText, Format(news_texts::kFailureDetail, news_texts::kProxyAuthRequired,
                                  "HTTP/1.1 407 Proxy Authentication Required"));
    EXPECT_EQ(r.proxyAnswered, "127.0.0.1:" + std::to_string(proxy.Port()));

    request.proxy.username = "user";
    request.proxy.password = "pass";
    // With a username and password set, the retry is authorized and gets the body.
    r = client.Get(request);
    ASSERT_EQ(r.status, 0) << r.errorText;
    EXPECT_EQ(r.body, "<news/>");
    ASSERT_EQ(proxy.Requests().size(), 2u);
    // Through the proxy the request target is the absolute address, and the Host header is the
    // origin's name.
    EXPECT_EQ(proxy.Requests()[1].target, "http://news.invalid/news.xml");
    EXPECT_EQ(proxy.Requests()[1].Header("host"), "news.invalid");
}

// The environment's proxy as libcurl applies it: no_proxy lists and ranges, socks proxies.
TEST(HttpClientProxyTest, EnvironmentProxyIsAppliedByTheLibrary) {
    testsupport::ProxyEnvironmentCleared env;
    TestHttpServer target([](const HttpTestRequest&) { return HttpTestReply::Ok("<direct/>"); });
    TestHttpServer proxy([](const HttpTestRequest&) { return HttpTestReply::Ok("<proxy/>"); });
    int closedPort = 0;
    {
        TestHttpServer gone([](const HttpTestRequest&) { return HttpTestReply::Ok(""); });
        closedPort = gone.Port();
    }
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.Port());
    TCurlHttpClient client;
    HttpRequest request;
    request.url = target.Url("/x");
    request.proxyMode = ProxyMode::Environment;
    request.limits = {2000, 2000, 64 * 1024};
    struct Case {
        std::string httpProxy, noProxy;
        const char* body;  // nullptr: the request fails
    } cases[] = {
        {proxyAddress, "", "<proxy/>"},
        {proxyAddress, "127.0.0.0/8", "<direct/>"},
        {proxyAddress, "other.example, 127.0.0.1", "<direct/>"},
        {"socks5h://127.0.0.1:" + std::to_string(closedPort), "", nullptr},  // never silently direct
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.httpProxy + " / " + c.noProxy);
        testsupport::ScopedEnv httpProxy("http_proxy", c.httpProxy);
        testsupport::ScopedEnv noProxy("no_proxy", c.noProxy);
        const HttpResponse r = client.Get(request);
        if (c.body) {
            EXPECT_EQ(r.status, 0) << r.errorText;
            EXPECT_EQ(r.body, c.body);
        } else {
            EXPECT_NE(r.status, 0);
        }
    }
}

// proxyMode is left at its default here, so proxies in the environment are not applied. The
// request therefore fails at the port that has no server, and the proxy receives nothing.
TEST(HttpClientProxyTest, WithoutAProxyTheEnvironmentIsNotRead) {
    testsupport::ProxyEnvironmentCleared env;
    TestHttpServer proxy([](const HttpTestRequest&) { return HttpTestReply::Ok("<news/>"); });
    const std::string address = "http://127.0.0.1:" + std::to_string(proxy.Port());
    ::setenv("http_proxy", address.c_str(), 1);
    ::setenv("ALL_PROXY", address.c_str(), 1);
    int closedPort = 0;
    {
        TestHttpServer gone([](const HttpTestRequest&) { return HttpTestReply::Ok(""); });
        closedPort = gone.Port();
    }
    TCurlHttpClient client;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/news.xml";
    request.limits = {2000, 2000, 64 * 1024};
    const HttpResponse r = client.Get(request);
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_TRUE(proxy.Requests().empty());
}

}  // namespace
}  // namespace vk
