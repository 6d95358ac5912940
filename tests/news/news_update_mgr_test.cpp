// The manager: the automatic check with its questions, the manual checks, what is written after a
// check, and the options page's model.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "common/format.h"
#include "common/regional.h"
#include "news/internet_options.h"
#include "news/news_test_support.h"
#include "news/news_texts.h"
#include "news/news_update_mgr.h"

namespace vk {
namespace {

using newstest::ErrorOf;
namespace ns = news_settings;

constexpr TDateTime kNow = 45400.5;  // 18.04.2024 12:00

std::string NewsXml(const char* date) {
    return std::string("<news><item date=\"") + date + "\" caption=\"Neu\" href=\"http://a.de\">Text</item></news>";
}

constexpr const char* kUpdatesXml = R"(<updatemodules><updates mainmodule="main">
  <update id="main"><caption>1.2</caption><date>01.03.2024</date><href addlid="1">http://a.de/?id=%s&amp;x=%d%%</href></update>
</updates><modules><module updateid="main" name="velorand-cli" directory="ProgramDir" vertype="vtProgramVer" version="1020000"/></modules>
</updatemodules>)";

class ManagerTest : public newstest::NewsTest {
protected:
    ManagerTest() {
        http.Serve(newstest::kNewsUrl, NewsXml("18.04.2024"));
        http.Serve(newstest::kUpdatesUrl, kUpdatesXml);
        manager.ProductName = "Velorand-Konverter";
        manager.AddId = "ABC";
        manager.Clock = [] { return kNow; };
        manager.VersionQuery = [this](const std::string&, const std::string&, std::uint8_t) { return installed; };
        manager.OnShowNews = [this](TNewsList& list, TDateTime since) {
            shownNews.push_back(list.Count());
            shownSince = since;
        };
        manager.OnShowUpdates = [this](TUpdateList& list, bool, const std::string& addId, const TModuleList&) {
            shownUpdates.push_back(list.Count());
            if (list.Count() > 0) shownLink = UpdateLink(*list.Items(0), addId);
        };
    }
    double ReadFloat(const std::string& id) { return Store().ReadFloat(ns::kSection, id, -999); }
    bool Exists(const std::string& id) { return Store().ValueExists(ns::kSection, id); }

