/*
 * Keeps the program's settings as a tree of keys holding named string, integer or binary values,
 * stored in one line-based UTF-8 text file. Reads go through Current, which caches the parsed tree
 * and parses again only when the file's device, inode, size or times differ from the cached ones.
 * Every write goes through Modify: it takes an exclusive flock on a lock file beside the settings,
 * re-reads the file, applies a change function and, only when that returns true, writes the whole
 * serialized tree through TAtomicFile and caches it. Escape, Unescape, ToHex and FromHex keep each
 * tab-separated field free of tabs and line breaks, so ParseRegistry can read back what
 * SerializeRegistry writes.
 */
#include "common/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/atomic_file.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "common/utf8.h"

namespace vk {
namespace {

constexpr std::string_view kFileName = "registry.txt";
// Writers lock this separate file, which stays in place while the settings file itself is replaced
// by ReplaceFile.
constexpr std::string_view kLockName = "registry.lock";
constexpr std::string_view kDamagedName = "registry.bad";
// Written first by SerializeRegistry; ParseRegistry skips it like any line that starts with '#'.
constexpr std::string_view kHeader = "# Velorand-Konverter settings, format 1\n";
// A settings file is small; anything beyond this is not ours and is not read into memory.
constexpr std::size_t kMaxFileSize = 64u << 20;
// Message raised by MakeKey; %d is filled with kMaxRegistryKeyDepth.
constexpr const char* kKeyTooDeep = "Ein Einstellungsschlüssel darf höchstens %d Ebenen tief sein.";

// --- escaping of names and texts in the file ------------------------------------------------

void AppendHexByte(std::string& out, unsigned char b) {
    // High nibble first, upper case: 0x0A gives "0A".
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
}

// Accepts both letter cases, although only upper case is written; -1 tells the caller the field is
// malformed.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Backslash, control characters and bytes that are not well-formed UTF-8 are escaped, so that
// a field never holds a tab or line break and the file stays valid UTF-8.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Bytes from 0x80 are read as a UTF-8 sequence: a well-formed one is copied as it stands,
        // a malformed one becomes \x and two hex digits.
        if (b >= 0x80) {
            char32_t cp;
            const std::size_t n = utf8::Decode(s, i, cp);
            if (cp == utf8::kInvalid) {
                out += "\\x";
                AppendHexByte(out, b);
            } else {
                out.append(s.substr(i, n));
            }
            i += n;
            continue;
        }
        switch (b) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // Other control characters and DEL become \xHH, for example 0x1B gives "\x1B".
            if (b < 0x20 || b == 0x7F) {
                out += "\\x";
                AppendHexByte(out, b);
            } else {
                out.push_back(static_cast<char>(b));
            }
        }
        ++i;
    }
    return out;
}

// Reverses Escape into a cleared `out`; false on a trailing backslash, an unknown escape letter or
// \x without two hex digits, which ParseLine counts as a bad line.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case '\\':
            out.push_back('\\');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 'x': {
            // i is on the 'x'; its two digits are at i+1 and i+2, so i+2 must lie inside the text.
            if (i + 2 >= s.size()) return false;
            const int hi = HexDigit(s[i + 1]);
            const int lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Binary values are stored as two hex digits per byte: bytes 0x01 0xFF give "01FF".
std::string ToHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendHexByte(out, static_cast<unsigned char>(c));
    return out;
}

