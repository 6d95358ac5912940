#pragma once
// Failures of the workbook engine: misuse (a column out of range, an unknown format) and file errors.
#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EExcelError, Exception);

}  // namespace vk
