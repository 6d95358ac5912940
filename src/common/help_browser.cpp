/*
 * Reads the help folder's own HTML pages without a full parser, working by case-insensitive text
 * search. HelpPlainText strips tags and entities, and title, link and attribute extraction build
 * on it. THelpFolder lists topics from every page's title, reads keywords from the links of
 * keywords.html, and searches page text. Links are resolved by ResolveHelpLink so that they stay
 * inside the folder. THelpHistory is a separate back/forward list of visited pages for a viewer.
 */
#include "common/help_browser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_utils.h"
#include "common/utf8.h"

namespace vk {

// --- history -------------------------------------------------------------------------------------

void THelpHistory::Visit(const std::string& page) {
    // Revisiting the current page adds nothing. Otherwise the forward part is cut off, as in a
    // browser, before the new page is appended.
    if (!pages_.empty() && pages_[current_] == page) return;
    if (!pages_.empty()) pages_.resize(current_ + 1);
    pages_.push_back(page);
    // Beyond kMaxPages the oldest entry is dropped, and current_ is then placed on the newest
    // page.
    if (pages_.size() > kMaxPages) pages_.erase(pages_.begin());
    current_ = pages_.size() - 1;
}

const std::string& THelpHistory::Back() {
    // Back and Forward stay put at either end, so they always return a valid page, or the empty
    // string when the history is empty.
    if (CanGoBack()) --current_;
    return Current();
}

const std::string& THelpHistory::Forward() {
    if (CanGoForward()) ++current_;
    return Current();
}

const std::string& THelpHistory::Current() const {
    static const std::string none;
    return pages_.empty() ? none : pages_[current_];
}

// --- reading HTML --------------------------------------------------------------------------------

namespace {

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    // The check is written this way so that a pos past the end cannot underflow. Only the text is
    // lowered, so the prefix must already be lower case.
    if (text.size() - std::min(pos, text.size()) < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != prefix[i]) return false;
    }
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view lowerNeedle, std::size_t from) {
    for (std::size_t pos = from; pos < text.size(); ++pos) {
        if (StartsWithNoCase(text, pos, lowerNeedle)) return pos;
    }
    return std::string_view::npos;
}

// The tag name at `pos` (just after "<", possibly "/name"), lower case, without the slash.
std::string TagName(std::string_view html, std::size_t pos) {
    if (pos < html.size() && html[pos] == '/') ++pos;
    std::string name;
    while (pos < html.size() && std::isalnum(static_cast<unsigned char>(html[pos]))) {
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[pos++]))));
    }
    return name;
}

// Tags inside a line of text; every other tag separates words.
bool IsInlineTag(const std::string& name) {
    static const char* const kInline[] = {"a", "b", "i", "u", "em", "strong", "code", "span", "small", "big"};
    return std::find(std::begin(kInline), std::end(kInline), name) != std::end(kInline);
}

