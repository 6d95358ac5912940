#pragma once
// The width and decimals an export column gets in a format: what the export writes and what the
// export settings dialog shows, from one rule.
#include <cstdint>

namespace vk {

class TDataFieldDef;
class TExportFilter;

// The format's column rule (AdjustColumn) on the column's size and decimals; where the format has
// widths, a date column is at least as wide as the longest text of its date format (within the
// format's maximum), so that a long date format is not cut.
void FitExportColumn(const TExportFilter& filter, const TDataFieldDef& column, std::int32_t& size,
                     std::int32_t& decimals);

}  // namespace vk
