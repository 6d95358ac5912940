/*
 * Reads the version record that the build embeds as an ELF note, from a file on disk or from a
 * memory image, and turns it into a version number, a display text or a single text entry. Both
 * sources feed the same parser through a ReadAt callback that refuses any range beyond the data,
 * so ReadRecord, FindInNotes and DecodeRecord never touch bytes that are not there. ReadRecord
 * checks the ELF identification, walks the section headers, reads each note section into memory
 * and lets FindInNotes search it. ElfReader supplies every multi-byte number in the file's own
 * byte order. The public functions all start from ReadVersionRecord and differ only in what they
 * make of the record.
 */
#include "common/version_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "common/exception.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/registry.h"

namespace vk {
namespace {

// The ELF section type of note sections; only sections of this type are searched.
constexpr std::uint32_t kShtNote = 7;
// A version note is a few hundred bytes; note sections beyond this are not read.
constexpr std::uint64_t kMaxNoteSection = 1u << 20;

// Reads `size` bytes at `offset`; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, void* out)>;

// Reads header numbers through the callback in the byte order given by the file's identification;
// Value32 decodes numbers that are already in memory in the same order.
class ElfReader {
public:
    ElfReader(ReadAt read, bool bigEndian) : read_(std::move(read)), big_(bigEndian) {}

    bool U16(std::uint64_t offset, std::uint64_t& v) const { return Uint(offset, 2, v); }
    bool U32(std::uint64_t offset, std::uint64_t& v) const { return Uint(offset, 4, v); }
    bool U64(std::uint64_t offset, std::uint64_t& v) const { return Uint(offset, 8, v); }
    // Fills out with size bytes; a zero size succeeds without calling the callback.
    bool Bytes(std::uint64_t offset, std::size_t size, std::string& out) const {
        out.assign(size, '\0');
        return size == 0 || read_(offset, size, out.data());
    }
    // Reads four bytes that are already in memory, so the caller must make sure all four are
    // there.
    std::uint32_t Value32(const unsigned char* p) const {
        return big_ ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                    : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
    }

private:
    // Builds the number byte by byte, taking bytes from the end for big-endian files: the bytes 01
    // 02 give 0x0102 when big-endian and 0x0201 when little-endian. size must not exceed 8, the
    // buffer's size.
    bool Uint(std::uint64_t offset, std::size_t size, std::uint64_t& v) const {
        unsigned char b[8];
        if (!read_(offset, size, b)) return false;
        v = 0;
        for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t(b[big_ ? size - 1 - i : i]) << (8 * i);
        return true;
    }