    TNewsUpdateMgr manager{&redirector};
    std::int64_t installed = 1010000;
    std::vector<int> shownNews, shownUpdates;
    TDateTime shownSince = 0;
    std::string shownLink;
};

TEST_F(ManagerTest, FirstStartAsksForSetupAndNoEnablesBothChecks) {
    int setupRequests = 0;
    manager.OnSetupRequest = [&] { ++setupRequests; };
    ui.QueueAnswer(mrNo);
    manager.AutoCheck();
    ASSERT_GE(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "Sie haben die automatische News-/Update-Überprüfung noch nicht eingerichtet.\n"
              "Möchten Sie jetzt die Einstellungen überprüfen?");
    EXPECT_EQ(ui.Shown()[0].defaultResult, mrYes);
    EXPECT_EQ(setupRequests, 0);
    EXPECT_EQ(Read(ns::kCheckForUpdates), "1");
    EXPECT_EQ(Read(ns::kCheckForNews), "1");
    EXPECT_EQ(http.RequestsFor(newstest::kUpdatesUrl), 1);  // last check -1: due at once
    EXPECT_EQ(shownUpdates, std::vector<int>{1});
    EXPECT_EQ(shownLink, "http://a.de/?id=ABC&x=%d%%");  // only "%s" is filled in
    EXPECT_EQ(ReadFloat(ns::kLastUpdateCheck), kNow);
    EXPECT_EQ(http.RequestsFor(newstest::kNewsUrl), 1);  // "LastNewsCheck" missing: due as well
    EXPECT_EQ(ReadFloat(ns::kLastNewsCheck), kNow);

    // A run without a person takes "Ja": the options are shown instead.
    Store().DeleteValue(ns::kSection, ns::kCheckForUpdates);
    manager.AutoCheck();
    EXPECT_EQ(setupRequests, 1);
}

TEST_F(ManagerTest, UpdateCheckIsDueAfterItsInterval) {
    struct Case {
        double lastCheck;
        int interval;
        bool due;
    } cases[] = {{std::trunc(kNow) - 1 + 0.9, 1, true}, {std::trunc(kNow) - 1, 2, false}, {-1, 14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        http.requests.clear();
        Write(ns::kCheckForUpdates, "1");
        Write(ns::kCheckForNews, "0");
        Store().WriteFloat(ns::kSection, ns::kLastUpdateCheck, psCurrentUser, c.lastCheck);
        Store().WriteInteger(ns::kSection, ns::kCheckUpdateInterval, psCurrentUser, c.interval);
        manager.AutoCheck();
        EXPECT_EQ(http.RequestsFor(newstest::kUpdatesUrl), c.due ? 1 : 0);
    }
}

TEST_F(ManagerTest, AutomaticNewsWithoutVisibleNewsStaysSilentManualShowsTheEmptyList) {
    Write(ns::kCheckForUpdates, "0");
    Write(ns::kCheckForNews, "1");
    Store().WriteFloat(ns::kSection, ns::kLatestNewsItemDate, psCurrentUser, EncodeDate(2024, 4, 18));
    manager.AutoCheck();
    EXPECT_EQ(http.RequestsFor(newstest::kNewsUrl), 1);
    EXPECT_TRUE(shownNews.empty());
    EXPECT_EQ(manager.CheckNewsNow(), 0);
    EXPECT_EQ(shownNews, std::vector<int>{0});
    EXPECT_EQ(shownSince, EncodeDate(2024, 4, 18));
    // The newest date seen counts without the date filter.
    EXPECT_EQ(ReadFloat(ns::kLatestNewsItemDate), EncodeDate(2024, 4, 18));

    manager.Clock = [] { return kNow + 1; };
    http.Serve(newstest::kNewsUrl, NewsXml("19.04.2024"));
    EXPECT_EQ(manager.CheckNewsNow(), 1);
    EXPECT_EQ(ReadFloat(ns::kLatestNewsItemDate), EncodeDate(2024, 4, 19));
    ASSERT_FALSE(ui.Waits().empty());
    EXPECT_EQ(ui.Waits()[0]->title, "Überprüfe auf News ...");
    EXPECT_EQ(ui.Waits()[0]->text, "Einen Moment bitte ...");
}

TEST_F(ManagerTest, FutureDatedNewsDoNotHideLaterNews) {
    http.Serve(newstest::kNewsUrl,
               "<news><item date=\"31.12.2030\" caption=\"Zukunft\">x</item>"
               "<item date=\"17.04.2024\" caption=\"Gestern\">y</item></news>");
    EXPECT_EQ(manager.CheckNewsNow(), 2);
    EXPECT_EQ(ReadFloat(ns::kLatestNewsItemDate), std::trunc(kNow));  // never later than today

    // The next day's news come through, also when an older run remembered the future date.
    manager.Clock = [] { return kNow + 1; };
    http.Serve(newstest::kNewsUrl, NewsXml("19.04.2024"));
    EXPECT_EQ(manager.CheckNewsNow(), 1);
    Store().WriteFloat(ns::kSection, ns::kLatestNewsItemDate, psCurrentUser, EncodeDate(2030, 12, 31));
    http.Serve(newstest::kNewsUrl, NewsXml("20.04.2024"));
    EXPECT_EQ(manager.CheckNewsNow(), 1);
    EXPECT_EQ(shownSince, std::trunc(kNow + 1));
}

TEST_F(ManagerTest, FailedCheckWritesNothingAndAutomaticFailureAsksToSwitchOff) {
    const char* broken[] = {"<news><item date=\"18.04.2024\">", "<news><item date=\"kein Datum\"/></news>"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        http.Serve(newstest::kNewsUrl, text);
        const std::string error = ErrorOf([&] { manager.CheckNewsNow(); });
        EXPECT_EQ(error.rfind("Beim Auswerten der News-Datei trat folgender Fehler auf:\n\r", 0), 0u) << error;
        EXPECT_FALSE(Exists(ns::kLastNewsCheck));
        EXPECT_FALSE(Exists(ns::kLatestNewsItemDate));
    }
    http.answers.erase(newstest::kNewsUrl);
    EXPECT_EQ(ErrorOf([&] { manager.CheckNewsNow(); }), "Fehler beim Laden der News-Datei:\n\rHTTP/1.1 404 Not Found");
    http.Serve(newstest::kNewsUrl, "");
    EXPECT_EQ(ErrorOf([&] { manager.CheckNewsNow(); }), "Es trat ein Fehler beim Laden der News-Datei auf!");

    Write(ns::kCheckForUpdates, "0");
    Write(ns::kCheckForNews, "1");
    manager.AutoCheck();  // nobody answers: "Nein", the check stays on
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "Es trat ein Fehler beim Laden der News-Datei auf!\n\n"
              "Soll die automatische News-Überprüfung deaktiviert werden?");
    EXPECT_EQ(ui.Shown()[0].type, DialogType::Warning);
    EXPECT_EQ(ui.Shown()[0].defaultResult, mrNo);
    EXPECT_EQ(Read(ns::kCheckForNews), "1");
    ui.QueueAnswer(mrYes);
    manager.AutoCheck();
    EXPECT_EQ(Read(ns::kCheckForNews), "0");
}

TEST_F(ManagerTest, CancelInTheWaitWindowEndsTheCheckQuietly) {
    Write(ns::kCheckForUpdates, "1");
    Write(ns::kCheckForNews, "1");
    ui.OnProcessMessages = [this] {
        for (const auto& wait : ui.Waits()) wait->cancel = true;  // the user presses "Abbrechen"
    };
    http.handler = [this](const HttpRequest& request) -> HttpResponse {
        if (request.url == newstest::kTableUrl) return {newstest::kTable, 0, ""};
        if (request.onWait && !request.onWait()) return {"", kHttpCancelled, "abgebrochen"};
        return {"<news/>", 0, ""};
    };
    manager.AutoCheck();
    EXPECT_TRUE(ui.Shown().empty());  // no warning
    EXPECT_FALSE(Exists(ns::kLastUpdateCheck));
    EXPECT_FALSE(Exists(ns::kLastNewsCheck));
    EXPECT_EQ(http.RequestsFor(newstest::kNewsUrl), 0);  // the whole check ended
    ASSERT_FALSE(ui.Waits().empty());
    EXPECT_TRUE(ui.Waits()[0]->cancelAllowed);
    EXPECT_THROW(manager.CheckNewsNow(), ECheckCancelled);
    EXPECT_FALSE(Exists(ns::kLastNewsCheck));
}

// A server that does not answer: the table is fetched once, one warning, and the start is held up
// only for the automatic check's time limit.
TEST_F(ManagerTest, HangingServerAtStartIsAskedOnceWithinTheTimeLimit) {
    testsupport::TestHttpServer server(
        [](const testsupport::HttpTestRequest&) { return testsupport::HttpTestReply::Hang(); });
    Write(ns::kRedirectXML, server.Url("/redirect.xml"));
    Write(ns::kCheckForUpdates, "1");
    Write(ns::kCheckForNews, "1");
    TCurlHttpClient curl;
    TRedirector real(curl);
    real.ProductID = "VLK";
    TNewsUpdateMgr automatic(&real);
    automatic.AutoCheckTimeLimitMs = 1500;
    const auto start = std::chrono::steady_clock::now();
    automatic.AutoCheck();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_FALSE(Exists(ns::kLastUpdateCheck));
}

TEST_F(ManagerTest, ConnectionQuestionBeforeTheAutomaticCheck) {
    Write(ns::kCheckForUpdates, "1");
    Write(ns::kCheckForNews, "1");
    Write(ns::kAskForConnection, "1");
    ui.QueueAnswer(mrCancel);  // updates: not now
    manager.AutoCheck();  // news: the default "OK"
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].text,
              "Soll jetzt die automatische Update-Überprüfung gestartet werden?\n"
              "Stellen Sie sicher, dass eine Verbindung zum Internet besteht.");
    EXPECT_EQ(ui.Shown()[1].defaultResult, mrOk);
    EXPECT_EQ(http.RequestsFor(newstest::kUpdatesUrl), 0);
    EXPECT_EQ(http.RequestsFor(newstest::kNewsUrl), 1);
}

