/*
 * Reads and writes the "|"-joined option texts. TOptionTextReader walks a string_view from the
 * front, with pos_ marking the next item and done_ set once the last item has been returned.
 */
#include "export/option_text.h"

#include <charconv>

#include "common/codepage.h"
#include "common/format.h"
#include "export/export_texts.h"

namespace vk {

// Example "1|a|": this yields "1", then "a", then the empty item after the final bar, and from
// then on "" through done_.
std::string TOptionTextReader::Next() {
    if (done_) return {};
    const auto bar = text_.find('|', pos_);
    if (bar == std::string_view::npos) {
        done_ = true;
        return std::string(text_.substr(pos_));
    }
    std::string item(text_.substr(pos_, bar - pos_));
    pos_ = bar + 1;
    return item;
}

int TOptionTextReader::NextInteger() {
    const std::string item = Next();
    const char* first = item.data();
    const char* last = first + item.size();
    // from_chars refuses a leading '+', so it is skipped here. An empty item, "+" alone, trailing
    // characters or an out-of-range value all throw.
    if (first != last && *first == '+') ++first;  // "+5" reads as 5, as the design's reader does
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (item.empty() || error != std::errc() || end != last)
        throw EOptionTextError("\"" + item + "\" is not a valid number");
    return value;
}

std::string TOptionTextReader::NextText(std::size_t characters) { return Utf8Left(Next(), characters); }

std::string JoinOptionItems(std::initializer_list<std::string_view> items) {
    std::string text;
    bool first = true;
    for (const std::string_view item : items) {
        if (!first) text += '|';
        text += item;
        first = false;
    }
    return text;
}

// Returns the message at the first item that contains a bar.
std::string CheckOptionItems(std::initializer_list<std::string_view> items) {
    for (const std::string_view item : items)
        if (item.find('|') != std::string_view::npos)
            return Format(export_texts::kReservedChar, export_texts::kBarShown, export_texts::kPipeName);
    return {};
}

}  // namespace vk