bool FromHex(std::string_view hex, std::string& out) {
    // An odd length or a non-hex character fails; an empty field gives empty data.
    if (hex.size() % 2 != 0) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Splits at every tab and keeps empty fields, so n tabs give n+1 fields: "sz", tab, tab, "x" gives
// "sz", "" and "x". A line without tabs is one field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// --- the text form --------------------------------------------------------------------------

// The depth of the recursion is bounded by kMaxRegistryKeyDepth (ParseLine, MakeKey).
void SerializeKey(const RegistryKey& key, std::vector<std::string>& path, std::string& out) {
    // A key line repeats the whole path; writing one for every key on the way down would make
    // the text grow with the square of the depth. A key with subkeys is made by their lines.
    if (!key.values.empty() || (!path.empty() && key.subkeys.empty())) {
        // For the root the path is empty and the line is just "key", which ParseLine reads back as
        // a return to the root.
        out += "key";
        for (const auto& part : path) {
            out += '\t';
            out += Escape(part);
        }
        out += '\n';
    }
    // Value lines follow their key's line and belong to it while ParseRegistry reads.
    for (const auto& [name, value] : key.values) {
        switch (value.type) {
        case RegValueType::String:
            out += "sz\t" + Escape(name) + '\t' + Escape(value.data);
            break;
        case RegValueType::Integer:
            out += "dword\t" + Escape(name) + '\t' + std::to_string(value.number);
            break;
        case RegValueType::Binary:
            out += "binary\t" + Escape(name) + '\t' + ToHex(value.data);
            break;
        }
        out += '\n';
    }
    // The path vector is shared down the recursion; push and pop keep it equal to the full name
    // path of the key being written.
    for (const auto& [name, sub] : key.subkeys) {
        path.push_back(name);
        SerializeKey(sub, path, out);
        path.pop_back();
    }
}

// TooDeep is kept apart from Bad because ParseRegistry discards the whole file on it, but only
// counts a Bad line.
enum class LineResult { Read, Bad, TooDeep };

// One line of the file applied to the tree.
LineResult ParseLine(std::string_view line, RegistryKey& root, RegistryKey*& current) {
    // Counted before the fields are split, so that a line of a million tabs costs no memory.
    const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    // The field before the first tab, or the whole line when it has none.
    const std::string_view kind = line.substr(0, line.find('\t'));
    // A key line has one tab per path part, so more tabs than kMaxRegistryKeyDepth means a deeper
    // path than MakeKey allows.
    if (kind == "key" && tabs > kMaxRegistryKeyDepth) return LineResult::TooDeep;
    // A value line needs exactly three fields: kind, name and data.
    if (kind != "key" && tabs != 2) return LineResult::Bad;
    const auto fields = SplitFields(line);
    if (kind == "key") {
        // A bare "key" line yields no parts and makes the root current again.
        std::vector<std::string> parts(fields.size() - 1);
        for (std::size_t i = 1; i < fields.size(); ++i) {
            std::string& part = parts[i - 1];
            // Parts must be non-empty and free of backslashes, because SplitKey separates at
            // backslashes and drops empty parts; such a key could not be addressed.
            if (!Unescape(fields[i], part) || part.empty() || part.find('\\') != std::string::npos)
                return LineResult::Bad;
        }
        RegistryKey* key = &root;
        // operator[] creates every missing key on the way, so one line restores the whole path.
        for (const auto& part : parts) key = &key->subkeys[part];
        // Stays current until the next accepted key line; a rejected key line leaves the previous
        // key current for the values after it.
        current = key;
        return LineResult::Read;
    }
    std::string name;
    if (!Unescape(fields[1], name)) return LineResult::Bad;
    RegistryValue value;
    if (kind == "sz") {
        value.type = RegValueType::String;
        if (!Unescape(fields[2], value.data)) return LineResult::Bad;
    } else if (kind == "dword") {
        value.type = RegValueType::Integer;
        const auto d = fields[2];
        // from_chars must consume the whole field; an empty field, trailing characters or an
        // out-of-range number makes the line bad.
        const auto res = std::from_chars(d.data(), d.data() + d.size(), value.number);
        if (d.empty() || res.ec != std::errc() || res.ptr != d.data() + d.size()) return LineResult::Bad;
    } else if (kind == "binary") {
        value.type = RegValueType::Binary;
        if (!FromHex(fields[2], value.data)) return LineResult::Bad;
    } else {
        return LineResult::Bad;
    }
    // A later line with the same name replaces the earlier value.
    current->values[name] = std::move(value);
    return LineResult::Read;
}

// One walk serves the const tree of reads and the mutable tree inside Modify; it never creates
// keys, and an empty path yields the root.
template <class Key>  // RegistryKey or const RegistryKey
Key* FindKey(Key& root, std::string_view path) {
    Key* key = &root;
    for (const auto& part : TRegistry::SplitKey(path)) {
        const auto it = key->subkeys.find(part);
        if (it == key->subkeys.end()) return nullptr;
        key = &it->second;
    }
    return key;
}

RegistryKey& MakeKey(RegistryKey& root, std::string_view path) {
    const auto parts = TRegistry::SplitKey(path);
    // Checked before any key is created, so a too-deep path throws with the tree unchanged; this
    // bound is what limits SerializeKey's recursion.
    if (parts.size() > kMaxRegistryKeyDepth)
        throw ERegistryError(Format(kKeyTooDeep, static_cast<int>(kMaxRegistryKeyDepth)));
    RegistryKey* key = &root;
    for (const auto& part : parts) key = &key->subkeys[part];
    return *key;
}

// --- the file -------------------------------------------------------------------------------

struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    // Any difference in device, inode, size, mtime or ctime makes Current parse again; two missing
    // files compare equal, since both keep the defaults.
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileIdentity IdentityOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Owns one descriptor and closes it on destruction, so each Fail path still closes it.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string SystemError(int err) { return std::strerror(err); }

// Message: what, the quoted path, then the system's text for err.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int err) {
    throw ERegistryError(what + " \"" + file.string() + "\": " + SystemError(err));
}

