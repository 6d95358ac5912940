// velorand-cli --news [--redirect=ADDRESS] and --updates [--redirect=ADDRESS]: the manual checks
// of the options page without windows, with the proxy settings of the window program.
//
// Output (UTF-8): per visible news entry its date, caption, text and link; per needed update its
// caption, date, text, the installed and required versions of its modules, an unmet requirement
// and its link. Entries are separated by an empty line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "news/news_settings.h"
#include "news/news_texts.h"
#include "news/news_update_mgr.h"
#include "velorand/vl_product.h"

namespace vk::cli {

namespace {

namespace nt = news_texts;

constexpr const char* kRedirectSwitch = "--redirect=";

void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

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

std::string VersionText(std::int64_t version) {
    if (version == kVersionFileMissing) return "nicht vorhanden";
    if (version < 0) return "unbekannt";
    return std::to_string(version);
}

void PrintUpdates(TUpdateList& list, const std::string& addId, const TModuleList& modules, const std::string& contact) {
    list.SortByDate();
    if (list.Count() == 0) Print(std::string(nt::kNoUpdates) + "\n");
    for (int i = 0; i < list.Count(); ++i) {
        const TUpdate& update = *list.Items(i);
        if (i > 0) Print("\n");
        Print((update.Date != 0 ? DateToStr(update.Date) + "  " : std::string()) + update.Caption + "\n");
        if (!update.Text.empty()) Print(PlainLines(update.Text) + "\n");
        for (const TModule* module : modules.ModulesOf(update)) {
            Print("Modul " + module->Name + ": installiert " + VersionText(module->FoundVersion) + ", benötigt " +
                  std::to_string(module->RequiredVersion) + "\n");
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

// The arguments: only "--redirect=ADDRESS". False for anything else.
bool TakeRedirect(const std::vector<std::string>& args, std::string& address, bool& given) {
    given = false;
    for (const std::string& arg : args) {
        if (arg.rfind(kRedirectSwitch, 0) != 0) return false;
        address = arg.substr(std::string(kRedirectSwitch).size());
        given = true;
    }
    return true;
}

int RunCheck(TCliApp& app, const std::vector<std::string>& args, bool news) {
    std::string address;
    bool given = false;
    if (!TakeRedirect(args, address, given)) {
        std::fputs(UsageText().c_str(), stderr);
        return kExitUsage;
    }
    TCustomSettings& settings = *Settings();
    // For this run only: a value of the program's own state is neither stored nor overruled.
    if (given) settings.WriteString(news_settings::kSection, news_settings::kRedirectXML, psProgram, address);
    Redirector().ProductID = VelorandProduct().ProductCode;
    TNewsUpdateMgr manager;
    manager.ProductName = VelorandProduct().ProductName;
    manager.OnShowNews = [](TNewsList& list, TDateTime) { PrintNews(list); };
    manager.OnShowUpdates = [&manager](TUpdateList& list, bool, const std::string& addId, const TModuleList& modules) {
        PrintUpdates(list, addId, modules, BrowserAddress(manager.ContactAddress()));
    };
    int exitCode = kExitOk;
    try {
        if (news)
            manager.CheckNewsNow();
        else
            manager.CheckUpdatesNow();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", PlainLines(FastReplace(UserErrorText(e), "\n\r", "\n")).c_str());
        exitCode = kExitFailed;
    }
    std::fflush(stdout);
    ReleaseRedirector();
    (void)app;
    return exitCode;
}

}  // namespace

int RunNews(TCliApp& app, const std::vector<std::string>& args) { return RunCheck(app, args, true); }
int RunUpdates(TCliApp& app, const std::vector<std::string>& args) { return RunCheck(app, args, false); }

}  // namespace vk::cli