TEST_F(ManagerTest, WithoutARedirectAddressTheAutomaticCheckDoesNothing) {
    Write(ns::kRedirectXML, "");
    manager.OnSetupRequest = [] {};
    manager.AutoCheck();
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(ErrorOf([&] { manager.CheckUpdatesNow(); }), std::string(news_texts::kNoServerAddress));
}

TEST_F(ManagerTest, UpToDateModulesShowNothingAutomaticallyButTheManualCheckShowsTheEmptyList) {
    installed = 1020000;
    Write(ns::kCheckForUpdates, "1");
    Write(ns::kCheckForNews, "0");
    manager.AutoCheck();
    EXPECT_TRUE(shownUpdates.empty());
    manager.CheckUpdatesNow();
    EXPECT_EQ(shownUpdates, std::vector<int>{0});
}

TEST_F(ManagerTest, OptionsPageRefusesProxyEntriesItCannotUseAndStoresItsCredentials) {
    TInternetOptions page = TInternetOptions::Load(Store());
    page.UseSystemProxy = false;
    page.UseProxy = true;
    page.ProxyPort = 3128;
    namespace nt = news_texts;
    const std::pair<const char*, std::string> servers[] = {
        {"proxy.test", ""},
        {"10.0.0.1", ""},
        {"::1", ""},
        {"[::1]", ""},
        {"proxy.test:3128", std::string(nt::kProxyServerWithPort)},
        {"http://proxy.test", Format(nt::kProxyServerWithScheme, "http://")},
        {"user@proxy.test", Format(nt::kProxyServerInvalid, "user@proxy.test")},
        {"proxy.test/x", Format(nt::kProxyServerInvalid, "proxy.test/x")},
        {" ", std::string(nt::kNoProxyServer)},
    };
    for (const auto& [server, message] : servers) {
        page.ProxyServer = server;
        EXPECT_EQ(page.Validate(), message) << server;
    }
    page.ProxyServer = "proxy.test";
    page.ProxyUsername = "anna";
    page.ProxyPassword = "geheim";
    page.Save(Store());
    EXPECT_EQ(Read(ns::kProxyUsername), "anna");
    EXPECT_EQ(DecodeProxyPassword(Read(ns::kProxyPassword)), "geheim");
    EXPECT_NE(Read(ns::kProxyPassword), "geheim");
    EXPECT_EQ(Read(ns::kProxyCredentialsServer), "proxy.test:3128");
    const TInternetOptions loaded = TInternetOptions::Load(Store());
    EXPECT_EQ(loaded.ProxyUsername, "anna");
    EXPECT_EQ(loaded.ProxyPassword, "geheim");
}

