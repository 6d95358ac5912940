#pragma once
// The program's registry: a tree of keys holding named string, integer and binary values, like the
// current user's hive of the Windows registry, kept in one text file of the user's configuration
// folder. Every change is written at once: under an exclusive lock file the file is read afresh,
// changed and replaced atomically (temporary file + rename), so that two running programs never
// lose each other's changes or leave a half-written file. Lines of a damaged file are skipped.
//
// Key paths are written with "\" between the key names ("Software\Tarvenia AG\..."); leading,
// trailing and doubled "\" are ignored; "" is the root. Key and value names compare ignoring
// letter case. File format: docs/platform.md, "Settings store (registry)".
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(ERegistryError, Exception);

// Order of names ignoring letter case (by UpperCase of common/text_utils.h).
int CompareTextIgnoreCase(std::string_view a, std::string_view b);
struct LessIgnoreCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareTextIgnoreCase(a, b) < 0; }
};

enum class RegValueType : std::uint8_t { String = 1, Binary = 3, Integer = 4 };  // REG_SZ, REG_BINARY, REG_DWORD

struct RegistryValue {
    RegValueType type = RegValueType::String;
    std::string data;  // text (String) or bytes (Binary)
    std::uint32_t number = 0;  // Integer
};

struct RegistryKey {
    std::map<std::string, RegistryValue, LessIgnoreCase> values;
    std::map<std::string, RegistryKey, LessIgnoreCase> subkeys;
};

// Keys nest at most this deep, as in the Windows registry. A file with a deeper key was not
// written by this program: it reads as empty and counts as damaged, and a change of a deeper key
// raises ERegistryError.
inline constexpr std::size_t kMaxRegistryKeyDepth = 512;

// The text form of a registry tree. Parse never fails: lines it cannot read are skipped and
// counted in `badLines`; a key deeper than kMaxRegistryKeyDepth gives an empty tree (one bad line).
// The text grows linearly with the tree: only keys holding values, and keys without subkeys,
// get a key line (the keys above them follow from its path).
std::string SerializeRegistry(const RegistryKey& root);
RegistryKey ParseRegistry(std::string_view text, std::size_t* badLines = nullptr);

class TRegistry {
public:
    // The file "registry.txt" in the configuration folder: $VELORAND_CONFIG_DIR, else
    // $XDG_CONFIG_HOME/velorand-konverter, else ~/.config/velorand-konverter.
    TRegistry();
    explicit TRegistry(std::filesystem::path file);

    static std::filesystem::path ConfigFolder();
    const std::filesystem::path& FileName() const { return file_; }

    bool KeyExists(std::string_view key) const;
    bool ValueExists(std::string_view key, std::string_view name) const;
    std::optional<RegistryValue> ReadValue(std::string_view key, std::string_view name) const;
    // The string value, or nothing when the value is missing or of another type.
    std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
    // Names of the key's values and of its direct subkeys (empty when the key does not exist).
    std::vector<std::string> GetValueNames(std::string_view key) const;
    std::vector<std::string> GetKeyNames(std::string_view key) const;
    // The whole key with everything below it (empty when it does not exist): one consistent read.
    RegistryKey ReadTree(std::string_view key) const;

    // Changes (each one locked, read afresh, replaced atomically). Writing a value creates its key.
    void CreateKey(std::string_view key);
    void WriteString(std::string_view key, std::string_view name, std::string_view value);
    void WriteInteger(std::string_view key, std::string_view name, std::uint32_t value);
    void WriteBinary(std::string_view key, std::string_view name, std::string_view bytes);
    bool DeleteValue(std::string_view key, std::string_view name);  // false when it did not exist
    bool DeleteKey(std::string_view key);  // with everything below it
    void DeleteValues(std::string_view key);  // the key's own values only

    static std::vector<std::string> SplitKey(std::string_view key);

private:
    struct Snapshot;
    std::shared_ptr<const RegistryKey> Current() const;
    template <class Change>
    void Modify(Change&& change);

    std::filesystem::path file_;
    mutable std::shared_ptr<Snapshot> cache_;
};

}  // namespace vk
