#pragma once
// The version of an installed module, as the update check asks for it. The module's name and
// directory key come from a server: only a plain file name (no "/", not "." or "..") inside a
// known folder is examined, only when it is a regular file, and it is opened without blocking.
#include <cstdint>
#include <string>

#include "common/date_time.h"

namespace vk {

// The marker of the pool files whose data version a module check reads.
inline constexpr const char* kModulePoolMarker = "(C)ODRIN+VASKE,TELBURGH(GERMANY)***";
// The directory key that names the program's own folder.
inline constexpr const char* kProgramDirKey = "ProgramDir";

// The folder of a directory key: the program's folder for "ProgramDir", otherwise the text value
// of that name at the top level of the settings store; empty when there is none.
std::string ModuleDirectory(const std::string& key);
// Not empty, no "/" or NUL, not "." or "..".
bool IsPlainFileName(const std::string& name);
// yymmddhhnn of a date-time, as a number (64 bits: it outgrows 32 bits from 2022 on).
std::int64_t FileDateVersion(TDateTime value);

// The version of the module, or kVersionNoDirectory, kVersionFileMissing, kVersionQueryFailed.
// Kind 1 raises the program version routine's exception when the version record is unreadable.
std::int64_t QueryModuleVersion(const std::string& name, const std::string& directoryKey, std::uint8_t kind);

}  // namespace vk
