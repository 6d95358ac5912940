/*
 * Connects a news and update manager to the main window. The constructor sets the manager's
 * product name and display callbacks, hands the manager to the window for the options dialog, and
 * hooks the automatic check to the window's first activation. The destructor clears both hooks, so
 * the window keeps no pointer into a destroyed object.
 */
#include "app/news_check.h"

#include "app/main_window.h"
#include "app/news_window.h"
#include "app/qt_user_interaction.h"

namespace vk::app {

namespace {

// The contact page is looked up only when a warning needs it.
std::string ContactLinkFor(TNewsUpdateMgr& manager, const TUpdateList& updates) {
    // A contact address is fetched only when some update's requirement is not met. Otherwise it
    // stays empty and the warning carries no link.
    for (int i = 0; i < updates.Count(); ++i) {
        if (!updates.Items(i)->RequirementMet) return manager.ContactAddress();
    }
    return {};
}

}  // namespace

TNewsCheck::TNewsCheck(TMainWindow& window, const std::string& productName) : window_(window) {
    manager_.ProductName = productName;
    manager_.AddId = "";
    // When the manager is not set up, the options dialog opens on its page "Internet".
    manager_.OnSetupRequest = [this] { window_.EditInternetOptions(); };
    manager_.OnShowNews = [](TNewsList& list, TDateTime since) {
        // Each list is shown in a modal news window whose parent is the current dialog parent.
        TNewsWindow news(list, since, TQtUserInteraction::DialogParent());
        news.exec();
    };
    manager_.OnShowUpdates = [this](TUpdateList& list, bool queryFailed, const std::string& addId,
                                    const TModuleList& modules) {
        TNewsWindow updates(list, modules, queryFailed, addId, ContactLinkFor(manager_, list),
                            TQtUserInteraction::DialogParent());
        updates.exec();
    };
    window_.NewsManager = &manager_;
    window_.OnFirstActivation = [this] { manager_.AutoCheck(); };
}

TNewsCheck::~TNewsCheck() {
    window_.NewsManager = nullptr;
    window_.OnFirstActivation = nullptr;
}

}  // namespace vk::app
