#pragma once
// What the news tests share: an HTTP client that answers from a table, a user interaction that
// answers the proxy credentials prompt, and a fixture with the settings store, a cleared proxy
// environment and a redirector on the fake client.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/scripted_user_interaction.h"
#include "common/temp_settings.h"
#include "news/http_client.h"
#include "news/news_settings.h"
#include "news/redirector.h"
#include "news/test_http_server.h"

namespace vk::newstest {

namespace ns = news_settings;

class FakeHttpClient : public IHttpClient {
public:
    HttpResponse Get(const HttpRequest& request) override {
        requests.push_back(request);
        if (handler) return handler(request);
        const auto it = answers.find(request.url);
        if (it == answers.end()) return {"", 404, "HTTP/1.1 404 Not Found"};
        return it->second;
    }
    void Serve(const std::string& url, const std::string& body) { answers[url] = HttpResponse{body, 0, ""}; }
    int RequestsFor(const std::string& url) const {
        int n = 0;
        for (const auto& r : requests) n += r.url == url;
        return n;
    }

    std::map<std::string, HttpResponse> answers;
    std::function<HttpResponse(const HttpRequest&)> handler;
    std::vector<HttpRequest> requests;
};

class CredentialsUI : public ScriptedUserInteraction {
public:
    bool AskProxyCredentials(ProxyCredentialsRequest& request) override {
        asked.push_back(request);
        if (credentials.empty()) return false;
        const auto answer = credentials.front();
        credentials.pop_front();
        if (!answer) return false;
        request.username = answer->first;
        request.password = answer->second;
        return true;
    }
    std::deque<std::optional<std::pair<std::string, std::string>>> credentials;  // nullopt = Cancel
    std::vector<ProxyCredentialsRequest> asked;
};

inline constexpr const char* kTableUrl = "http://server.test/redirect.xml";
inline constexpr const char* kNewsUrl = "http://server.test/news_DE.xml";
inline constexpr const char* kUpdatesUrl = "http://server.test/updates_de.xml";
inline constexpr const char* kTable = R"(<?xml version="1.0"?>
<redirects version="1">
  <redirect name="newsxml" url="http://server.test/news_{language}.xml{LICENSEID}"/>
  <redirect name="updatesxml" product="OTHER" url="http://other.test/updates.xml"/>
  <redirect name="updatesxml" product="vlk"><urls deu="http://server.test/updates_de.xml" eng="http://server.test/updates_en.xml"/></redirect>
  <redirect name="kontakt" url=""/>
</redirects>)";

class NewsTest : public fixtures::SettingsTest {
protected:
    NewsTest() {
        redirector.ProductID = "VLK";
        Write(ns::kRedirectXML, kTableUrl);
        http.Serve(kTableUrl, kTable);
    }
    void Write(const std::string& id, const std::string& value) {
        Store().WriteString(ns::kSection, id, psCurrentUser, value);
    }
    std::string Read(const std::string& id) { return Store().ReadString(ns::kSection, id, "<none>"); }

    testsupport::ProxyEnvironmentCleared env;
    CredentialsUI ui;
    UserInteractionGuard guard{ui};
    FakeHttpClient http;
    TRedirector redirector{http};
};

// The message of the exception `f` raises, or "<no exception>".
template <class E = std::exception, class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<no exception>";
}

}  // namespace vk::newstest
