#pragma once
// TNewsUpdateMgr: the automatic news and update check after the main window's first activation,
// and the manual checks of the options page "Internet".
//
// Everything that needs a person goes through UserInteraction() (questions, wait windows, the
// proxy credentials); the lists found are handed to OnShowNews / OnShowUpdates, which the window
// program connects to its news window (velorand-cli prints them). A run without a person answers
// every question with its default: the setup question "Ja", the connection question "OK", the
// question that switches a check off "Nein".
#include <cstdint>
#include <functional>
#include <string>

#include "common/date_time.h"
#include "news/description_reader.h"
#include "news/news_items.h"
#include "news/redirector.h"

namespace vk {

class TNewsUpdateMgr {
public:
    using ShowNewsEvent = std::function<void(TNewsList& list, TDateTime since)>;
    using ShowUpdatesEvent =
        std::function<void(TUpdateList& list, bool queryFailed, const std::string& addId, const TModuleList& modules)>;

    // `redirector` nullptr: the program-wide one (Redirector()). The settings store must exist.
    explicit TNewsUpdateMgr(TRedirector* redirector = nullptr);

    std::string AddId;  // inserted into update links that ask for it
    std::string ProductName;  // application name for the news description
    std::function<void()> OnSetupRequest;  // show the options dialog on its page "Internet"
    ShowNewsEvent OnShowNews;
    ShowUpdatesEvent OnShowUpdates;
    TDateTime LatestNewsDate = 0;
    std::uint8_t PersistState = 0;
    // The installed modules' versions (tests replace it) and the clock.
    VersionQueryFunc VersionQuery;
    std::function<TDateTime()> Clock = [] { return Now(); };
    // The time the transfers of the automatic check at program start may take together: a server
    // that does not answer must not hold up the start.
    long AutoCheckTimeLimitMs = 15000;

    // The automatic check; catches its errors and asks whether to switch the failing check off.
    // With no redirect table address configured it does nothing at all. The redirect table is
    // fetched once: when it fails, the news step is not tried again. "Abbrechen" in a wait window
    // ends the whole check without a question.
    void AutoCheck();
    // The buttons "Jetzt überprüfen"; errors are raised to the caller.
    int CheckNewsNow() { return CheckNews(true, ProductName); }
    void CheckUpdatesNow() { CheckUpdates(true, AddId); }
    // Returns the number of news shown. The "last check" values are written only after success.
    // The wait window offers "Abbrechen", which ends the check with ECheckCancelled.
    int CheckNews(bool manual, const std::string& applicationName);
    void CheckUpdates(bool manual, const std::string& addId);

    TRedirector& Redirector() { return redirector_; }
    // The contact page for the warning of an unmet requirement; "" when the table has none.
    std::string ContactAddress();

private:
    int RunNewsCheck(bool manual, const std::string& applicationName);
    void RunUpdateCheck(bool manual, const std::string& addId);
    // False when the check is to end (cancelled, or the redirect table failed).
    bool AutoCheckUpdates(bool& updateStepRan);
    void AutoCheckNews(bool updateStepRan);
    bool AskToSwitchOff(const std::exception& error, std::string_view question);
    TDateTime Today() const;

    TRedirector& redirector_;
    TUpdateNewsReader reader_;
};

// The link of an update: with LinkTakesId every "%s" becomes the add id (nothing else in the
// server's text is interpreted); otherwise the link as it stands.
std::string UpdateLink(const TUpdate& update, const std::string& addId);

}  // namespace vk
