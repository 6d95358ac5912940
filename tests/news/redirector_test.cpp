// The redirector: addresses from the redirect table, the local table file, refused addresses, the
// connection question, the proxy's 407 with the credentials prompt, and the refresh stamp.
#include <gtest/gtest.h>

#include "common/format.h"
#include "common/regional.h"
#include "news/news_test_support.h"
#include "news/news_texts.h"

namespace vk {
namespace {

using newstest::ErrorOf;
namespace nt = news_texts;
namespace ns = news_settings;

class RedirectorTest : public newstest::NewsTest {};

TEST_F(RedirectorTest, AddressesOfTheTableLoadedOnce) {
    EXPECT_EQ(redirector.GetAddress(kRedirectTable), newstest::kTableUrl);
    EXPECT_EQ(redirector.GetAddress(kRedirectNews), "http://server.test/news_DE.xml");  // placeholders ignore case
    EXPECT_EQ(redirector.GetAddress(kRedirectUpdates), "http://server.test/updates_de.xml");  // other product skipped
    EXPECT_EQ(redirector.GetAddress(kRedirectContact), "");  // present, empty
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.GetAddress(5); }), "Unknown RedirectID 5!");
    EXPECT_EQ(http.RequestsFor(newstest::kTableUrl), 1);

    redirector.Language = 2;
    redirector.LoadRedirects(true, true);
    EXPECT_EQ(redirector.GetAddress(kRedirectNews), "http://server.test/news_EN.xml");
    EXPECT_EQ(redirector.GetAddress(kRedirectUpdates), "http://server.test/updates_en.xml");
    redirector.Language = 3;
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.GetAddress(kRedirectNews); }), "Unknown LanguageID 3!");

    http.Serve(newstest::kTableUrl, "<redirects/>");
    redirector.Language = 1;
    redirector.LoadRedirects(true, true);
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.GetAddress(kRedirectContact); }),
              "No Redirect assigned for RedirectID 8, i.e. \"kontakt\" of product VLK!");
    redirector.ProductID.clear();
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.LoadRedirects(true, true); }), "No ProductID assigned!");
}

TEST_F(RedirectorTest, BrokenTableIsAnErrorAndIsLoadedAgainNextTime) {
    for (const char* text : {"<redirects><redirect name=\"newsxml\" url=\"http://x/\"/>", "", "<a></b>"}) {
        SCOPED_TRACE(text);
        http.Serve(newstest::kTableUrl, text);
        redirector.NeedsReload = true;
        const std::string error = ErrorOf<ERedirectorError>([&] { redirector.GetAddress(kRedirectNews); });
        EXPECT_EQ(error.rfind("Fehler beim Auswerten der Internetserver-Daten:\n\r", 0), 0u) << error;
        EXPECT_TRUE(redirector.NeedsReload);
        EXPECT_EQ(redirector.Redirects.Count(), 0);
    }
}

TEST_F(RedirectorTest, LocalTableOnlyAsTheConfiguredAddress) {
    testsupport::TestFolder folder("vk_news");
    const std::string table = folder.Write("redirect.xml",
                                           "<redirects><redirect name=\"newsxml\" "
                                           "url=\"file:///etc/hostname\"/></redirects>");
    Write(ns::kRedirectXML, "FILE://" + table);  // the scheme in any letter case
    EXPECT_EQ(redirector.Download(kRedirectTable, "Internetserver-Daten", true).substr(0, 11), "<redirects>");
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectNews, "News-Datei", true); }),
              "Fehler beim Laden der News-Datei:\n\r" + Format(nt::kAddressRefused, "file:///etc/hostname"));
    EXPECT_TRUE(http.requests.empty());

    Write(ns::kRedirectXML, "file://" + (folder.Path() / "missing.xml").string());
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectTable, "Internetserver-Daten", true); }),
              "Fehler beim Laden der Internetserver-Daten:\n\rDatei \"" + (folder.Path() / "missing.xml").string() +
                  "\" existiert nicht!");
    Write(ns::kRedirectXML, "file://" + folder.Path().string());
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectTable, "Internetserver-Daten", true); }),
              "Fehler beim Laden der Internetserver-Daten:\n\r" + Format(nt::kNotAFile, folder.Path().string()));
}

