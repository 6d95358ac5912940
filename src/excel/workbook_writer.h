#pragma once
// Writes a workbook as BIFF5 or BIFF8 records into the stream of a compound file.
#include "excel/compound_file.h"

namespace vk {

class TExcelWorkbook;

void WriteWorkbook(const TExcelWorkbook& workbook, TCompoundFileWriter& file);

}  // namespace vk
