// velorand-cli --news [--redirect=ADDRESS] and --updates [--redirect=ADDRESS]: the manual checks
// of the options page without windows, with the proxy settings of the window program.
//
// Output (UTF-8): per visible news entry its date, caption, text and link; per needed update its
// caption, date, text, the installed and required versions of its modules, an unmet requirement
// and its link. Entries are separated by an empty line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_app.h"
#include "cli/commands.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "news/news_settings.h"
#include "news/news_texts.h"
#include "news/news_update_mgr.h"
#include "news/server_text.h"
#include "velorand/vl_product.h"

namespace vk::cli {

namespace {

namespace nt = news_texts;

// Nothing from a server reaches the terminal with control characters or reordering marks.
void Print(const std::string& text) { std::fputs(ServerText(text).c_str(), stdout); }

// Texts arrive with CR LF line breaks.
std::string PlainLines(const std::string& text) { return FastReplace(FastReplace(text, "\r\n", "\n"), "\r", "\n"); }

void PrintNews(TNewsList& list) {
    list.FilterByCategory = true;
    list.SortByDate();
    if (list.Count() == 0) Print(std::string(nt::kNoNews) + "\n");
    for (int i = 0; i < list.Count(); ++i) {
        const TNews& news = *list.Items(i);
        if (i > 0) Print("\n");
        Print(DateToStr(news.Date) + "  " + news.Caption + "\n");
        if (!news.Text.empty()) Print(PlainLines(news.Text) + "\n");
        if (const std::string link = BrowserAddress(news.Link); !link.empty()) Print("Link: " + link + "\n");
    }
}

void PrintUpdates(TUpdateList& list, bool queryFailed, const std::string& addId, const TModuleList& modules,
                  const std::string& contact) {
    list.SortByDate();
    if (queryFailed) Print(std::string(nt::kVersionsUnknown) + "\n");
    if (list.Count() == 0 && !queryFailed) Print(std::string(nt::kNoUpdates) + "\n");
    if (queryFailed && list.Count() > 0) Print("\n");
    for (int i = 0; i < list.Count(); ++i) {
        const TUpdate& update = *list.Items(i);
        if (i > 0) Print("\n");
        Print((update.Date != 0 ? DateToStr(update.Date) + "  " : std::string()) + update.Caption + "\n");
        if (!update.Text.empty()) Print(PlainLines(update.Text) + "\n");
        for (const TModule* module : modules.ModulesOf(update)) {
            Print(TModuleList::ModuleLine(*module) + "\n");
        }
        if (!update.RequirementMet) {
            Print(std::string(nt::kAttention) + " " + Format(nt::kRequiresVersion, update.RequiredCaption) + "\n");
            if (!contact.empty()) Print("Kontakt: " + contact + "\n");
        }
        if (const std::string link = BrowserAddress(UpdateLink(update, addId)); !link.empty()) {
            Print("Link: " + link + "\n");
        }
    }
}

int RunCheck(const std::vector<TArgument>& arguments, bool news) {
    std::string error;
    if (!OnlyOptions(arguments, {news ? kNewsOption : kUpdatesOption, kRedirectOption}, error))
        return UsageError(error);
    if (const std::vector<std::string> operands = Operands(arguments); !operands.empty())
        return UsageError("Unerwartetes Argument \"" + operands.front() + "\".");
    const TArgument* redirect = FindOption(arguments, kRedirectOption);
    TCliApp app(StartOptionsOf(arguments));
    TCustomSettings& settings = *Settings();
    // For this run only: a value of the program's own state is neither stored nor overruled.
    if (redirect)
        settings.WriteString(news_settings::kSection, news_settings::kRedirectXML, psProgram, redirect->Value);
    Redirector().ProductID = VelorandProduct().ProductCode;
    TNewsUpdateMgr manager;
    manager.ProductName = VelorandProduct().ProductName;
    manager.OnShowNews = [](TNewsList& list, TDateTime) { PrintNews(list); };
    manager.OnShowUpdates = [&manager](TUpdateList& list, bool queryFailed, const std::string& addId,
                                       const TModuleList& modules) {
        PrintUpdates(list, queryFailed, addId, modules, BrowserAddress(manager.ContactAddress()));
    };
    int exitCode = kExitOk;
    try {
        if (news)
            manager.CheckNewsNow();
        else
            manager.CheckUpdatesNow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", ServerText(PlainLines(FastReplace(UserErrorText(e), "\n\r", "\n"))).c_str());
        exitCode = kExitFailed;
    }
    std::fflush(stdout);
    ReleaseRedirector();
    return exitCode;
}

}  // namespace

int RunNews(const std::vector<TArgument>& arguments) { return RunCheck(arguments, true); }
int RunUpdates(const std::vector<TArgument>& arguments) { return RunCheck(arguments, false); }

}  // namespace vk::cli
