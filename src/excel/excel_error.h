#pragma once
// Failures of the workbook engine: misuse (a column out of range, an unknown format) and file errors.
#include <string>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EExcelError, Exception);

// A file error while saving; `SystemError` is the errno value behind it, so that the caller can
// say what went wrong in its own words.
class EExcelFileError : public EExcelError {
public:
    EExcelFileError(const std::string& message, bool creating, int systemError)
        : EExcelError(message), Creating(creating), SystemError(systemError) {}
    bool Creating;  // the file could not be created (else not written)
    int SystemError;
};

}  // namespace vk