TEST_F(RedirectorTest, WithoutAConfiguredAddressNothingIsContacted) {
    Write(ns::kRedirectXML, "");
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectNews, "News-Datei", true); }),
              std::string(nt::kNoServerAddress));
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(RedirectorTest, ConnectionQuestionDefaultsToOkAndCancelStops) {
    Write(ns::kAskForConnection, "1");
    redirector.LoadRedirects(false, true);  // no answer given: the default
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "Stellen Sie sicher, dass eine Verbindung zum Internet besteht!");
    EXPECT_EQ(ui.Shown()[0].defaultResult, mrOk);
    ui.QueueAnswer(mrCancel);
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.LoadRedirects(false, true); }),
              "Die Internetverbindung wurde nicht hergestellt!");
    redirector.LoadRedirects(true, true);  // no question
    EXPECT_EQ(ui.Shown().size(), 2u);
}

TEST_F(RedirectorTest, HttpErrorsCarryTheItemName) {
    redirector.LoadRedirects(true, true);
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectNews, "News-Datei", false); }),
              "Fehler beim Laden der News-Datei:\n\rHTTP/1.1 404 Not Found");
    ASSERT_GE(ui.Waits().size(), 1u);  // not silent: the wait window was shown and closed
    EXPECT_EQ(ui.Waits().back()->title, "Kontaktiere Internetserver...");
    EXPECT_EQ(ui.Waits().back()->text, "Einen Moment bitte...");
    EXPECT_TRUE(ui.Waits().back()->destroyed);
}

class RedirectorProxyTest : public newstest::NewsTest {
protected:
    RedirectorProxyTest() {
        Write(ns::kUseSystemProxy, "0");
        Write(ns::kUseProxy, "1");
        Write(ns::kProxyServer, "proxy.test");
        Write(ns::kProxyPort, "3128");
        // Stale credentials stored for the user: a write of the dialog's temporary state cannot replace them.
        Write(ns::kProxyUsername, "old");
        Write(ns::kProxyPassword, EncodeProxyPassword("stale"));
        http.handler = [](const HttpRequest& r) -> HttpResponse {
            if (r.proxy.username != "user" || r.proxy.password != "pw") {
                return {"", 407, "HTTP/1.1 407 Proxy Authentication Required"};
            }
            return {"<redirects/>", 0, ""};
        };
    }
};

TEST_F(RedirectorProxyTest, EnteredCredentialsAreUsedForTheRestOfTheRun) {
    ui.credentials.push_back(std::make_pair("user", "pw"));
    EXPECT_EQ(redirector.Download(kRedirectTable, "Internetserver-Daten", true), "<redirects/>");
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].username, "old");  // filled from the settings
    EXPECT_EQ(ui.asked[0].password, "stale");
    EXPECT_EQ(ui.asked[0].proxy, "proxy.test:3128");
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[0].proxy.username, "old");
    EXPECT_EQ(http.requests[1].proxy.username, "user");
    // Later downloads of the run need no second prompt.
    EXPECT_EQ(redirector.Download(kRedirectTable, "Internetserver-Daten", true), "<redirects/>");
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(http.requests.size(), 3u);
}

