#include "converter/zip_extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <climits>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/codepage.h"
#include "common/file_utils.h"
#include "common/format.h"
#include "converter/converter_texts.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The entry's path as folders below the extraction folder, or nothing when it is not a plain
// file that stays inside: absolute paths, "..", and folder entries are refused. Backslashes
// count as separators, as archives made on Windows may use them.
std::optional<std::vector<std::string>> SafeRelativePath(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.back() == '/') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

bool IsLinkOrFolder(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    const auto type = (attributes >> 16) & S_IFMT;
    return type == S_IFLNK || type == S_IFDIR;
}

// A member name for a message: a very long one (a path of thousands of folders) keeps its start
// and its end.
std::string ShownName(std::string_view name) {
    constexpr std::size_t kShownPart = 100;
    const std::size_t length = Utf8Length(name);
    if (length <= 2 * kShownPart + 20) return std::string(name);
    return Utf8Mid(name, 0, kShownPart) + "…" + Utf8Mid(name, length - kShownPart, kShownPart);
}

bool MatchesAny(const std::string& fileName, const std::vector<std::string>& masks) {
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchesFileMask(fileName, m); });
}

struct Entry {
    zip_uint64_t index;
    std::vector<std::string> parts;
};

class Extractor {
public:
    Extractor(const std::string& archive, const std::string& folder, std::int64_t maxBytes)
        : archive_(archive), folder_(folder), limit_(maxBytes) {}

    int Run(const std::vector<std::string>& masks) {
        Open();
        const auto entries = Select(masks);
        CheckDeclaredSize(entries);
        for (const Entry& entry : entries) Write(entry);
        return static_cast<int>(entries.size());
    }

private:
    void Open() {
        std::error_code ec;
        const auto size = fs::file_size(archive_, ec);
        int error = 0;
        zip_t* z = ec ? nullptr : zip_open(archive_.c_str(), ZIP_RDONLY, &error);
        if (!z) throw EArchiveError(Format(fc_texts::kArchiveOpenFailed, archive_));
        zip_.reset(z);
        if (limit_ < 0) {
            limit_ = std::max(kArchiveExpansionFloor, static_cast<std::int64_t>(size) * kArchiveExpansionFactor);
        }
    }

    std::vector<Entry> Select(const std::vector<std::string>& masks) {
        std::vector<Entry> entries;
        const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            const char* name = zip_get_name(zip_.get(), index, 0);
            if (!name || IsLinkOrFolder(zip_.get(), index)) continue;
            auto parts = SafeRelativePath(name);
            if (!parts || !MatchesAny(parts->back(), masks)) continue;
            entries.push_back({index, std::move(*parts)});
            // Refused before anything is written: a source left out would lose its records unseen.
            if (!FitsTheFolder(entries.back())) EntryFailed(entries.back());
        }
        return entries;
    }

    // Whether the member's path can be made below the extraction folder: not too deep, no name
    // longer than the file system allows, the whole path within the system's limit.
    bool FitsTheFolder(const Entry& entry) const {
        if (entry.parts.size() > kArchiveMaxDepth) return false;
        std::size_t length = folder_.native().size();
        for (const std::string& part : entry.parts) {
            if (part.size() > NAME_MAX) return false;
            length += 1 + part.size();
        }
        return length < PATH_MAX;
    }

    // The sizes in the directory may lie; Write counts the bytes that really arrive as well.
    void CheckDeclaredSize(const std::vector<Entry>& entries) {
        std::int64_t total = 0;
        for (const Entry& entry : entries) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip_.get(), entry.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
            total += static_cast<std::int64_t>(std::min<zip_uint64_t>(st.size, zip_uint64_t{1} << 62));
            if (total > limit_) TooLarge();
        }
        AnnounceWork(total);
    }

    [[noreturn]] void TooLarge() const {
        throw EArchiveError(Format(fc_texts::kArchiveTooLarge, archive_, kArchiveExpansionFactor));
    }

    [[noreturn]] void EntryFailed(const Entry& entry) const {
        const char* name = zip_get_name(zip_.get(), entry.index, 0);
        throw EArchiveError(Format(fc_texts::kArchiveEntryFailed, ShownName(name ? name : ""), archive_));
    }

    // Creates the entry's folders below the extraction folder; false when one of them is taken
    // by a file of the same name.
    bool MakeFolders(const Entry& entry, fs::path& target) const {
        target = folder_;
        for (std::size_t i = 0; i + 1 < entry.parts.size(); ++i) {
            target /= entry.parts[i];
            std::error_code ec;
            if (!fs::is_directory(fs::symlink_status(target, ec)) && !fs::create_directory(target, ec)) {
                return false;
            }
        }
        target /= entry.parts.back();
        return true;
    }

    // Writes the member's file; a member that cannot be written (a folder of its name, a file where
    // one of its folders belongs) fails the whole archive.
    void Write(const Entry& entry) {
        fs::path target;
        if (!MakeFolders(entry, target)) EntryFailed(entry);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip_.get(), entry.index, 0));
        if (!in) EntryFailed(entry);
        // O_NOFOLLOW: an existing link of that name is never followed out of the folder.
        Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0) EntryFailed(entry);
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
            if (n < 0) EntryFailed(entry);
            if (n == 0) break;
            ReportWork(n);
            written_ += n;
            if (written_ > limit_) TooLarge();
            if (!WriteAllToDescriptor(out.get(), buffer, static_cast<std::size_t>(n))) EntryFailed(entry);
        }
        if (!out.Close()) EntryFailed(entry);
    }

    std::string archive_;
    fs::path folder_;
    std::unique_ptr<zip_t, ZipCloser> zip_;
    std::int64_t limit_;
    std::int64_t written_ = 0;
};

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
    // Iterative wildcard match with one backtrack point: linear in practice, never recursive.
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

int ExtractArchive(const std::string& archive, const std::string& folder, const std::vector<std::string>& masks,
                   std::int64_t maxBytes) {
    return Extractor(archive, folder, maxBytes).Run(masks);
}

}  // namespace vk