    ReadAt read_;
    bool big_;
};

// Rounds up to a multiple of align, e.g. AlignUp(21, 4) = 24. align must not be 0; the callers
// here pass only 4 or 8.
std::uint64_t AlignUp(std::uint64_t v, std::uint64_t align) { return (v + align - 1) / align * align; }

// The record in a note's descriptor: four 32-bit numbers, then pairs of NUL-terminated texts
// (name, value) up to the end or an empty name.
std::optional<VersionRecord> DecodeRecord(std::string_view desc, const ElfReader& elf) {
    // The four 32-bit numbers need 16 bytes, so a shorter descriptor yields no record.
    if (desc.size() < 16) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(desc.data());
    VersionRecord r;
    r.major = elf.Value32(p);
    r.minor = elf.Value32(p + 4);
    r.release = elf.Value32(p + 8);
    r.build = elf.Value32(p + 12);
    std::string_view rest = desc.substr(16);
    // Takes the text up to the next NUL and moves past it; returns false when no NUL remains, so
    // an unterminated last text is dropped.
    auto nextText = [&rest](std::string& out) {
        const std::size_t nul = rest.find('\0');
        if (nul == std::string_view::npos) return false;
        out.assign(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
        return true;
    };
    // Pairs are collected until a text lacks its NUL or a name is empty, and a name whose value
    // has no NUL is not added. Entries keep their order and duplicates are kept; Entry returns the
    // first of them.
    std::string name, value;
    while (nextText(name) && !name.empty() && nextText(value)) r.entries.emplace_back(name, value);
    return r;
}

// Each note is a 12-byte header (name size, descriptor size, type) followed by the name and the
// descriptor, each padded to align. For the owner with its NUL (9 bytes) at pos 0 and align 4,
// nameAt = 12 and descAt = AlignUp(21, 4) = 24.
std::optional<VersionRecord> FindInNotes(std::string_view notes, std::uint64_t align, const ElfReader& elf) {
    std::uint64_t pos = 0;
    while (pos + 12 <= notes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(notes.data() + pos);
        const std::uint64_t nameSize = elf.Value32(p);
        const std::uint64_t descSize = elf.Value32(p + 4);
        const std::uint32_t type = elf.Value32(p + 8);
        const std::uint64_t nameAt = pos + 12;
        const std::uint64_t descAt = AlignUp(nameAt + nameSize, align);
        const std::uint64_t end = AlignUp(descAt + descSize, align);
        // A note that runs past the section ends the search of the whole section, because later
        // headers cannot be located.
        if (descAt + descSize > notes.size()) return std::nullopt;
        const std::string_view name = notes.substr(nameAt, nameSize);
        // The name must be exactly the owner followed by one NUL; a longer or unterminated name
        // with the same start does not match.
        if (type == kVersionNoteType && name.size() == kVersionNoteOwner.size() + 1 &&
            name.substr(0, kVersionNoteOwner.size()) == kVersionNoteOwner && name.back() == '\0')
            return DecodeRecord(notes.substr(descAt, descSize), elf);
        pos = end;
    }
    return std::nullopt;
}

// Byte 4 of the identification gives the class (1 = 32-bit, 2 = 64-bit) and byte 5 the data
// encoding (1 = little-endian, 2 = big-endian). Any other value, or missing ELF magic, gives no
// record.
std::optional<VersionRecord> ReadRecord(const ReadAt& read) {
    unsigned char ident[16];
    if (!read(0, sizeof ident, ident) || std::memcmp(ident,
                                                     "\x7f"
                                                     "ELF",
                                                     4) != 0)
        return std::nullopt;
    const bool is64 = ident[4] == 2;
    if (ident[4] != 1 && !is64) return std::nullopt;
    if (ident[5] != 1 && ident[5] != 2) return std::nullopt;
    const ElfReader elf(read, ident[5] == 2);

    // The section header table's offset, entry size and entry count are read from the ELF header,
    // at the positions the ELF standard gives for each class.
    std::uint64_t shoff = 0, shentsize = 0, shnum = 0;
    if (is64) {
        if (!elf.U64(0x28, shoff) || !elf.U16(0x3A, shentsize) || !elf.U16(0x3C, shnum)) return std::nullopt;
    } else {
        if (!elf.U32(0x20, shoff) || !elf.U16(0x2E, shentsize) || !elf.U16(0x30, shnum)) return std::nullopt;
    }
    // A section header is 64 bytes in 64-bit files and 40 in 32-bit ones, so a smaller entry size
    // would make the field reads below overlap the next entry. An offset of 0 means there is no
    // table.
    if (shoff == 0 || shentsize < (is64 ? 64u : 40u)) return std::nullopt;

    for (std::uint64_t i = 0; i < shnum; ++i) {
        const std::uint64_t sh = shoff + i * shentsize;
        std::uint64_t type = 0, offset = 0, size = 0, align = 0;
        const bool ok = is64 ? elf.U32(sh + 4, type) && elf.U64(sh + 24, offset) && elf.U64(sh + 32, size) &&
                                   elf.U64(sh + 48, align)
                             : elf.U32(sh + 4, type) && elf.U32(sh + 16, offset) && elf.U32(sh + 20, size) &&
                                   elf.U32(sh + 32, align);
        // An unreadable header aborts the scan, whereas an unreadable note section below is only
        // skipped.
        if (!ok) return std::nullopt;
        if (type != kShtNote || size == 0 || size > kMaxNoteSection) continue;
        std::string notes;
        if (!elf.Bytes(offset, static_cast<std::size_t>(size), notes)) continue;
        // Entries are padded to 8 only when the section's alignment is 8; every other alignment is
        // treated as 4. The first matching note in section order wins.
        if (auto record = FindInNotes(notes, align == 8 ? 8 : 4, elf)) return record;
    }
    return std::nullopt;
}

// [[noreturn]] lets ProgramVersionNumber call these as bare statements after a failed check.
[[noreturn]] void VersionError(const std::string& file) {
    throw Exception(Format("Error while retrieving fileversion from %s", file));
}

[[noreturn]] void LimitError(const std::string& file, int position, std::uint32_t value) {
    throw Exception(
        Format("Error while retrieving fileversion from %s. Version[%d]=%d out of limit!", file, position, value));
}

}  // namespace

// Linear search with CompareTextIgnoreCase; the first entry with a matching name wins.
std::string VersionRecord::Entry(std::string_view name) const {
    for (const auto& [n, v] : entries)
        if (CompareTextIgnoreCase(n, name) == 0) return v;
    return {};
}

std::optional<VersionRecord> ParseVersionRecord(std::string_view elfImage) {
    return ReadRecord([elfImage](std::uint64_t offset, std::size_t size, void* out) {
        // The check is written as size > size() - offset so that offset + size cannot wrap around.
        // An offset equal to the image size passes only with a zero size.
        if (offset > elfImage.size() || size > elfImage.size() - offset) return false;
        std::memcpy(out, elfImage.data() + offset, size);
        return true;
    });
}

std::optional<VersionRecord> ReadVersionRecord(const std::string& file) {
    // O_CLOEXEC keeps the descriptor out of child processes that are started while it is open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<VersionRecord> record;
    // Only regular files are parsed; a directory, a device or a failed fstat yields no record. The
    // descriptor is closed in each of these cases.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto fileSize = static_cast<std::uint64_t>(st.st_size);
        record = ReadRecord([fd, fileSize](std::uint64_t offset, std::size_t size, void* out) {
            if (offset > fileSize || size > fileSize - offset) return false;
            auto* p = static_cast<char*>(out);
            while (size > 0) {
                // pread may return fewer bytes than asked, so the loop continues from where it
                // stopped. An interrupted call is repeated, and end of file or an error fails the
                // read.
                const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                p += n;
                offset += static_cast<std::uint64_t>(n);
                size -= static_cast<std::size_t>(n);
            }
            return true;
        });
    }
    ::close(fd);
    return record;
}

int ProgramVersionNumber(const std::string& file, bool lenient) {
    const auto r = ReadVersionRecord(file);
    if (!r) VersionError(file);
    // Major, minor and release must each be below 100 so that each takes two decimal digits; the
    // position 1..3 in the message tells which one failed.
    const std::uint32_t parts[3] = {r->major, r->minor, r->release};
    for (int i = 0; i < 3; ++i)
        if (parts[i] >= 100) LimitError(file, i + 1, parts[i]);
    std::uint32_t build = r->build;
    // With lenient, a build of 1234 becomes 234; otherwise the build raises the limit error as
    // position 4.
    if (build >= 1000) {
        if (!lenient) LimitError(file, 4, build);
        build %= 1000;
    }
    // Version 1.1.0 build 17 gives ((1*100+1)*100+0)*1000+17 = 10100017. The largest allowed
    // value, 99.99.99 build 999, is 999999999 and fits in int.
    return static_cast<int>(((r->major * 100 + r->minor) * 100 + r->release) * 1000 + build);
}

std::string ProgramVersionText(const std::string& file) {
    const auto r = ReadVersionRecord(file);
    if (!r) return {};
    // A build of 0 selects the short form: the three numbers, followed by the Datum text in
    // parentheses when that entry is present.
    if (r->build == 0) {
        std::string text = Format("v%d.%d.%d", r->major, r->minor, r->release);
        const std::string date = r->Entry("Datum");
        if (!date.empty()) text += " (" + date + ")";
        return text;
    }
    // A non-empty ProductVersion replaces the three numbers after the "v"; the build number is
    // appended in both cases.
    const std::string product = r->Entry("ProductVersion");
    std::string text = product.empty() ? Format("v%d.%d.%d (Build %d", r->major, r->minor, r->release, r->build)
                                       : Format("v%s (Build %d", product, r->build);
    // "Comments" holds the build time as "d.m.yyyy h:n".
    const std::string comments = r->Entry("Comments");
    TDateTime stamp = 0;
    // The shape checks (exactly two dots, a space, a colon) run before parsing, so other texts in
    // Comments are left out rather than misread. A failed parse also leaves the time out.
    if (std::count(comments.begin(), comments.end(), '.') == 2 && comments.find(' ') != std::string::npos &&
        comments.find(':') != std::string::npos && TryStrToDateTime(comments, stamp))
        text += ", " + FormatDateTime("ddddd t", stamp);
    return text + ")";
}

// A missing record and an absent entry both give an empty text, so callers cannot tell them apart.
std::string VersionResourceText(const std::string& file, const std::string& entry) {
    const auto r = ReadVersionRecord(file);
    return r ? r->Entry(entry) : std::string();
}

}  // namespace vk
