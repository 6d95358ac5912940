/*
 * Turns failures into the German sentences of error_texts: FileErrorText prefers the disk-full
 * sentence for ENOSPC and EDQUOT over the given format, and UserErrorText picks a text by the
 * exception's dynamic type.
 */
#include "common/error_texts.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/exception.h"
#include "common/format.h"
#include "common/message_box.h"

namespace vk {

std::string FileErrorText(const char* format, const std::string& fileName, int error) {
    if (error == ENOSPC || error == EDQUOT) return Format(error_texts::kDiskFull, KeepBars(fileName));
    return Format(format, KeepBars(fileName), error);
}

std::string UserErrorText(const std::exception& error) {
    // Tested first, so the messages of Exception and of every error class derived from it pass
    // through unchanged.
    if (dynamic_cast<const Exception*>(&error)) return error.what();
    // A string or list that cannot grow is memory running out as well.
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        return error_texts::kOutOfMemory;
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return Format(error_texts::kSystemError, system->code().value());
    return error_texts::kUnexpectedError;
}

}  // namespace vk
