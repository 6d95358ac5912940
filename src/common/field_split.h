#pragma once
// Splitting a delimited line at the separators outside quotes. A quote character toggles
// "inside quotes" wherever it stands; separators inside quotes belong to the field. The line is
// looked at 64 bytes at a time, so a record line costs a few dozen steps instead of one per byte.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vk {

// Fills `fields` with the fields of `line` (quotes left in place) and returns their number; a
// line with more fields than `fields` holds returns fields.size() + 1 and fills the first
// fields.size() only. Only the first `keep` fields are filled; the rest are merely counted,
// which is cheaper when a caller needs only the first few.
std::size_t SplitQuotedFields(std::string_view line, char separator, char quote, std::span<std::string_view> fields,
                              std::size_t keep = SIZE_MAX);

}  // namespace vk
