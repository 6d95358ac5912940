/*
 * Runs the news and update checks. Each check opens a cancellable wait window tied to the
 * redirector, downloads a description through the redirector, and parses it with reader_. It then
 * hands the result to OnShowNews or OnShowUpdates, and only after that does it write the
 * last-check times to the settings store. AutoCheck runs the update step before the news step
 * under one shared transfer budget, and it turns a failure into a question whether to switch the
 * failing check off. The redirector's cancel hook and its budget are shared state that small scope
 * objects set and clear around each run.
 */
#include "news/news_update_mgr.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/format.h"
#include "common/message_box.h"
#include "common/progress_info.h"
#include "common/text_utils.h"
#include "news/module_version.h"
#include "news/news_settings.h"
#include "news/news_texts.h"

namespace vk {

namespace {

namespace ns = news_settings;
namespace nt = news_texts;

constexpr int kSearchAnimation = 3;
constexpr int kDaysOfNewsWithoutHistory = 90;

// The wait window of a check, with "Abbrechen" ending the redirector's downloads.
class CheckWaitWindow {
public:
    // Installs a cancel hook that reads this window's state; the destructor removes it so the
    // redirector never calls into a destroyed window, and copying is deleted because the hook
    // captures this. After Close the hook reports false, so a check can no longer be cancelled
    // once its results are being shown.
    CheckWaitWindow(TRedirector& redirector, std::string_view title)
        : redirector_(redirector),
          wait_(std::make_unique<TWaitInfo>(kSearchAnimation, std::string(nt::kWaitText), std::string(title))) {
        wait_->AllowCancel();
        redirector_.CancelRequested = [this] { return wait_ && wait_->CancelRequested(); };
    }
    ~CheckWaitWindow() { redirector_.CancelRequested = nullptr; }
    CheckWaitWindow(const CheckWaitWindow&) = delete;
    CheckWaitWindow& operator=(const CheckWaitWindow&) = delete;
    void Close() { wait_.reset(); }

private:
    TRedirector& redirector_;
    std::unique_ptr<TWaitInfo> wait_;
};

// The automatic check's limit on the transfers, for its duration.
class TransferBudget {
public:
    // Sets the redirector's budget for this object's lifetime and resets it to -1 on every exit,
    // including exceptions, so the budget ends with the automatic check.
    TransferBudget(TRedirector& redirector, long ms) : redirector_(redirector) { redirector_.TransferBudgetMs = ms; }
    ~TransferBudget() { redirector_.TransferBudgetMs = -1; }
    TransferBudget(const TransferBudget&) = delete;
    TransferBudget& operator=(const TransferBudget&) = delete;

private:
    TRedirector& redirector_;
};

// A message shown inside a box whose text converts bars: its own bars stay bars.
std::string LiteralBars(std::string_view text) { return FastReplace(text, "|", "\\|"); }

}  // namespace

TNewsUpdateMgr::TNewsUpdateMgr(TRedirector* redirector)
    : PersistState(ns::PersistState(ns::Store())),
      VersionQuery(&QueryModuleVersion),
      redirector_(redirector ? *redirector : vk::Redirector()) {}

// Truncation drops the fractional part of the clock value, e.g. 45000.75 becomes 45000, so the
// interval comparisons work on whole days.
TDateTime TNewsUpdateMgr::Today() const { return std::trunc(Clock()); }

void TNewsUpdateMgr::AutoCheck() {
    TCustomSettings& settings = ns::Store();
    // Without a redirect table address nothing is checked and no question is asked.
    if (ns::RedirectXML(settings).empty()) return;
    // The setup question comes only while the update switch has never been written; answering
    // "Nein" writes both switches as true, which also keeps the question from returning.
    if (OnSetupRequest && !settings.ValueExists(ns::kSection, ns::kCheckForUpdates)) {
        if (ShowMessageBox(std::string(nt::kSetupQuestion), DialogType::Confirmation, mbYes | mbNo, true, mrYes) ==
            mrYes) {
            OnSetupRequest();
        } else {
            settings.WriteBool(ns::kSection, ns::kCheckForUpdates, PersistState, true);
            settings.WriteBool(ns::kSection, ns::kCheckForNews, PersistState, true);
        }
    }
    TransferBudget budget(redirector_, AutoCheckTimeLimitMs);
    bool updateStepRan = false;
    if (AutoCheckUpdates(updateStepRan)) AutoCheckNews(updateStepRan);
}

bool TNewsUpdateMgr::AutoCheckUpdates(bool& updateStepRan) {
    TCustomSettings& settings = ns::Store();
    if (!settings.ReadBool(ns::kSection, ns::kCheckForUpdates, false)) return true;
    // With no stored date the default -1 makes the check due at once; otherwise, e.g. a last check
    // of 45000 and an interval of 14, it is due from 45014.
    const double last = std::trunc(settings.ReadFloat(ns::kSection, ns::kLastUpdateCheck, -1));
    if (Today() < last + settings.ReadInteger(ns::kSection, ns::kCheckUpdateInterval, 14)) return true;
    const bool ask = settings.ReadBool(ns::kSection, ns::kAskForConnection, false);
    if (ask && ShowMessageBox(std::string(nt::kAskStartUpdateCheck), DialogType::Confirmation, mbOK | mbCancel, true,
                              mrOk) != mrOk) {
        return true;
    }
    try {
        if (ask) redirector_.LoadRedirects(true, false);
        // Set before the check, so even a failing update step keeps the news step from asking
        // about the connection again.
        updateStepRan = true;
        CheckUpdates(false, AddId);
    } catch (const ECheckCancelled&) {
        // Cancelling ends the whole automatic check without offering to switch anything off.
        return false;
    } catch (const std::exception& e) {
        if (AskToSwitchOff(e, nt::kAskDisableUpdateCheck)) {
            settings.WriteBool(ns::kSection, ns::kCheckForUpdates, PersistState, false);
        }
        // A redirect table that failed is not fetched again for the news.
        return !redirector_.NeedsReload;
    }
    return true;
}

void TNewsUpdateMgr::AutoCheckNews(bool updateStepRan) {
    TCustomSettings& settings = ns::Store();
    if (!settings.ReadBool(ns::kSection, ns::kCheckForNews, false)) return;
    // Due when the news check has never run or, as with updates, when its interval has passed
    // since the stored date.
    const bool due = !settings.ValueExists(ns::kSection, ns::kLastNewsCheck) ||
                     Today() >= std::trunc(settings.ReadFloat(ns::kSection, ns::kLastNewsCheck, 0)) +
                                    settings.ReadInteger(ns::kSection, ns::kCheckNewsInterval, 14);
    if (!due) return;
    const bool ask = !updateStepRan && settings.ReadBool(ns::kSection, ns::kAskForConnection, false);
    if (ask && ShowMessageBox(std::string(nt::kAskStartNewsCheck), DialogType::Confirmation, mbOK | mbCancel, true,
                              mrOk) != mrOk) {
        return;
    }
    try {
        if (ask) redirector_.LoadRedirects(true, false);
        CheckNews(false, ProductName);
    } catch (const ECheckCancelled&) {
        return;
    } catch (const std::exception& e) {
        if (AskToSwitchOff(e, nt::kAskDisableNewsCheck)) {
            settings.WriteBool(ns::kSection, ns::kCheckForNews, PersistState, false);
        }
    }
}

bool TNewsUpdateMgr::AskToSwitchOff(const std::exception& error, std::string_view question) {
    // The error's bars are escaped so the box shows them literally, followed by a blank line and
    // the question; "Nein" is preselected.
    const std::string text = LiteralBars(error.what()) + "\n\n" + std::string(question);
    return ShowMessageBox(text, DialogType::Warning, mbYes | mbNo, true, mrNo) == mrYes;
}

int TNewsUpdateMgr::CheckNews(bool manual, const std::string& applicationName) {
    const int shown = RunNewsCheck(manual, applicationName);
    TCustomSettings& settings = ns::Store();
    // Reached only when RunNewsCheck returned, so a failed or cancelled check leaves the stored
    // dates unchanged; the full Clock value is stored, and later comparisons truncate it.
    settings.WriteFloat(ns::kSection, ns::kLastNewsCheck, PersistState, Clock());
    settings.WriteFloat(ns::kSection, ns::kLatestNewsItemDate, PersistState, LatestNewsDate);
    return shown;
}

void TNewsUpdateMgr::CheckUpdates(bool manual, const std::string& addId) {
    RunUpdateCheck(manual, addId);
    ns::Store().WriteFloat(ns::kSection, ns::kLastUpdateCheck, PersistState, Clock());
}

int TNewsUpdateMgr::RunNewsCheck(bool manual, const std::string& applicationName) {
    CheckWaitWindow wait(redirector_, nt::kWaitTitleNews);
    const std::string item(nt::kItemNews);
    const std::string text = redirector_.Download(kRedirectNews, item, true);
    if (text.empty()) throw ENewsError(Format(nt::kLoadFailed, item));
    // Reset before parsing so that a failed run does not leave the previous run's date in the
    // member.
    LatestNewsDate = 0;
    TCustomSettings& settings = ns::Store();
    // The news are shown from the newest item date of the last run, else from the last check time,
    // else from 90 days back, e.g. today 45100 gives 45010.
    TDateTime since = settings.ReadFloat(ns::kSection, ns::kLatestNewsItemDate, 0);
    if (since == 0) since = settings.ReadFloat(ns::kSection, ns::kLastNewsCheck, 0);
    if (since == 0) since = Today() - kDaysOfNewsWithoutHistory;
    // A server's future date must not hide the news dated between today and then.
    since = std::min(since, Today());
    TNewsList list(applicationName);
    try {
        reader_.ReadNews(text, list, Today());
    } catch (const Exception& e) {
        // Parser errors are rethrown as ENewsError naming the item, and AutoCheck shows that text
        // in its switch-off question.
        throw ENewsError(Format(nt::kEvaluateFailed, item, e.Message()));
    }
    list.SetShowSince(since);
    const int count = list.Count();
    // Capped at today like since, so the next run cannot start in the future.
    LatestNewsDate = std::min(list.LatestVisibleDate(), Today());
    // An automatic run with nothing to show stays silent; a manual run always shows the window,
    // and the wait window is closed first.
    if (count > 0 || manual) {
        wait.Close();
        if (OnShowNews) OnShowNews(list, since);
    }
    return count;
}

void TNewsUpdateMgr::RunUpdateCheck(bool manual, const std::string& addId) {
    CheckWaitWindow wait(redirector_, nt::kWaitTitleUpdates);
    const std::string item(nt::kItemUpdates);
    const std::string text = redirector_.Download(kRedirectUpdates, item, true);
    if (text.empty()) throw ENewsError(Format(nt::kLoadFailed, item));
    TModuleList modules;
    try {
        reader_.ReadUpdates(text, modules);
    } catch (const Exception& e) {
        throw ENewsError(Format(nt::kEvaluateFailed, item, e.Message()));
    }
    // The module list queries versions through the manager's function, so a replaced VersionQuery
    // reaches CheckModules.
    modules.VersionQuery = VersionQuery;
    const int needed = modules.CheckModules();
    if (needed > 0 || manual) {
        TUpdateList list;
        modules.FillUpdateList(list);
        wait.Close();
        if (OnShowUpdates) OnShowUpdates(list, modules.QueryFailed, addId, modules);
    }
}

std::string TNewsUpdateMgr::ContactAddress() {
    try {
        // Any std::exception from the lookup yields an empty address.
        return redirector_.GetAddress(kRedirectContact);
    } catch (const std::exception&) {
        return {};
    }
}

// Every "%s" is replaced literally, e.g. "dl?id=%s" with the add id "X7" gives "dl?id=X7"; other
// percent signs stay as they are.
std::string UpdateLink(const TUpdate& update, const std::string& addId) {
    if (!update.LinkTakesId) return update.Link;
    return FastReplace(update.Link, "%s", addId);
}

}  // namespace vk
