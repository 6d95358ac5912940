#pragma once
// Text routines shared by every part of the program: counts with singular and plural, durations,
// delimited items, fast search and replace, identifiers and the data type names.
// All texts are UTF-8. Letter case is mapped for ASCII, Latin-1 and Latin Extended-A letters
// (everything Windows-1252 can hold); other characters keep their case. "ß" has no single
// upper-case letter and stays "ß" in UpperCase (UpperCaseSS writes "SS").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_time.h"
#include "common/regional.h"  // FormatNumber

namespace vk {

// Counts: "1 Datensatz", "1.234 Datensätze". skipZero: 0 gives "". wordOnly: only the word.
std::string CountText(std::int64_t number, std::string_view singular, std::string_view plural, bool skipZero = false,
                      bool useSeparators = true, bool wordOnly = false);
// The same with "singular|plural" in one text.
std::string CountTextPair(std::int64_t number, std::string_view singularAndPlural, bool skipZero = false,
                          bool useSeparators = true, bool wordOnly = false);
// "1 Stunde, 2 Minuten, 5 Sekunden" (rounded to whole seconds; negative durations count as 0).
std::string DurationText(std::int64_t milliseconds);
// "eins" .. "zwölf" for 1..12, otherwise the decimal number.
std::string NumberWord(std::int64_t n);

// Letter case (see above). Byte lengths never change, so positions in a mapped text are the
// positions in the original.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // equal ignoring letter case
std::string UpperCaseSS(std::string_view text);
// Lower case; every character other than a-z and 0-9 becomes one "_".
std::string ToIdentifier(std::string_view text);

// Delimited items. Quoting is active only when the text begins with `quote` ('\0' = none);
// inside quotes separators do not count and a doubled quote stands for one quote.
int CountItems(std::string_view text, std::string_view separator, char quote = '\0');
// Item `index` (from 0), de-quoted when quoting is active; "" when there is no such item.
std::string GetItem(int index, std::string_view text, std::string_view separator, char quote = '\0');
// head := text before the first separator (plus the separator's first character when
// keepSeparator), text := the rest after the separator. Without a separator head := text, text := "".
void SplitFirst(std::string& text, std::string_view separator, bool keepSeparator, std::string& head);
// Splits at the first occurrence of separator found ignoring letter case; false (head = text,
// tail empty) when there is none.
bool SplitAt(std::string_view text, std::string_view separator, std::string& head, std::string& tail);
// Removes the characters in `characters` (a set of UTF-8 characters) from the ends.
std::string TrimChars(std::string_view text, std::string_view characters, bool left = true, bool right = true);
// Leading and trailing blanks removed, inner runs of blanks reduced to one.
std::string CollapseBlanks(std::string_view text);

// Byte position (from 0) of `substring` in `text` at or after `start`, or std::string::npos
// (also for an empty substring). Without case sensitivity letters compare by UpperCase.
std::size_t FastPos(std::string_view substring, std::string_view text, std::size_t start = 0,
                    bool caseSensitive = true);
// Replaces every non-overlapping occurrence, left to right.
std::string FastReplace(std::string_view text, std::string_view oldText, std::string_view newText,
                        bool caseSensitive = true);

// "d.m.y"; a year below 100 is placed by the two-digit-year window. Raises Exception
// "Invalid date string." for anything else.
TDateTime StrToDateDMY(std::string_view text);

// Name of a field data type (only the low 7 bits count): 1 "Alphanumerisch" .. 9 "Info", else "?!?".
std::string TypeName(int dataType);
// Replaces the list with the names of the types 1..9 in that order.
void FillTypeNames(std::vector<std::string>& list);

}  // namespace vk
