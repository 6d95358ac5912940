// The help pages of the window program: every help context a window declares has its page, and
// every page can be reached from the contents and links only to pages that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "common/help_browser.h"
#include "fields/field_option_editors.h"
#include "velorand/vl_product.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Both paths are built from VK_SOURCE_DIR: the sources to scan lie below src, and each help page
// is named by its context number below resources/help.
const fs::path kSources = fs::path(VK_SOURCE_DIR) / "src";
const fs::path kPages = fs::path(VK_SOURCE_DIR) / "resources" / "help";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbers given to help context constants in the sources, as the windows declare them:
// "kHelpXml = 1017", "kFieldOptionsHelpContext = 204030", "kHelpFilterTabs[] = {100080, ...}".
std::set<int> DeclaredHelpContexts() {
    // Group 1 is the constant's name, group 2 an optional "[]" for arrays, group 3 the digits with
    // their commas and blanks; for "kHelpFilterTabs[] = {100080, 100081};" group 3 is "100080,
    // 100081", which the number pattern splits into two contexts.
    static const std::regex declaration(R"(\b(kHelp\w*|\w*HelpContext\w*)(\[\])?\s*=\s*\{?\s*([0-9][0-9,\s]*)\}?\s*;)");
    static const std::regex number("[0-9]+");
    std::set<int> contexts;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string text = ReadText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            const std::string numbers = (*it)[3];
            // The outer `end` is a default-constructed iterator of the same type, the end value
            // for every regex iterator, so it also ends this inner loop.
            for (std::sregex_iterator n(numbers.begin(), numbers.end(), number); n != end; ++n)
                if (const int context = std::stoi(n->str())) contexts.insert(context);  // 0: no help
        }
    }
    return contexts;
}

fs::path PageOf(int context) { return kPages / (std::to_string(context) + ".html"); }

TEST(HelpPages, EveryHelpContextOfTheWindowsHasAPage) {
    std::set<int> contexts = DeclaredHelpContexts();
    // Without this constant the regex matched nothing, and the loop below would pass without
    // checking a single page.
    ASSERT_TRUE(contexts.count(kFieldOptionsHelpContext)) << "the scan of the sources finds no declaration";
    // The main help context comes from the product, not from a declaration the scan finds, so it
    // is added here.
    contexts.insert(VelorandProduct().MainHelpContext);
    for (const int context : contexts) {
        const fs::path page = PageOf(context);
        ASSERT_TRUE(fs::is_regular_file(page)) << "no help page " << page;
        const std::string html = ReadText(page);
        EXPECT_FALSE(HelpPageTitle(html).empty()) << page;
        // A page passes only with a non-empty title and more than 300 characters of plain text.
        EXPECT_GT(HelpPlainText(html).size(), 300u) << page << " says next to nothing";
    }
}

TEST(HelpPages, EveryPageIsReachableFromTheContentsAndEveryLinkLeadsToAPage) {
    const THelpFolder folder(kPages.string());
    std::set<std::string> pages;
    // Paths are normalised so that spellings differing only in "." or ".." segments count as the
    // same page; the contents page must itself be one of the topics.
    for (const THelpTopic& topic : folder.Topics()) pages.insert(fs::path(topic.Page).lexically_normal().string());
    ASSERT_TRUE(pages.count(fs::path(folder.ContentsPage()).lexically_normal().string()));

    std::set<std::string> reached;
    // Depth-first walk with an explicit stack; a failed insert into `reached` means the page was
    // already visited, which ends cycles between pages.
    std::vector<std::string> pending{fs::path(folder.ContentsPage()).lexically_normal().string()};
    while (!pending.empty()) {
        const std::string page = pending.back();
        pending.pop_back();
        if (!reached.insert(page).second) continue;
        for (const THelpLink& link : HelpPageLinks(ReadText(page))) {
            const THelpLinkTarget target = ResolveHelpLink(page, link.Target);
            // Links are resolved relative to the linking page; an unresolvable link fails at once,
            // and targets that are not pages are checked but not followed.
            ASSERT_NE(target.What, THelpLinkTarget::Kind::None) << page << ": " << link.Target;
            if (target.What != THelpLinkTarget::Kind::Page) continue;
            const std::string next = fs::path(target.Address).lexically_normal().string();
            ASSERT_TRUE(pages.count(next)) << page << " links to the missing page " << link.Target;
            pending.push_back(next);
        }
    }
    // Each unreached topic is reported on its own, so one run lists all of them.
    for (const std::string& page : pages) EXPECT_TRUE(reached.count(page)) << page << " is not reachable";
}

TEST(HelpPages, TheWindowsWordsAreTheHelpsWords) {
    // The help names the filter as the window does.
    for (const THelpTopic& topic : THelpFolder(kPages.string()).Search("Anschriftenmerkmale"))
        ADD_FAILURE() << topic.Page << " says \"Anschriftenmerkmale\"; the window says \"Adressmerkmale\"";
}

}  // namespace
}  // namespace vk