TEST_F(RedirectorProxyTest, CredentialsGoOnlyToTheProxyThatAskedForThem) {
    ui.credentials.push_back(std::make_pair("user", "wrong"));
    ui.credentials.push_back(std::make_pair("user", "pw"));
    EXPECT_EQ(redirector.Download(kRedirectTable, "Internetserver-Daten", true), "<redirects/>");
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_TRUE(ui.asked[0].refused);  // the stored ones were sent and refused
    EXPECT_TRUE(ui.asked[1].refused);
    EXPECT_EQ(Read(ns::kProxyCredentialsServer), "proxy.test:3128");

    // Another port of the page: nothing is sent unasked, and the user is asked for that proxy.
    Write(ns::kProxyPort, "3129");
    http.requests.clear();
    ui.credentials.push_back(std::nullopt);
    EXPECT_THROW(redirector.Download(kRedirectTable, "Internetserver-Daten", true), EProxyAuthorization);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].proxy.username, "");
    ASSERT_EQ(ui.asked.size(), 3u);
    EXPECT_EQ(ui.asked[2].proxy, "proxy.test:3129");
    EXPECT_EQ(ui.asked[2].username, "");  // the other proxy's credentials are not offered either
    EXPECT_FALSE(ui.asked[2].refused);

    // The environment's proxy gets nothing either.
    Write(ns::kUseSystemProxy, "1");
    http.requests.clear();
    redirector.Fetch(newstest::kTableUrl);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].proxyMode, ProxyMode::Environment);
    EXPECT_EQ(http.requests[0].proxy.username, "");
}

TEST_F(RedirectorProxyTest, StoredProxyValuesThatNameNoProxyGiveAGermanMessage) {
    struct Case {
        const char* server;
        const char* port;
        std::string message;
    } cases[] = {
        {"proxy.test", "70000", Format(nt::kStoredProxyPortInvalid, 70000)},
        {"", "3128", Format(nt::kStoredProxyServerInvalid, nt::kNoProxyServer)},
        {"http://proxy.test", "3128",
         Format(nt::kStoredProxyServerInvalid, Format(nt::kProxyServerWithScheme, "http://"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        Write(ns::kProxyServer, c.server);
        Write(ns::kProxyPort, c.port);
        http.requests.clear();
        EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectTable, "Internetserver-Daten", true); }),
                  "Fehler beim Laden der Internetserver-Daten:\n\r" + c.message);
        EXPECT_TRUE(http.requests.empty());
    }
}

TEST_F(RedirectorProxyTest, CancelOrNoPersonEndsWithProxyAuthorizationError) {
    const std::string expected =
        "Fehler beim Laden der Internetserver-Daten:\n\rHTTP/1.1 407 Proxy Authentication Required";
    ui.credentials.push_back(std::make_pair("user", "wrong"));
    ui.credentials.push_back(std::nullopt);
    EXPECT_EQ(ErrorOf<EProxyAuthorization>([&] { redirector.Download(kRedirectTable, "Internetserver-Daten", true); }),
              expected);
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(http.requests.size(), 2u);

    TRedirector other(http);  // no user interaction installed: the default answer is Cancel
    SetUserInteraction(nullptr);
    EXPECT_EQ(ErrorOf<EProxyAuthorization>([&] { other.Download(kRedirectTable, "Internetserver-Daten", true); }),
              expected);
    SetUserInteraction(&ui);
}

TEST_F(RedirectorProxyTest, RefreshStampOnlyThroughAProxy) {
    http.handler = nullptr;
    http.Serve(newstest::kTableUrl, "<redirects/>");
    Write(ns::kProxyEnforceRefresh, "1");
    redirector.Clock = [] { return EncodeDateTime(2024, 3, 7, 9, 5, 1); };
    redirector.Fetch(newstest::kTableUrl);
    redirector.Fetch(newstest::kTableUrl);
    redirector.Fetch("http://server.test/x.xml?a=1#top");
    Write(ns::kUseProxy, "0");
    redirector.Fetch(newstest::kTableUrl);
    ASSERT_EQ(http.requests.size(), 4u);
    EXPECT_EQ(http.requests[0].url, std::string(newstest::kTableUrl) + "?20240703090501");
    EXPECT_EQ(http.requests[1].url, http.requests[0].url);  // same second, same stamp
    EXPECT_EQ(http.requests[2].url, "http://server.test/x.xml?a=1&20240703090501#top");
    EXPECT_EQ(http.requests[3].url, newstest::kTableUrl);
    EXPECT_FALSE(http.requests[3].proxy.Enabled());
}

