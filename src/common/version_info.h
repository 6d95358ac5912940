#pragma once
// The version record of a program file: major.minor.release.build and text entries
// ("ProductVersion", "Comments", "Datum"), embedded at build time as an ELF note (owner
// "Velorand", type 1) and readable from any file. Layout: docs/platform.md, "Version record".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {

inline constexpr std::string_view kVersionNoteOwner = "Velorand";
inline constexpr std::uint32_t kVersionNoteType = 1;

struct VersionRecord {
    std::uint32_t major = 0, minor = 0, release = 0, build = 0;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string Entry(std::string_view name) const;  // "" when absent; names ignore letter case
};

// The record of an ELF file on disk or in memory; nothing for any other file, a file without the
// note, or a damaged one.
std::optional<VersionRecord> ReadVersionRecord(const std::string& file);
std::optional<VersionRecord> ParseVersionRecord(std::string_view elfImage);

// ((major*100 + minor)*100 + release)*1000 + build. Raises Exception "Error while retrieving
// fileversion from %s" without a record and "... Version[%d]=%d out of limit!" for a part out of
// its limit (major, minor, release below 100, build below 1000; lenient takes build mod 1000).
int ProgramVersionNumber(const std::string& file, bool lenient = false);
// "v1.1.0 (Build 17, 12.12.2026 14:30)", "v1.1.0 (12.12.2026)"; "" without a record.
std::string ProgramVersionText(const std::string& file);
// One text entry; "" when absent or without a record.
std::string VersionResourceText(const std::string& file, const std::string& entry);

}  // namespace vk
