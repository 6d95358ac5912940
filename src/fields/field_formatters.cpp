/*
 * Builds and parses the option texts of the date and constant column formatters. Each formatter
 * turns its settings into "version|item|item" through BuildOptions, records the text of its
 * defaults in Reset, and GetOptions compares against that record so default settings are stored as
 * an empty text. SetOptions always starts from Reset and cuts items off a working copy one at a
 * time with CutItem; a wrong version or an unreadable mode leaves the defaults. SetOptions and the
 * date Assign call Reset first, so DefaultOptions follows the current regional short date format.
 */
#include "fields/field_formatters.h"

#include <algorithm>
#include <limits>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/format.h"
#include "common/regional.h"

namespace vk {

namespace {

// The first item of every option text; a text whose first item differs is not read at all.
constexpr const char* kLayoutVersion = "1";
constexpr char kSeparator = '|';

// Cuts the next item off `rest`: the text before the next bar (the bar is dropped), or all of it.
std::string CutItem(std::string& rest) {
    // Without a bar, npos makes substr take the whole rest and erase empty it, so every later call
    // yields "". Example: "1|3|dd" gives "1" and leaves "3|dd".
    const std::size_t bar = rest.find(kSeparator);
    std::string item = rest.substr(0, bar);
    rest.erase(0, bar == std::string::npos ? rest.size() : bar + 1);
    return item;
}

// A decimal mode number; false for anything that is not a 32-bit integer.
bool ReadMode(const std::string& item, std::uint8_t& mode) {
    std::int64_t value;
    if (!TryStrToInt(item, value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return false;
    // Any 32-bit value passes the range check, but only the low byte is kept: 259 is read as mode
    // 3, and values outside 1..3 are stored and later make FormatDate return "".
    mode = static_cast<std::uint8_t>(value);  // stored as a byte, like the option layout
    return true;
}

}  // namespace

// ---- TDatetimeUtils

TDatetimeUtils::TDatetimeUtils() { Reset(); }

std::string TDatetimeUtils::BuildOptions() const {
    // Example: mode 3 with the pattern dd.mm.yyyy gives "1|3|dd.mm.yyyy"; a pattern holding a bar
    // would be split when read back.
    return std::string(kLayoutVersion) + kSeparator + std::to_string(Mode) + kSeparator + DateFormat;
}

std::string TDatetimeUtils::GetOptions() const {
    std::string options = BuildOptions();
    // A text equal to the one recorded by the last Reset means default settings, which are stored
    // as an empty text.
    return options == DefaultOptions ? std::string() : options;
}

void TDatetimeUtils::Reset() {
    Mode = ModeShort;
    DateFormat = GermanFormatSettings().ShortDateFormat;
    // Built after Mode and DateFormat are set, so it describes exactly the defaults.
    DefaultOptions = BuildOptions();
}

void TDatetimeUtils::SetOptions(const std::string& text) {
    // Reset first, so no earlier setting survives a text that is empty, of another version or
    // unreadable.
    Reset();
    if (text.empty()) return;
    std::string rest = text;
    // A text of another version returns with the defaults and its remaining items are ignored.
    if (CutItem(rest) != kLayoutVersion) return;
    std::uint8_t mode;
    if (!ReadMode(CutItem(rest), mode)) {
        Reset();
        return;
    }
    Mode = mode;
    // Only the third item up to the next bar; "1|3" gives an empty pattern and any further items
    // are ignored.
    DateFormat = CutItem(rest);
}

void TDatetimeUtils::Assign(const TCustomFieldUtils& source) {
    const auto* other = dynamic_cast<const TDatetimeUtils*>(&source);
    // Self-assignment and formatters of another class are ignored, leaving the settings untouched.
    if (!other || other == this) return;
    // Refreshes DefaultOptions before the copy, so GetOptions compares against the current
    // defaults.
    Reset();
    Mode = other->Mode;
    DateFormat = other->DateFormat;
}

std::string TDatetimeUtils::FormatDate(double value) const {
    const FormatSettings& fs = GermanFormatSettings();
    // The short and long modes ignore DateFormat and use the regional patterns.
    switch (Mode) {
    case ModeShort:
        return FormatDateTime(fs.ShortDateFormat, value);
    case ModeLong:
        return FormatDateTime(fs.LongDateFormat, value);
    case ModeUser:
        return FormatDateTime(DateFormat, value);
    default:
        return {};
    }
}

int TDatetimeUtils::LongestDateLength() const {
    // The 22nd to the 28th hold every weekday; 10 and 22 o'clock have two digits on either clock,
    // and every other part of the time its most digits.
    std::size_t longest = 0;
    // 12 months × 7 days × 2 hours = 168 texts; Utf8Length counts characters, so multi-byte month
    // names are not overcounted.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            for (int hour : {10, 22})
                longest =
                    std::max(longest, Utf8Length(FormatDate(EncodeDateTime(2088, month, day, hour, 58, 58, 999))));
    return static_cast<int>(longest);
}

// ---- TKonstanteUtils

TKonstanteUtils::TKonstanteUtils() { Reset(); }

// With an empty Text this gives "1|", the default text.
std::string TKonstanteUtils::BuildOptions() const { return std::string(kLayoutVersion) + kSeparator + Text; }

std::string TKonstanteUtils::GetOptions() const {
    std::string options = BuildOptions();
    return options == DefaultOptions ? std::string() : options;
}

void TKonstanteUtils::Reset() {
    Text.clear();
    DefaultOptions = BuildOptions();
}

void TKonstanteUtils::SetOptions(const std::string& text) {
    Reset();
    if (text.empty()) return;
    std::string rest = text;
    if (CutItem(rest) != kLayoutVersion) return;
    // Only the text up to the next bar is kept, which is why CheckText rejects a bar in Text.
    Text = CutItem(rest);
}

void TKonstanteUtils::Assign(const TCustomFieldUtils& source) {
    // Unlike the date formatter, no Reset is done here, so DefaultOptions keeps its value.
    if (const auto* other = dynamic_cast<const TKonstanteUtils*>(&source)) Text = other->Text;
}

std::string TKonstanteUtils::CheckText() const {
    if (Text.find(kSeparator) == std::string::npos) return {};
    // The two %s of the message receive an escaped bar and " Pipe".
    return Format(kReservedCharMessage, "\\|", std::string(" ") + kPipeName);
}

}  // namespace vk
