#pragma once
// The rules of the help window: the pages a reader visited (back and forward), where a link
// leads, the keyword index and the search over every page of the help folder. The window only
// shows what these answer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// The pages visited, oldest first, with the one shown. Visiting a page after going back drops the
// pages ahead, as a web browser does.
class THelpHistory {
public:
    // Shows `page`: it follows the current one (the same page again adds nothing).
    void Visit(const std::string& page);
    bool CanGoBack() const { return current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < pages_.size(); }
    // The page shown after the step; without a page to go to the current one stays.
    const std::string& Back();
    const std::string& Forward();
    // "" before the first visit.
    const std::string& Current() const;

    static constexpr std::size_t kMaxPages = 200;

private:
    std::vector<std::string> pages_;
    std::size_t current_ = 0;
};

// A link of a page: its target as written and the text a reader sees.
struct THelpLink {
    std::string Target;
    std::string Text;
};

// Where a click on a link leads.
struct THelpLinkTarget {
    enum class Kind { Page, Web, None };
    Kind What = Kind::None;
    std::string Address;  // Page: the full path of the page file; Web: the web address
    std::string Anchor;  // Page: the part after "#" ("" for the page's top)
};

// A page of the help with its title.
struct THelpTopic {
    std::string Page;  // full path
    std::string Title;
};

// An entry of the keyword index.
struct THelpKeyword {
    std::string Keyword;
    std::string Page;  // full path
};

// What a reader sees of an HTML text: tags and comments dropped, the usual character entities
// decoded, runs of white space made one blank.
std::string HelpPlainText(std::string_view html);
// The text of <title>, else of the first <h1>, else "".
std::string HelpPageTitle(std::string_view html);
// The links (<a href="...">text</a>) of a page, in order.
std::vector<THelpLink> HelpPageLinks(std::string_view html);
// A link of the page `fromPage` resolved: http://, https:// and mailto: are web addresses; a
// relative target names a page in the folder of `fromPage` ("#anchor" alone: the same page).
// Targets that leave the help folder (an absolute path, "..", another scheme) lead nowhere.
THelpLinkTarget ResolveHelpLink(const std::string& fromPage, std::string_view target);

// The help folder: its pages (*.html) and the two pages every help has.
class THelpFolder {
public:
    explicit THelpFolder(std::string folder);
    const std::string& Folder() const { return folder_; }
    std::string ContentsPage() const;  // index.html
    std::string KeywordsPage() const;  // keywords.html
    // Every page with its title, ordered by title (letter case ignored).
    std::vector<THelpTopic> Topics() const;
    // The links of the keywords page, ordered by keyword (letter case ignored); links that lead
    // to no page of the folder are left out.
    std::vector<THelpKeyword> Keywords() const;
    // The pages whose text contains every word of `query` (letter case ignored); pages whose
    // title holds the words come first, then by title. A query without words finds nothing.
    std::vector<THelpTopic> Search(std::string_view query) const;

private:
    std::string folder_;
};

// The position of the first keyword that starts with `prefix` (letter case ignored); when none
// does, the first keyword ordered after it, else the last; -1 for an empty list.
int KeywordPosition(const std::vector<THelpKeyword>& keywords, std::string_view prefix);

}  // namespace vk
