#pragma once
// Extraction of delivery archives (ZIP) into a folder of our own.
// Archives come from outside and are untrusted: no entry is ever written outside the target
// folder, symbolic links are never created, and archives that would expand absurdly are refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EArchiveError, Exception);

// An archive may expand to at most this factor of its own size, unless the result stays below
// kArchiveExpansionFloor; beyond both it is refused as too large.
inline constexpr std::int64_t kArchiveExpansionFactor = 100;
inline constexpr std::int64_t kArchiveExpansionFloor = std::int64_t{1} << 30;  // 1 GB
// Members below more folders than this are refused: no delivery nests that deep, and each level
// costs a folder to make and to remove.
inline constexpr std::size_t kArchiveMaxDepth = 64;

// True when `name` matches the file mask (`*` any run, `?` one character), ignoring letter case.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// Extracts every file entry of `archive` whose file name (without its folders) matches one of
// `masks` into `folder`, recreating the entries' folders and overwriting existing files.
// Entries whose path would leave the folder (absolute, "..") and symbolic links are skipped.
// Returns the number of files written. Raises EArchiveError when the archive cannot be opened or
// read, when a matching member cannot be written (a name too long for the file system, a path
// deeper than kArchiveMaxDepth folders, a file and a folder of one name), or would expand beyond `maxBytes` (-1: the
// larger of kArchiveExpansionFactor times the archive's size and kArchiveExpansionFloor); files written before the
// error stay (the caller removes the folder).
int ExtractArchive(const std::string& archive, const std::string& folder, const std::vector<std::string>& masks,
                   std::int64_t maxBytes = -1);

}  // namespace vk
