#pragma once
// The news and update check of the interactive window program: the manager, shown through the
// news window, asking for the page "Internet" of the options dialog when it is not set up, and
// its automatic check once the main window has first become active.
#include <string>

#include "news/news_update_mgr.h"

namespace vk::app {

class TMainWindow;

class TNewsCheck {
public:
    // Needs the settings store; attaches itself to `window` (first activation, options dialog).
    TNewsCheck(TMainWindow& window, const std::string& productName);
    ~TNewsCheck();
    TNewsCheck(const TNewsCheck&) = delete;
    TNewsCheck& operator=(const TNewsCheck&) = delete;

    TNewsUpdateMgr& Manager() { return manager_; }

private:
    TMainWindow& window_;
    TNewsUpdateMgr manager_;
};

}  // namespace vk::app
