#pragma once
// The texts of a workbook's cells, each distinct text stored once. Cells hold the index, which is
// also the text's position in the shared string table of an Excel 97 file.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vk {

class TStringPool {
public:
    // Index of `text`, adding it when it is new.
    std::uint32_t Add(std::string_view text);
    std::string_view Get(std::uint32_t index) const;
    std::uint32_t Count() const { return static_cast<std::uint32_t>(Ends.size()); }
    void Clear();
    std::size_t MemoryUsage() const;

private:
    std::vector<char> Chars;  // all texts, back to back
    std::vector<std::uint32_t> Ends;  // end offset of text i in Chars
    // Open-addressing hash table: 0 free, else the text's hash (high half) and index + 1, so
    // that a probe reads one slot and compares texts only when the hashes match.
    std::vector<std::uint64_t> Slots;

    std::uint32_t Begin(std::uint32_t index) const { return index == 0 ? 0 : Ends[index - 1]; }
    void Grow();
};

}  // namespace vk
