#pragma once
// Reads the three XML descriptions a news and update check downloads: the news description, the
// update description and the redirect table. A text the XML parser finds fault with (also a
// truncated one) is an error, never an empty success.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/xml_document.h"
#include "news/news_items.h"

namespace vk {

class TUpdateNewsReader {
public:
    TUpdateNewsReader();

    // Raises ENewsError with the parser's message, or the vk::Exception "Invalid date string." of
    // an unreadable date. `today` decides "validfrom" and "validuntil" (0: the current date).
    void ReadNews(std::string_view text, TNewsList& list, TDateTime today = 0);
    // Raises ENewsError with the parser's message or "Element <%s> nicht vorhanden".
    void ReadUpdates(std::string_view text, TModuleList& modules);

private:
    void Load(std::string_view text);
    TXMLDocument document_;
};

// The redirect table: name -> address, in table order (names compared ignoring letter case).
class TRedirectTable {
public:
    // The address of a name; nullptr when the name is not in the table.
    const std::string* Find(std::string_view name) const;
    // Replaces the address of a name already present, otherwise appends it.
    void Set(const std::string& name, const std::string& address);
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Reads a redirect table text into `table` (emptied first): the entries of "redirects" for the
// product (an entry naming another product is skipped), each with its "url" or, without one, the
// address of the language (1 German "deu", 2 English "eng"). Raises ENewsError with the parser's
// message.
void ReadRedirectTable(std::string_view text, const std::string& productId, int language, TRedirectTable& table);

}  // namespace vk