// Decodes the entity at `pos` ("&...;") into `out`; returns the bytes it takes (0: not an entity).
std::size_t DecodeEntity(std::string_view html, std::size_t pos, std::string& out) {
    const std::size_t end = html.find(';', pos);
    // An entity must end with ";" within 10 bytes. Otherwise the "&" is kept as plain text by the
    // caller.
    if (end == std::string_view::npos || end - pos > 10) return 0;
    const std::string_view name = html.substr(pos + 1, end - pos - 1);
    static const std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& [entity, text] : kNamed) {
        if (name == entity) {
            out += text;
            return end - pos + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    if (digits.empty() || digits.size() > 7) return 0;
    char* stop = nullptr;
    const unsigned long cp = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
    // Trailing non-digits, zero, surrogates and values above U+10FFFF are refused. For example
    // "&#x41;" becomes "A", but "&#xD800;" stays literal.
    if (*stop != '\0' || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    utf8::Append(out, static_cast<char32_t>(cp));
    return end - pos + 1;
}

std::string CollapseWhiteSpace(std::string_view text) {
    std::string blanks(text);
    std::replace_if(
        blanks.begin(), blanks.end(), [](unsigned char c) { return std::isspace(c) != 0; }, ' ');
    return CollapseBlanks(blanks);
}

// The content of the element starting at or after `from` with the tag name `name`, or npos.
std::string_view ElementContent(std::string_view html, std::string_view name, std::size_t from = 0) {
    const std::string open = std::string("<").append(name);
    const std::string close = std::string("</").append(name);
    for (std::size_t pos = FindNoCase(html, open, from); pos != std::string_view::npos;
         pos = FindNoCase(html, open, pos + 1)) {
        // The search matches on a prefix, so the full tag name must match too. This keeps "<a"
        // from taking "<abbr".
        if (TagName(html, pos + 1) != name) continue;
        const std::size_t start = html.find('>', pos);
        if (start == std::string_view::npos) return {};
        const std::size_t end = FindNoCase(html, close, start);
        // When there is no closing tag, the content runs to the end of the text.
        return html.substr(start + 1, (end == std::string_view::npos ? html.size() : end) - start - 1);
    }
    return {};
}

// The value of the attribute `name` in the tag text `tag` ("" when absent).
std::string AttributeValue(std::string_view tag, std::string_view name) {
    for (std::size_t pos = FindNoCase(tag, name, 0); pos != std::string_view::npos;
         pos = FindNoCase(tag, name, pos + 1)) {
        // The name must follow white space, so "data-href" is not taken for "href".
        if (pos == 0 || !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
        std::size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size()) return {};
        if (tag[p] == '"' || tag[p] == '\'') {
            const std::size_t end = tag.find(tag[p], p + 1);
            // Values go through HelpPlainText so that entities such as "&amp;" in them are
            // decoded.
            return HelpPlainText(tag.substr(p + 1, (end == std::string_view::npos ? tag.size() : end) - p - 1));
        }
        std::size_t end = p;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return HelpPlainText(tag.substr(p, end - p));
    }
    return {};
}

std::string ReadPage(const std::filesystem::path& file) {
    constexpr std::uintmax_t kMaxPageBytes = 4 * 1024 * 1024;  // a help page is a few kilobytes
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing or oversized page reads as empty, so it shows up with an empty title and no text.
    if (error || size > kMaxPageBytes) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Order of titles and keywords as a German reader expects: letter case ignored, umlauts beside
// their base letter.
std::string SortKey(std::string_view text) {
    std::string key = LowerCase(text);
    key = FastReplace(key, "ä", "a");
    key = FastReplace(key, "ö", "o");
    key = FastReplace(key, "ü", "u");
    // For example "Straße" gives "strasse", so it sorts beside "strasse".
    return FastReplace(key, "ß", "ss");
}

std::vector<std::string> Words(std::string_view query) {
    std::vector<std::string> words;
    std::istringstream in{std::string(query)};
    for (std::string word; in >> word;) words.push_back(LowerCase(word));
    return words;
}

bool ContainsAll(const std::string& lowerText, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&lowerText](const std::string& word) { return lowerText.find(word) != std::string::npos; });
}

}  // namespace

std::string HelpPlainText(std::string_view html) {
    std::string out;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '<') {
            // Comments are skipped whole; an unclosed comment swallows the rest of the text.
            if (html.compare(pos, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", pos + 4);
                pos = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const std::string name = TagName(html, pos + 1);
            // Script and style bodies are skipped up to their closing tag. The ">" of that closing
            // tag is then consumed by the lines below.
            if ((name == "script" || name == "style") && html[pos + 1] != '/') {
                const std::size_t end = FindNoCase(html, std::string("</").append(name), pos + 1);
                pos = end == std::string_view::npos ? html.size() : end;
            }
            const std::size_t end = html.find('>', pos);
            pos = end == std::string_view::npos ? html.size() : end + 1;
            // Non-inline tags become a space, so "a<br>b" reads "a b", while "<b>x</b>y" reads
            // "xy".
            if (!IsInlineTag(name)) out.push_back(' ');
            continue;
        }
        if (c == '&') {
            const std::size_t used = DecodeEntity(html, pos, out);
            if (used > 0) {
                pos += used;
                continue;
            }
        }
        out.push_back(c);
        ++pos;
    }
    return CollapseWhiteSpace(out);
}

std::string HelpPageTitle(std::string_view html) {
    std::string title = HelpPlainText(ElementContent(html, "title"));
    // A page without a title, or with an empty one, falls back to its first h1.
    if (title.empty()) title = HelpPlainText(ElementContent(html, "h1"));
    return title;
}

std::vector<THelpLink> HelpPageLinks(std::string_view html) {
    std::vector<THelpLink> links;
    for (std::size_t pos = FindNoCase(html, "<a", 0); pos != std::string_view::npos;
         pos = FindNoCase(html, "<a", pos + 1)) {
        if (TagName(html, pos + 1) != "a") continue;
        const std::size_t tagEnd = html.find('>', pos);
        // An unterminated tag ends the scan. Links without an href, such as named anchors, are
        // skipped.
        if (tagEnd == std::string_view::npos) break;
        const std::string target = AttributeValue(html.substr(pos, tagEnd - pos), "href");
        if (target.empty()) continue;
        const std::size_t close = FindNoCase(html, "</a", tagEnd);
        const std::size_t textEnd = close == std::string_view::npos ? html.size() : close;
        links.push_back({target, HelpPlainText(html.substr(tagEnd + 1, textEnd - tagEnd - 1))});
    }
    return links;
}

