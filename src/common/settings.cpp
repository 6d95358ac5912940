/*
 * Keeps the program's settings as text values in memory, keyed by section and ID, and lets each
 * value's persistence state decide which write wins. TCustomSettings holds the values and converts
 * booleans, integers and floats to and from text; TPersistentSettings adds a backing store,
 * loading a value before a read when not preloaded and storing it after a write that changed
 * something. TRegistrySettings is that backing store for the registry: strings go there only for
 * psCurrentUser, binary values go straight to it, and once it proves unusable later changes stay
 * in memory.
 */
#include "common/settings.h"

#include <cstring>
#include <limits>

#include "common/format.h"
#include "common/regional.h"

namespace vk {

// Priorities, not enum order, rank the states: psMachine (3) outranks psCurrentUser (2). Any other
// value, including the 0 that GetState reports for a missing entry, throws.
int StatePriority(std::uint8_t state) {
    switch (state) {
    case psProgram:
        return 100;
    case psCurrentUser:
        return 20;
    case psMachine:
        return 50;
    case psTemporary:
        return 10;
    default:
        throw Exception("Unknown PersistentState!");
    }
}

// --- TSettingsValues --------------------------------------------------------------------------

std::string TSettingsValues::MakeKey(std::string_view section, std::string_view id) {
    // The empty section gives the bare ID; otherwise a tab joins the two, so section "Paths" and
    // ID "Last" give "Paths\tLast".
    if (section.empty()) return std::string(id);
    std::string key(section);
    key += '\t';
    key += id;
    return key;
}

TSettingValue* TSettingsValues::Find(std::string_view section, std::string_view id) {
    // The key is built afresh per lookup; the map's comparison ignores letter case, so "paths" and
    // "LAST" find the same entry.
    const auto it = entries_.find(MakeKey(section, id));
    return it == entries_.end() ? nullptr : &it->second.Value;
}

const TSettingValue* TSettingsValues::Find(std::string_view section, std::string_view id) const {
    const auto it = entries_.find(MakeKey(section, id));
    return it == entries_.end() ? nullptr : &it->second.Value;
}

TSettingValue& TSettingsValues::Add(std::string_view section, std::string_view id) {
    // try_emplace leaves an existing entry untouched; a new one starts with the null marker, state
    // 0 and Modified false.
    auto [it, inserted] = entries_.try_emplace(MakeKey(section, id), Entry{std::string(section), std::string(id), {}});
    if (!inserted) throw ESettingsError("Duplicate settings key: " + it->first);
    return it->second.Value;
}

bool TSettingsValues::Delete(std::string_view section, std::string_view id) {
    return entries_.erase(MakeKey(section, id)) > 0;
}

std::vector<const TSettingsValues::Entry*> TSettingsValues::Entries() const {
    // The pointers stay valid only until an entry is added or removed.
    std::vector<const Entry*> list;
    list.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) list.push_back(&entry);
    return list;
}

void TSettingsValues::DeleteSection(std::string_view section) {
    // Walking backwards, erase returns the entry after the removed one and the next --it steps
    // before it, so no entry is skipped. Only the Section field is compared: "Paths\Recent" is not
    // removed with "Paths".
    for (auto it = entries_.end(); it != entries_.begin();) {
        --it;
        if (CompareTextIgnoreCase(it->second.Section, section) == 0) it = entries_.erase(it);
    }
}

// --- TCustomSettings --------------------------------------------------------------------------

void TCustomSettings::GetValue(const std::string& section, const std::string& id, std::string& value,
                               const std::string& defaultValue) {
    const TSettingValue* v = Values.Find(section, id);
    // A stored null marker counts as missing, so an entry created by Add but never written reads
    // as the default.
    if (v && v->Value != kSettingsNullValue) {
        value = v->Value;
        return;
    }
    // Only this marker turns a missing value into an exception; any other default, "" included, is
    // returned as it is.
    if (defaultValue == kSettingsNoDefault)
        throw EIDNotFoundError(Format("Required item missing\r\nsec: %s ID: %s", section, id));
    value = defaultValue;
}