TEST_F(ManagerTest, OptionsPageModel) {
    TInternetOptions page = TInternetOptions::Load(Store());
    EXPECT_TRUE(page.CheckForUpdates);
    EXPECT_EQ(page.UpdateInterval, 7);
    EXPECT_EQ(page.LastNewsCheck, -1);
    EXPECT_EQ(page.ProxyPort, 8080);
    EXPECT_EQ(LastCheckText(page.LastUpdateCheck), "<bislang keine Überprüfung durchgeführt>");
    EXPECT_EQ(LastCheckText(EncodeDateTime(2024, 4, 19, 12, 0, 0)), "(Letzte Überprüfung: 19.04.2024 12:00:00)");
    EXPECT_FALSE(page.UseProxyEnabled());
    page.UseSystemProxy = false;
    page.UseProxy = true;
    page.ProxyServer = "proxy.test";
    struct Case {
        int port;
        bool ok;
    } ports[] = {{0, false}, {1, true}, {65535, true}, {65536, false}};
    for (const Case& c : ports) {
        page.ProxyPort = c.port;
        EXPECT_EQ(page.Validate().empty(), c.ok) << c.port;
    }
    page.ProxyPort = 65535;
    page.UpdateInterval = 366;
    EXPECT_THROW(page.Save(Store()), Exception);
    page.UpdateInterval = 3;
    page.Save(Store());
    EXPECT_EQ(Read(ns::kCheckUpdateInterval), "3");
    EXPECT_EQ(Read(ns::kProxyPort), "65535");

    // "Jetzt überprüfen" uses the page's proxy and puts the stored values back, also after an error.
    Write(ns::kUseSystemProxy, "1");
    Write(ns::kUseProxy, "0");
    http.handler = [](const HttpRequest&) { return HttpResponse{"", -1, "proxy.test: keine Verbindung"}; };
    EXPECT_THROW(CheckNewsWithPageProxy(manager, page), ERedirectorError);
    ASSERT_FALSE(http.requests.empty());
    EXPECT_EQ(http.requests.back().proxy.host, "proxy.test");
    EXPECT_EQ(http.requests.back().proxy.port, 65535);
    EXPECT_EQ(Read(ns::kUseSystemProxy), "1");
    EXPECT_EQ(Read(ns::kUseProxy), "0");
    EXPECT_EQ(Store().GetState(ns::kSection, ns::kUseProxy), psCurrentUser);

    // A port the page refuses is not tried: its message, no request, nothing written.
    const std::size_t requests = http.requests.size();
    page.ProxyPort = 0;
    EXPECT_EQ(ErrorOf([&] { CheckUpdatesWithPageProxy(manager, page); }), std::string(news_texts::kInvalidPort));
    EXPECT_EQ(http.requests.size(), requests);
    EXPECT_EQ(Read(ns::kUseProxy), "0");
}

}  // namespace
}  // namespace vk