// The whole road with libcurl: the system's proxy from the environment, for a host that does not exist.
TEST_F(RedirectorTest, SystemProxyFromTheEnvironment) {
    using testsupport::HttpTestReply;
    testsupport::TestHttpServer proxy([](const testsupport::HttpTestRequest& r) {
        if (r.target == "http://news.invalid/redirect.xml") {
            return HttpTestReply::Ok(
                "<redirects><redirect name=\"newsxml\" url=\"http://news.invalid/news.xml\"/></redirects>");
        }
        if (r.target == "http://news.invalid/news.xml") return HttpTestReply::Ok("<news/>");
        return HttpTestReply::Status(404, "Not Found");
    });
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.Port());
    testsupport::ScopedEnv httpProxy("http_proxy", proxyAddress);
    testsupport::ScopedEnv noProxy("no_proxy", "localhost,.example.org");
    Write(ns::kRedirectXML, "http://news.invalid/redirect.xml");
    TCurlHttpClient curl;
    TRedirector real(curl);
    real.ProductID = "VLK";
    real.Limits = {2000, 2000, 64 * 1024};
    EXPECT_EQ(real.Download(kRedirectNews, "News-Datei", true), "<news/>");
    EXPECT_EQ(proxy.Requests().size(), 2u);
}

// A 407 from the environment's proxy: asked for that proxy, then sent to it alone.
TEST_F(RedirectorTest, EnvironmentProxyAskingForCredentials) {
    using testsupport::HttpTestReply;
    testsupport::TestHttpServer proxy([](const testsupport::HttpTestRequest& r) {
        if (r.Header("proxy-authorization") != "Basic dXNlcjpwdw==") return HttpTestReply::ProxyAuthRequired();
        return HttpTestReply::Ok("<redirects/>");
    });
    const std::string proxyHostPort = "127.0.0.1:" + std::to_string(proxy.Port());
    testsupport::ScopedEnv httpProxy("http_proxy", "http://" + proxyHostPort);
    Write(ns::kRedirectXML, "http://news.invalid/redirect.xml");
    ui.credentials.push_back(std::make_pair("user", "pw"));
    TCurlHttpClient curl;
    TRedirector real(curl);
    real.ProductID = "VLK";
    real.Limits = {2000, 2000, 64 * 1024};
    EXPECT_EQ(real.Download(kRedirectTable, "Internetserver-Daten", true), "<redirects/>");
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].proxy, proxyHostPort);
    ASSERT_EQ(proxy.Requests().size(), 2u);
    EXPECT_EQ(proxy.Requests()[0].Header("proxy-authorization"), "");
}

TEST_F(RedirectorTest, HttpDescriptionsOfAnHttpsTableAreRefused) {
    http.Serve("https://server.test/redirect.xml", newstest::kTable);
    Write(ns::kRedirectXML, "https://server.test/redirect.xml");
    EXPECT_EQ(ErrorOf<ERedirectorError>([&] { redirector.Download(kRedirectNews, "News-Datei", true); }),
              "Fehler beim Laden der News-Datei:\n\r" +
                  Format(nt::kInsecureAddressRefused, "http://server.test/news_DE.xml"));
    EXPECT_EQ(http.RequestsFor(newstest::kNewsUrl), 0);

    // A local table may name any web address.
    testsupport::TestFolder folder("vk_news");
    Write(ns::kRedirectXML, "file://" + folder.Write("redirect.xml", newstest::kTable));
    redirector.NeedsReload = true;
    http.Serve(newstest::kNewsUrl, "<news/>");
    EXPECT_EQ(redirector.Download(kRedirectNews, "News-Datei", true), "<news/>");
}

TEST(BrowserAddressTest, OnlyWebAddressesOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.de/x", "http://a.de/x"},
        {"HTTPS://a.de/x", "HTTPS://a.de/x"},
        {"www.a.de/news", "http://www.a.de/news"},
        {"www.a.de:8080/x", "http://www.a.de:8080/x"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@b.de", ""},
        {"http://a.de/x y", ""},
        {"http://a.de/\n", ""},
        {"", ""},
    };
    for (const auto& [link, expected] : cases) EXPECT_EQ(BrowserAddress(link), expected) << link;
}

}  // namespace
}  // namespace vk