bool TCustomSettings::SetValue(const std::string& section, const std::string& id, std::uint8_t state,
                               const std::string& value) {
    // Evaluated first, so an unknown offered state throws before anything changes, even for a new
    // entry.
    const int priority = StatePriority(state);
    TSettingValue* v = Values.Find(section, id);
    // A new entry accepts any known state and always counts as a change.
    if (!v) {
        v = &Values.Add(section, id);
        v->Value = value;
        v->State = state;
        v->Modified = true;
        return true;
    }
    // Only a strictly lower priority is refused; an equal one may overwrite. Example: a psProgram
    // value (100) offered psCurrentUser (20) is kept, OnRejected gets (section, id, 1, 2) and
    // false is returned.
    if (priority < StatePriority(v->State)) {
        if (Values.OnRejected) Values.OnRejected(section, id, v->State, state);
        return false;
    }
    bool changed = false;
    if (v->Value != value) {
        v->Value = value;
        changed = true;
    }
    if (v->State != state) {
        v->State = state;
        changed = true;
    }
    // Writing the same value and state again returns false and leaves Modified alone.
    if (changed) v->Modified = true;
    return changed;
}

void TCustomSettings::DeleteValue(const std::string& section, const std::string& id) { Values.Delete(section, id); }

void TCustomSettings::DeleteSection(const std::string& section) { Values.DeleteSection(section); }

std::string TCustomSettings::ReadString(const std::string& section, const std::string& id,
                                        const std::string& defaultValue) {
    std::string value;
    GetValue(section, id, value, defaultValue);
    return value;
}

std::string TCustomSettings::ReadString(const std::string& id, const std::string& defaultValue) {
    return ReadString(std::string(), id, defaultValue);
}

bool TCustomSettings::ReadBool(const std::string& section, const std::string& id, bool defaultValue) {
    // The default goes in as "1" or "0", so a missing value returns defaultValue through the first
    // two checks; other text such as "yes" also yields defaultValue.
    const std::string text = ReadString(section, id, defaultValue ? "1" : "0");
    if (text == "1") return true;
    if (text == "0" || text.empty()) return false;
    return defaultValue;  // "Can't convert ... to boolean!"
}

