/*
 * Connects the Internet options page to the settings store and runs a news or update check with
 * the proxy values on the page. Load reads every page value from the section, Validate and Save
 * reject out-of-range values before writing, and Credentials ties the proxy username and password
 * to the page's own host and port. The check functions validate first. Then ProxySettingsScope
 * writes the page's proxy values over the stored ones for one manager call, and puts the stored
 * ones back when the call returns or throws.
 */
#include "news/internet_options.h"

#include <functional>
#include <optional>
#include <vector>

#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "news/news_settings.h"
#include "news/news_texts.h"
#include "news/news_update_mgr.h"
#include "news/proxy.h"

namespace vk {

namespace {

namespace ns = news_settings;
namespace nt = news_texts;

// The proxy values of the store, remembered and put back when the scope ends.
class ProxySettingsScope {
public:
    // Each id's current value and state is remembered in kIds order, with nullopt for an id that
    // has none, so the destructor can pair saved_[i] with kIds[i]. Only then are the page's values
    // written, with the same state a normal save uses.
    ProxySettingsScope(TCustomSettings& settings, const TInternetOptions& page) : settings_(settings) {
        for (const std::string* id : kIds) {
            const TSettingValue* value = settings.FindValue(ns::kSection, *id);
            saved_.push_back(value ? std::optional<Saved>(Saved{value->Value, value->State}) : std::nullopt);
        }
        const std::uint8_t state = ns::PersistState(settings);
        settings.WriteBool(ns::kSection, ns::kUseSystemProxy, state, page.UseSystemProxy);
        settings.WriteBool(ns::kSection, ns::kUseProxy, state, page.UseProxy);
        settings.WriteString(ns::kSection, ns::kProxyServer, state, page.ProxyServer);
        settings.WriteInteger(ns::kSection, ns::kProxyPort, state, page.ProxyPort);
        WriteProxyCredentials(settings, state, page.Credentials());
    }
    // Runs when the check returns, throws or is cancelled, so the page's proxy values do not
    // outlive the check. An id that had no value before is only deleted.
    ~ProxySettingsScope() {
        for (std::size_t i = 0; i < std::size(kIds); ++i) {
            try {
                // Deleted first, so that the old state comes back even when it has the lower priority.
                settings_.DeleteValue(ns::kSection, *kIds[i]);
                if (saved_[i]) settings_.SetValue(ns::kSection, *kIds[i], saved_[i]->state, saved_[i]->value);
            } catch (const std::exception&) {
                // Putting a value back must not hide the check's own result.
            }
        }
    }
    ProxySettingsScope(const ProxySettingsScope&) = delete;
    ProxySettingsScope& operator=(const ProxySettingsScope&) = delete;

private:
    struct Saved {
        std::string value;
        std::uint8_t state;
    };
    // The ids the destructor restores; a value written during the scope under any other id is not
    // put back.
    static constexpr const std::string* kIds[] = {
        &ns::kUseSystemProxy, &ns::kUseProxy,      &ns::kProxyServer,           &ns::kProxyPort,
        &ns::kProxyUsername,  &ns::kProxyPassword, &ns::kProxyCredentialsServer};
    TCustomSettings& settings_;
    std::vector<std::optional<Saved>> saved_;
};

// Values the page would refuse to save are neither saved nor tried by a check.
void RequireValidPage(const TInternetOptions& page) {
    // Validate's first message becomes the exception text; an empty message means the page is
    // acceptable.
    if (const std::string error = page.Validate(); !error.empty()) throw Exception(error);
}

}  // namespace

// Each value falls back to the default of a fresh TInternetOptions when the store has none, so an
// empty store yields the page defaults: checks on, seven days, system proxy, port 8080.
TInternetOptions TInternetOptions::Load(TCustomSettings& s) {
    TInternetOptions o;
    o.CheckForUpdates = s.ReadBool(ns::kSection, ns::kCheckForUpdates, o.CheckForUpdates);
    o.UpdateInterval = s.ReadInteger(ns::kSection, ns::kCheckUpdateInterval, o.UpdateInterval);
    o.LastUpdateCheck = s.ReadFloat(ns::kSection, ns::kLastUpdateCheck, o.LastUpdateCheck);
    o.CheckForNews = s.ReadBool(ns::kSection, ns::kCheckForNews, o.CheckForNews);
    o.NewsInterval = s.ReadInteger(ns::kSection, ns::kCheckNewsInterval, o.NewsInterval);
    o.LastNewsCheck = s.ReadFloat(ns::kSection, ns::kLastNewsCheck, o.LastNewsCheck);
    o.UseSystemProxy = s.ReadBool(ns::kSection, ns::kUseSystemProxy, o.UseSystemProxy);
    o.UseProxy = s.ReadBool(ns::kSection, ns::kUseProxy, o.UseProxy);
    o.ProxyServer = s.ReadString(ns::kSection, ns::kProxyServer, o.ProxyServer);
    o.ProxyPort = s.ReadInteger(ns::kSection, ns::kProxyPort, o.ProxyPort);
    const StoredProxyCredentials credentials = ReadProxyCredentials(s);
    ProxyAddress own;
    // The server is trimmed the same way as in Credentials(), so the comparison below matches what
    // Save stored for this address.
    own.host = TrimChars(o.ProxyServer, " \t[]");
    own.port = o.ProxyPort;
    // Credentials stored for another proxy (one that asked in a check) are not the page's.
    if (credentials.proxy.empty() || (own.Enabled() && credentials.proxy == own.HostPort())) {
        o.ProxyUsername = credentials.username;
        o.ProxyPassword = credentials.password;
    }
    o.AskForConnection = s.ReadBool(ns::kSection, ns::kAskForConnection, o.AskForConnection);
    return o;
}

std::string TInternetOptions::Validate() const {
    // Intervals are days in 0..365: 0 and 365 pass, while -1 or 366 give kInvalidInterval.
    const auto badInterval = [](int days) { return days < 0 || days > kMaxInterval; };
    if (badInterval(UpdateInterval) || badInterval(NewsInterval)) return std::string(nt::kInvalidInterval);
    // Server and port are checked only when their controls are enabled, so with UseSystemProxy set
    // an empty server or port 0 is still accepted and saved.
    if (ProxyFieldsEnabled()) {
        if (std::string problem = ProxyServerProblem(ProxyServer); !problem.empty()) return problem;
        if (ProxyPort < kMinPort || ProxyPort > kMaxPort) return std::string(nt::kInvalidPort);
    }
    return {};
}

void TInternetOptions::Save(TCustomSettings& s) const {
    // Validation runs before the first write, so an invalid page leaves the store untouched rather
    // than half written. LastUpdateCheck and LastNewsCheck are never written here.
    RequireValidPage(*this);
    const std::uint8_t state = ns::PersistState(s);
    s.WriteBool(ns::kSection, ns::kCheckForUpdates, state, CheckForUpdates);
    s.WriteInteger(ns::kSection, ns::kCheckUpdateInterval, state, UpdateInterval);
    s.WriteBool(ns::kSection, ns::kCheckForNews, state, CheckForNews);
    s.WriteInteger(ns::kSection, ns::kCheckNewsInterval, state, NewsInterval);
    s.WriteBool(ns::kSection, ns::kAskForConnection, state, AskForConnection);
    s.WriteBool(ns::kSection, ns::kUseSystemProxy, state, UseSystemProxy);
    s.WriteBool(ns::kSection, ns::kUseProxy, state, UseProxy);
    s.WriteString(ns::kSection, ns::kProxyServer, state, ProxyServer);
    s.WriteInteger(ns::kSection, ns::kProxyPort, state, ProxyPort);
    WriteProxyCredentials(s, state, Credentials());
}

StoredProxyCredentials TInternetOptions::Credentials() const {
    ProxyAddress own;
    own.host = TrimChars(ProxyServer, " \t[]");
    own.port = ProxyPort;
    // When the own proxy is not enabled the proxy part is empty, and Load takes such credentials
    // as the page's.
    return {own.Enabled() ? own.HostPort() : std::string(), ProxyUsername, ProxyPassword};
}

std::string LastCheckText(TDateTime lastCheck) {
    // -1 is the default of LastUpdateCheck and LastNewsCheck when no check has been recorded.
    if (lastCheck == -1) return std::string(nt::kNoCheckYet);
    return Format(nt::kLastCheck, DateTimeToStr(lastCheck));
}

int CheckNewsWithPageProxy(TNewsUpdateMgr& manager, const TInternetOptions& page) {
    // The scope is built only after validation, so an invalid page raises before any stored value
    // is touched.
    RequireValidPage(page);
    ProxySettingsScope scope(ns::Store(), page);
    try {
        return manager.CheckNewsNow();
    } catch (const ECheckCancelled&) {
        // A cancelled check reports 0. Any other exception passes through the scope, which
        // restores the stored proxy values on the way out.
        return 0;
    }
}

void CheckUpdatesWithPageProxy(TNewsUpdateMgr& manager, const TInternetOptions& page) {
    RequireValidPage(page);
    ProxySettingsScope scope(ns::Store(), page);
    try {
        manager.CheckUpdatesNow();
    } catch (const ECheckCancelled&) {
    }
}

}  // namespace vk