struct LoadedFile {
    FileIdentity identity;
    RegistryKey tree;
    // Set when the file exists but was not fully understood; Modify then keeps a copy before
    // writing over it.
    bool damaged = false;
};

// Reads and parses the file; a missing file is an empty registry. A file that exists but cannot
// be read raises, so that no change is ever written over settings that could not be seen.
LoadedFile LoadFile(const std::filesystem::path& file) {
    LoadedFile result;
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a missing file counts as an empty registry; any other open error throws.
        if (errno == ENOENT) return result;
        Fail("Can't read settings file", file, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail("Can't read settings file", file, errno);
    result.identity = IdentityOf(st);
    // A non-regular or oversized file is not read: damaged with an empty tree, so a write replaces
    // it after keeping a copy.
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxFileSize) {
        result.damaged = true;
        return result;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // read may return fewer bytes or fail with EINTR; the loop continues until the size from fstat
    // is reached or the file ends early.
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Can't read settings file", file, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Trims the buffer if the file shrank while it was read.
    text.resize(got);
    std::size_t bad = 0;
    result.tree = ParseRegistry(text, &bad);
    // Damaged, yet the tree still holds every line that parsed.
    result.damaged = bad > 0;
    return result;
}

// Replaces `file` by a new file holding `text`; returns the new file's identity.
FileIdentity ReplaceFile(const std::filesystem::path& file, const std::string& text) {
    try {
        TAtomicFile replacement(file.string());
        replacement.Write(text);
        struct stat st {};
        // The identity is taken from the new file's handle before Commit.
        if (::fstat(replacement.Handle(), &st) != 0) Fail("Can't write settings file", file, errno);
        replacement.Commit();
        return IdentityOf(st);
    } catch (const EAtomicFileError& e) {
        // Its text names the file and the system's reason.
        throw ERegistryError(std::string("Can't write settings file: ") + e.what());
    }
}

// Keeps the damaged file beside the new one for inspection (the previous copy is replaced).
void KeepDamagedCopy(const std::filesystem::path& file) {
    const auto copy = file.parent_path() / kDamagedName;
    ::unlink(copy.c_str());
    // A hard link is tried first, with a copy when it fails; copy errors are ignored, so the write
    // still goes ahead.
    if (::link(file.c_str(), copy.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::copy_file(file, copy, ec);
    }
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable reads as empty, the same as an empty one.
    return v ? v : "";
}

}  // namespace

int CompareTextIgnoreCase(std::string_view a, std::string_view b) {
    // Compares the UpperCase forms and reduces the result to -1, 0 or 1: "Foo" and "FOO" give 0.
    const int c = UpperCase(a).compare(UpperCase(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string SerializeRegistry(const RegistryKey& root) {
    std::string out(kHeader);
    std::vector<std::string> path;
    SerializeKey(root, path, out);
    return out;
}

RegistryKey ParseRegistry(std::string_view text, std::size_t* badLines) {
    RegistryKey root;
    RegistryKey* current = &root;
    std::size_t bad = 0;
    while (!text.empty()) {
        // The last line may lack its line break; it is still read.
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const LineResult result = ParseLine(line, root, current);
        if (result == LineResult::TooDeep) {
            // Not a file of ours: none of it is trusted.
            if (badLines) *badLines = bad + 1;
            // An empty tree with at least one bad line reported, so LoadFile marks the file
            // damaged.
            return RegistryKey{};
        }
        if (result == LineResult::Bad) ++bad;
    }
    if (badLines) *badLines = bad;
    return root;
}

// Identity and tree live in one shared object, so Current replaces both at once while callers keep
// their own tree pointer.
struct TRegistry::Snapshot {
    FileIdentity identity;
    std::shared_ptr<const RegistryKey> tree;
};

std::filesystem::path TRegistry::ConfigFolder() {
    // The override directory is taken as it stands; XDG_CONFIG_HOME only when absolute; without
    // HOME the result is a relative path.
    if (auto dir = EnvOrEmpty("VELORAND_CONFIG_DIR"); !dir.empty()) return dir;
    if (auto xdg = EnvOrEmpty("XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == '/')
        return std::filesystem::path(xdg) / "velorand-konverter";
    return std::filesystem::path(EnvOrEmpty("HOME")) / ".config" / "velorand-konverter";
}

TRegistry::TRegistry() : TRegistry(ConfigFolder() / kFileName) {}

TRegistry::TRegistry(std::filesystem::path file) : file_(std::move(file)) {}

std::vector<std::string> TRegistry::SplitKey(std::string_view key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find('\\', start);
        if (end == std::string_view::npos) end = key.size();
        if (end > start) parts.emplace_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The tree as the file holds it now; re-read only when the file was replaced since the last look.
std::shared_ptr<const RegistryKey> TRegistry::Current() const {
    FileIdentity now;
    struct stat st {};
    // When stat fails, `now` stays the default, a missing file.
    if (::stat(file_.c_str(), &st) == 0) now = IdentityOf(st);
    // cache_ is changed by this const method; with an unchanged identity no file is opened.
    if (cache_ && cache_->identity == now) return cache_->tree;
    LoadedFile loaded;
    try {
        loaded = LoadFile(file_);
    } catch (const ERegistryError&) {
        // Unreadable: reads see an empty registry (writes refuse, see LoadFile).
        loaded = LoadedFile{};
        // Caching the stat identity keeps an unreadable file from being opened again on each read
        // until it changes.
        loaded.identity = now;
    }
    cache_ =
        std::make_shared<Snapshot>(Snapshot{loaded.identity, std::make_shared<RegistryKey>(std::move(loaded.tree))});
    return cache_->tree;
}

template <class Change>
void TRegistry::Modify(Change&& change) {
    const auto folder = file_.parent_path();
    std::error_code ec;
    // The folder is created with mode 0700 only when it is missing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) Fail("Can't create settings folder", folder, ec.value());
        ::chmod(folder.c_str(), 0700);
    }
    const auto lockName = folder / kLockName;
    Fd lock(::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) Fail("Can't lock settings file", lockName, errno);
    // Retried on EINTR; the lock is released when `lock` closes, on return or on throw.
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) Fail("Can't lock settings file", lockName, errno);
    }
    // Read under the lock rather than taken from the cache, so changes by other processes are
    // kept; an unreadable file throws here before anything is written.
    LoadedFile loaded = LoadFile(file_);
    // A change that returns false writes nothing and leaves the cache as it was.
    if (!change(loaded.tree)) return;
    if (loaded.damaged) KeepDamagedCopy(file_);
    const FileIdentity written = ReplaceFile(file_, SerializeRegistry(loaded.tree));
    // Caches the tree just written, so a later Current can skip parsing while the file's identity
    // still matches.
    cache_ = std::make_shared<Snapshot>(Snapshot{written, std::make_shared<RegistryKey>(std::move(loaded.tree))});
}

bool TRegistry::KeyExists(std::string_view key) const { return FindKey(*Current(), key) != nullptr; }

bool TRegistry::ValueExists(std::string_view key, std::string_view name) const {
    return ReadValue(key, name).has_value();
}

std::optional<RegistryValue> TRegistry::ReadValue(std::string_view key, std::string_view name) const {
    // Holding the tree pointer keeps the found key alive even if another call replaces cache_.
    const auto tree = Current();
    const RegistryKey* k = FindKey(*tree, key);
    if (!k) return std::nullopt;
    const auto it = k->values.find(name);
    if (it == k->values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> TRegistry::ReadString(std::string_view key, std::string_view name) const {
    auto v = ReadValue(key, name);
    // A missing value and a value of another type both give nullopt.
    if (!v || v->type != RegValueType::String) return std::nullopt;
    return std::move(v->data);
}

std::vector<std::string> TRegistry::GetValueNames(std::string_view key) const {
    std::vector<std::string> names;
    const auto tree = Current();
    if (const RegistryKey* k = FindKey(*tree, key))
        for (const auto& [name, value] : k->values) names.push_back(name);
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames(std::string_view key) const {
    std::vector<std::string> names;
    const auto tree = Current();
    if (const RegistryKey* k = FindKey(*tree, key))
        for (const auto& [name, sub] : k->subkeys) names.push_back(name);
    return names;
}

RegistryKey TRegistry::ReadTree(std::string_view key) const {
    const auto tree = Current();
    const RegistryKey* k = FindKey(*tree, key);
    // A missing key reads as an empty one.
    return k ? *k : RegistryKey{};
}

void TRegistry::CreateKey(std::string_view key) {
    Modify([&](RegistryKey& root) {
        // An existing key makes this a no-op without a write; a too-deep path throws from MakeKey
        // under the lock.
        if (FindKey(root, key)) return false;
        MakeKey(root, key);
        return true;
    });
}

namespace {
template <class Fill>
auto SetValueChange(std::string_view key, std::string_view name, Fill fill) {
    // Captures by value, so the change can be passed to Modify and run after this function
    // returns.
    return [=](RegistryKey& root) {
        RegistryValue value;
        fill(value);
        // Creates the key path if it is missing, subject to the depth limit.
        auto& values = MakeKey(root, key).values;
        const auto it = values.find(name);
        if (it != values.end()) {
            // Same name in other letter case: the stored spelling stays, like the registry does.
            it->second = std::move(value);
        } else {
            // A new name is stored with the spelling given.
            values.emplace(std::string(name), std::move(value));
        }
        return true;
    };
}
}  // namespace

void TRegistry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    Modify(SetValueChange(key, name, [value](RegistryValue& v) {
        v.type = RegValueType::String;
        v.data = value;
    }));
}

void TRegistry::WriteInteger(std::string_view key, std::string_view name, std::uint32_t value) {
    Modify(SetValueChange(key, name, [value](RegistryValue& v) {
        v.type = RegValueType::Integer;
        v.number = value;
    }));
}

void TRegistry::WriteBinary(std::string_view key, std::string_view name, std::string_view bytes) {
    Modify(SetValueChange(key, name, [bytes](RegistryValue& v) {
        v.type = RegValueType::Binary;
        v.data = bytes;
    }));
}

bool TRegistry::DeleteValue(std::string_view key, std::string_view name) {
    bool deleted = false;
    Modify([&](RegistryKey& root) {
        RegistryKey* k = FindKey(root, key);
        // Missing key or missing name: false, and Modify writes nothing.
        deleted = k && k->values.erase(std::string(name)) > 0;
        return deleted;
    });
    return deleted;
}

bool TRegistry::DeleteKey(std::string_view key) {
    bool deleted = false;
    Modify([&](RegistryKey& root) {
        auto parts = SplitKey(key);
        // An empty path clears the whole tree and reports whether anything was there.
        if (parts.empty()) {
            deleted = !root.values.empty() || !root.subkeys.empty();
            root = RegistryKey{};
            return deleted;
        }
        const std::string last = parts.back();
        parts.pop_back();
        RegistryKey* parent = &root;
        for (const auto& part : parts) {
            const auto it = parent->subkeys.find(part);
            // A missing parent means nothing to delete and no write.
            if (it == parent->subkeys.end()) return false;
            parent = &it->second;
        }
        deleted = parent->subkeys.erase(last) > 0;
        return deleted;
    });
    return deleted;
}

void TRegistry::DeleteValues(std::string_view key) {
    Modify([&](RegistryKey& root) {
        RegistryKey* k = FindKey(root, key);
        // Nothing to clear means no write; subkeys stay in every case.
        if (!k || k->values.empty()) return false;
        k->values.clear();
        return true;
    });
}

}  // namespace vk