THelpLinkTarget ResolveHelpLink(const std::string& fromPage, std::string_view target) {
    THelpLinkTarget result;
    for (const std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (StartsWithNoCase(target, 0, scheme)) {
            result.What = THelpLinkTarget::Kind::Web;
            result.Address = std::string(target);
            return result;
        }
    }
    const std::size_t hash = target.find('#');
    const std::string_view path = target.substr(0, hash);
    const std::size_t colon = path.find(':');
    // Other schemes, absolute paths, backslashes and ".." steps all leave the result as
    // default-constructed, so nothing outside the help folder is reached.
    if (colon != std::string_view::npos || path.starts_with('/') || path.find('\\') != std::string_view::npos)
        return result;
    const std::filesystem::path relative{std::string(path)};
    for (const auto& part : relative) {
        if (part == "..") return result;
    }
    result.What = THelpLinkTarget::Kind::Page;
    // A link of only an anchor, such as "#top", stays on the same page. Otherwise the path is
    // taken relative to the folder of fromPage.
    result.Address = path.empty()
                         ? fromPage
                         : (std::filesystem::path(fromPage).parent_path() / relative).lexically_normal().string();
    if (hash != std::string_view::npos) result.Anchor = std::string(target.substr(hash + 1));
    return result;
}

// --- the folder ----------------------------------------------------------------------------------

THelpFolder::THelpFolder(std::string folder) : folder_(std::move(folder)) {}

std::string THelpFolder::ContentsPage() const { return (std::filesystem::path(folder_) / "index.html").string(); }

std::string THelpFolder::KeywordsPage() const { return (std::filesystem::path(folder_) / "keywords.html").string(); }

std::vector<THelpTopic> THelpFolder::Topics() const {
    std::vector<THelpTopic> topics;
    std::error_code error;
    // A folder error gives an empty or shorter list rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".html") continue;
        topics.push_back({entry.path().string(), HelpPageTitle(ReadPage(entry.path()))});
    }
    std::sort(topics.begin(), topics.end(), [](const THelpTopic& a, const THelpTopic& b) {
        // Equal titles are ordered by path, so the order stays fixed from run to run.
        return SortKey(a.Title) < SortKey(b.Title) || (SortKey(a.Title) == SortKey(b.Title) && a.Page < b.Page);
    });
    return topics;
}

std::vector<THelpKeyword> THelpFolder::Keywords() const {
    const std::string page = KeywordsPage();
    std::vector<THelpKeyword> keywords;
    for (const THelpLink& link : HelpPageLinks(ReadPage(page))) {
        const THelpLinkTarget target = ResolveHelpLink(page, link.Target);
        std::error_code error;
        // Only keywords whose link leads to an existing page inside the folder are kept.
        if (target.What != THelpLinkTarget::Kind::Page || !std::filesystem::is_regular_file(target.Address, error))
            continue;
        keywords.push_back({link.Text, target.Address});
    }
    // A stable sort keeps the keywords page's own order among keys that compare equal.
    std::stable_sort(keywords.begin(), keywords.end(), [](const THelpKeyword& a, const THelpKeyword& b) {
        return SortKey(a.Keyword) < SortKey(b.Keyword);
    });
    return keywords;
}

std::vector<THelpTopic> THelpFolder::Search(std::string_view query) const {
    const std::vector<std::string> words = Words(query);
    if (words.empty()) return {};
    std::vector<THelpTopic> found;
    std::vector<THelpTopic> foundInTitle;
    for (THelpTopic& topic : Topics()) {
        if (!ContainsAll(LowerCase(HelpPlainText(ReadPage(topic.Page))), words)) continue;
        (ContainsAll(LowerCase(topic.Title), words) ? foundInTitle : found).push_back(std::move(topic));
    }
    foundInTitle.insert(foundInTitle.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    return foundInTitle;
}

int KeywordPosition(const std::vector<THelpKeyword>& keywords, std::string_view prefix) {
    if (keywords.empty()) return -1;
    const std::string key = SortKey(prefix);
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // The first keyword starting with the prefix is chosen. Otherwise the first one sorting
        // after it is chosen, otherwise the last one. For "Export" and "Filter" with prefix "exz",
        // no keyword starts with it and "filter" > "exz", so the result is 1.
        if (SortKey(keywords[i].Keyword).starts_with(key)) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (SortKey(keywords[i].Keyword) > key) return static_cast<int>(i);
    }
    return static_cast<int>(keywords.size()) - 1;
}

}  // namespace vk
