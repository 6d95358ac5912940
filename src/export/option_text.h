#pragma once
// Option texts: a filter keeps its settings as one text of items joined by "|", the first item
// a layout version. Readers take the items from the front; a failure makes the caller restore
// its defaults.
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EOptionTextError, Exception);

class TOptionTextReader {
public:
    explicit TOptionTextReader(std::string_view text) : text_(text) {}

    // The item up to the next "|"; the last item is the rest; empty when nothing is left.
    std::string Next();
    // A decimal whole number; raises EOptionTextError for anything else.
    int NextInteger();
    // True exactly for "1".
    bool NextBool() { return Next() == "1"; }
    // The item cut to `characters` characters.
    std::string NextText(std::size_t characters);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool done_ = false;
};

// Items joined by "|".
std::string JoinOptionItems(std::initializer_list<std::string_view> items);
inline std::string_view OptionBool(bool value) { return value ? "1" : "0"; }

// The message for an option that cannot be stored because it contains "|"; empty when none does.
std::string CheckOptionItems(std::initializer_list<std::string_view> items);

}  // namespace vk