int TCustomSettings::ReadInteger(const std::string& section, const std::string& id, int defaultValue) {
    std::int64_t value = 0;
    // Read into 64 bits, then range-checked: "3000000000" exceeds 2147483647 and gives
    // defaultValue, as does text that does not parse.
    if (!TryStrToInt(ReadString(section, id, IntToStr(defaultValue)), value) ||
        value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

double TCustomSettings::ReadFloat(const std::string& section, const std::string& id, double defaultValue) {
    double value = 0;
    if (!TryStrToFloat(ReadString(section, id, FloatToStr(defaultValue)), value)) return defaultValue;
    return value;
}

bool TCustomSettings::WriteString(const std::string& section, const std::string& id, std::uint8_t state,
                                  const std::string& value) {
    return SetValue(section, id, state, value);
}

bool TCustomSettings::WriteBool(const std::string& section, const std::string& id, std::uint8_t state, bool value) {
    return SetValue(section, id, state, value ? "1" : "0");
}

bool TCustomSettings::WriteInteger(const std::string& section, const std::string& id, std::uint8_t state, int value) {
    return SetValue(section, id, state, IntToStr(value));
}

bool TCustomSettings::WriteFloat(const std::string& section, const std::string& id, std::uint8_t state, double value) {
    return SetValue(section, id, state, FloatToStr(value));
}

// --- TPersistentSettings ----------------------------------------------------------------------

void TPersistentSettings::GetValue(const std::string& section, const std::string& id, std::string& value,
                                   const std::string& defaultValue) {
    // With Preloaded false every read first asks the backing store, which may add or update the
    // entry before it is looked up.
    if (!Preloaded) Load(section, id);
    TCustomSettings::GetValue(section, id, value, defaultValue);
}

bool TPersistentSettings::SetValue(const std::string& section, const std::string& id, std::uint8_t state,
                                   const std::string& value) {
    // Store runs only after a write that the priority rule accepted and that changed value or
    // state, so refused or repeated writes never reach the backing store.
    const bool changed = TCustomSettings::SetValue(section, id, state, value);
    if (changed) Store(section, id);
    return changed;
}

bool TPersistentSettings::IsStateSupported(std::uint8_t state) { return state == psProgram; }

std::uint8_t TPersistentSettings::MapState(std::uint8_t) { return psProgram; }

void TPersistentSettings::LoadAll(bool clear) {
    // Only clears; a concrete store reads its values in its override.
    if (clear) Values.Clear();
}

std::uint8_t TPersistentSettings::GetState(const std::string& section, const std::string& id) {
    const TSettingValue* v = Values.Find(section, id);
    return v ? v->State : 0;
}

void TPersistentSettings::SaveAll() {
    // Store decides per entry what reaches the backing store; TRegistrySettings::Store writes only
    // Modified psCurrentUser values.
    for (const auto* entry : Values.Entries()) Store(entry->Section, entry->ID);
}

void TPersistentSettings::PutLoaded(const std::string& section, const std::string& id, std::uint8_t state,
                                    const std::string& value) {
    // Unlike SetValue, a refused value is dropped without OnRejected, and Modified is not set, so
    // a value that was only loaded is not written back by SaveAll.
    TSettingValue* v = Values.Find(section, id);
    if (!v) {
        v = &Values.Add(section, id);
    } else if (StatePriority(state) < StatePriority(v->State)) {
        return;
    }
    v->Value = value;
    v->State = state;
}

// --- TRegistrySettings ------------------------------------------------------------------------

std::string TRegistrySettingsAccess::KeyPath(const std::string& section) const {
    // RootPath "Software\X" with section "Paths" gives "Software\X\Paths".
    return section.empty() ? RootPath : RootPath + "\\" + section;
}

TRegistrySettings::TRegistrySettings(const std::string& rootPath) : Access{TRegistry(), rootPath} {}

TRegistrySettings::TRegistrySettings(const std::string& rootPath, TRegistry registry)
    : Access{std::move(registry), rootPath} {}

TRegistrySettings::~TRegistrySettings() {
    // Values are already written when they change, so SaveAll here only repeats the writes of
    // Modified psCurrentUser values.
    if (!SaveOnDestroy) return;
    try {
        SaveAll();
    } catch (...) {
        // A destructor cannot report; the values were written when they changed.
    }
}

template <class Change>
void TRegistrySettings::ChangeRegistry(Change&& change) {
    // inMemoryOnly_ is never cleared in this class, so OnStorageUnusable is told once and later
    // changes skip the registry.
    if (inMemoryOnly_) return;
    try {
        // Only ERegistryUnusable switches to memory; any other exception from the change reaches
        // the caller.
        change(Access.Registry);
    } catch (const ERegistryUnusable& e) {
        // A read-only home or configuration folder must not stop the program (cron jobs,
        // service accounts): it goes on with what it has in memory.
        inMemoryOnly_ = true;
        if (OnStorageUnusable) OnStorageUnusable(e.what());
    }
}

void TRegistrySettings::DeleteValue(const std::string& section, const std::string& id) {
    // The registry value is removed only for a memory entry of state psCurrentUser; a value of
    // another state, or one not in memory (state 0), stays in the registry.
    if (GetState(section, id) == psCurrentUser)
        ChangeRegistry([&](TRegistry& registry) { registry.DeleteValue(Access.KeyPath(section), id); });
    TPersistentSettings::DeleteValue(section, id);
}

void TRegistrySettings::DeleteSection(const std::string& section) {
    // Memory first, then the registry, where DeleteKey removes the key with all keys below it.
    TPersistentSettings::DeleteSection(section);
    ChangeRegistry([&](TRegistry& registry) {
        // The empty section is the root key itself: only its own values go, never the sections below.
        if (section.empty())
            registry.DeleteValues(Access.RootPath);
        else
            registry.DeleteKey(Access.KeyPath(section));
    });
}

void TRegistrySettings::Store(const std::string& section, const std::string& id) {
    const TSettingValue* v = Values.Find(section, id);
    // Values of other states, and loaded values never changed by a write, do not reach the
    // registry.
    if (v && v->Modified && v->State == psCurrentUser)
        ChangeRegistry([&](TRegistry& registry) { registry.WriteString(Access.KeyPath(section), id, v->Value); });
}

// A value not yet in memory is loaded too, so that a store that is not preloaded still sees
// the registry; values the program set itself keep their higher priority.
void TRegistrySettings::Load(const std::string& section, const std::string& id) {
    // A value held with any state but psCurrentUser is not reread; ReadString also skips registry
    // values that are not strings.
    const std::uint8_t state = GetState(section, id);
    if (state != 0 && state != psCurrentUser) return;
    if (auto text = Access.Registry.ReadString(Access.KeyPath(section), id))
        PutLoaded(section, id, psCurrentUser, *text);
}

bool TRegistrySettings::IsStateSupported(std::uint8_t state) { return state == psProgram || state == psCurrentUser; }

// Every state but psProgram, psMachine and psTemporary included, becomes psCurrentUser.
std::uint8_t TRegistrySettings::MapState(std::uint8_t state) { return state == psProgram ? psProgram : psCurrentUser; }

namespace {
// Turns key paths below the root into sections, depth first: a string "Last" in subkey
// "Paths\Recent" reaches put as section "Paths\Recent", ID "Last", which KeyPath maps back to the
// same key. Values of other types are skipped.
void CollectStrings(const RegistryKey& key, const std::string& section,
                    const std::function<void(const std::string&, const std::string&, const std::string&)>& put) {
    for (const auto& [name, value] : key.values)
        if (value.type == RegValueType::String) put(section, name, value.data);
    for (const auto& [name, sub] : key.subkeys)
        CollectStrings(sub, section.empty() ? name : section + "\\" + name, put);
}
}  // namespace

void TRegistrySettings::LoadAll(bool clear) {
    TPersistentSettings::LoadAll(clear);
    // One ReadTree gives a consistent view of the whole tree; a missing root key yields an empty
    // tree and loads nothing.
    const RegistryKey tree = Access.Registry.ReadTree(Access.RootPath);
    CollectStrings(tree, std::string(),
                   [this](const std::string& section, const std::string& id, const std::string& value) {
                       // PutLoaded keeps values of higher priority, so psProgram or psMachine
                       // values set before LoadAll survive it.
                       PutLoaded(section, id, psCurrentUser, value);
                   });
}

namespace {
void RequireCurrentUser(std::uint8_t state) {
    // Checked before any registry access, so it throws even when the store keeps its values in
    // memory only.
    if (state != psCurrentUser) throw ESettingsError("only psCurrentUser allowed in TRegistrySettings");
}
}  // namespace

int TRegistrySettings::GetBinarySize(const std::string& section, const std::string& id) {
    const auto v = Access.Registry.ReadValue(Access.KeyPath(section), id);
    if (!v || v->type != RegValueType::Binary) return -1;
    // Clamped so that a value larger than 2147483647 bytes cannot turn negative and be confused
    // with -1.
    return static_cast<int>(std::min<std::size_t>(v->data.size(), std::numeric_limits<int>::max()));
}

int TRegistrySettings::ReadBinary(const std::string& section, const std::string& id, int size, void* buffer) {
    const auto v = Access.Registry.ReadValue(Access.KeyPath(section), id);
    // The buffer must hold size bytes; at most that many are copied and their count returned, 0
    // for a missing or non-binary value.
    if (!v || v->type != RegValueType::Binary || size <= 0) return 0;
    const std::size_t n = std::min<std::size_t>(v->data.size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, v->data.data(), n);
    return static_cast<int>(n);
}

void TRegistrySettings::WriteBinary(const std::string& section, const std::string& id, std::uint8_t state, int size,
                                    const void* buffer) {
    RequireCurrentUser(state);
    // A negative size writes an empty value; with n 0 the buffer is never read, so it may be null.
    const std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 0;
    ChangeRegistry([&](TRegistry& registry) {
        registry.WriteBinary(Access.KeyPath(section), id,
                             std::string_view(n ? static_cast<const char*>(buffer) : "", n));
    });
}

void TRegistrySettings::ReadStream(const std::string& section, const std::string& id,
                                   std::vector<std::uint8_t>& stream) {
    // Size and data come from two separate registry reads; the stream is cut to the count
    // ReadBinary copied. A missing or empty value gives an empty stream.
    const int size = GetBinarySize(section, id);
    stream.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
    if (size > 0) stream.resize(static_cast<std::size_t>(ReadBinary(section, id, size, stream.data())));
}

void TRegistrySettings::WriteStream(const std::string& section, const std::string& id, std::uint8_t state,
                                    const std::vector<std::uint8_t>& stream) {
    // Checked before the cast so that a size beyond int cannot wrap to a negative count.
    if (stream.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ESettingsError("Stream too large for the registry");
    WriteBinary(section, id, state, static_cast<int>(stream.size()), stream.data());
}

void TRegistrySettings::DeleteRegistryValue(const std::string& section, const std::string& id, std::uint8_t state) {
    RequireCurrentUser(state);
    // Only the registry changes; a memory entry of the same section and ID stays.
    ChangeRegistry([&](TRegistry& registry) { registry.DeleteValue(Access.KeyPath(section), id); });
}

// --- the program's store ----------------------------------------------------------------------

namespace {
// Not owned: SetSettings only stores the pointer, and Settings() returns nullptr until it has been
// called.
TCustomSettings* g_settings = nullptr;
}

TCustomSettings* Settings() { return g_settings; }

void SetSettings(TCustomSettings* settings) { g_settings = settings; }

}  // namespace vk
