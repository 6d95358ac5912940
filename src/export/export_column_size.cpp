/*
 * Computes an export column's width and decimals by applying the filter's AdjustColumn rule to the
 * column's own values, then, for date columns in formats with a date maximum, widening the width
 * to the longest text the column's date options produce.
 */
#include "export/export_column_size.h"

#include <algorithm>

#include "export/export_filter.h"
#include "fields/data_field_def.h"
#include "fields/field_formatters.h"

namespace vk {

void FitExportColumn(const TExportFilter& filter, const TDataFieldDef& column, std::int32_t& size,
                     std::int32_t& decimals) {
    size = column.Size;
    decimals = column.Decimals;
    filter.AdjustColumn(column.DataType, size, decimals);
    if (column.DataType != dtDate) return;
    const int maximum = filter.MaxFieldLength(dtDate);
    if (maximum == -1) return;  // the format has no width for dates, or its own (dBase)
    TDatetimeUtils formatter;
    formatter.SetOptions(column.Options);
    // Only widens: with an adjusted size of 10, a maximum of 20 and a longest date text of 17, the
    // size becomes 17.
    size = std::max(size, std::min(maximum, formatter.LongestDateLength()));
}

}  // namespace vk
