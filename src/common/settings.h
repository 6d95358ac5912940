#pragma once
// The settings store: program-wide options as text values addressed by a section and an ID, each
// with a persistence state saying where the value belongs and how strongly it holds against
// values from elsewhere. The program creates one store (TfcSettings) at start and reaches it
// through Settings().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"
#include "common/interfaced_object.h"
#include "common/registry.h"

namespace vk {

VK_DECLARE_ERROR(ESettingsError, Exception);
VK_DECLARE_ERROR(EIDNotFoundError, ESettingsError);

// Persistence states. A write with a lower priority does not replace a value of higher priority.
enum PersistentState : std::uint8_t {
    psProgram = 1,  // priority 100, set by the program itself
    psCurrentUser = 2,  // priority 20, kept in the registry
    psMachine = 3,  // priority 50, memory only
    psTemporary = 4,  // priority 10, memory only
};
// Raises Exception "Unknown PersistentState!" for any other state.
int StatePriority(std::uint8_t state);

// A new value holds the null marker; a stored null marker reads as the default.
inline constexpr std::string_view kSettingsNullValue = "$$$\tNULL\t$$$";
// As default of GetValue: a missing value raises "Required item missing\r\nsec: %s ID: %s".
inline constexpr std::string_view kSettingsNoDefault = "$$$\tNO_DEFAULT\t$$$";

struct TSettingValue {
    std::string Value{kSettingsNullValue};
    bool Modified = false;  // a write changed the value or its state; never reset
    std::uint8_t State = 0;
};

// The values by key ("section<TAB>ID", or the ID alone for the empty section), sorted and
// compared ignoring letter case.
class TSettingsValues {
public:
    // Told when a write is refused for its priority: (section, ID, stored state, offered state).
    using RejectedHandler = std::function<void(const std::string&, const std::string&, std::uint8_t, std::uint8_t)>;

    struct Entry {
        std::string Section;
        std::string ID;
        TSettingValue Value;
    };

    static std::string MakeKey(std::string_view section, std::string_view id);

    TSettingValue* Find(std::string_view section, std::string_view id);
    const TSettingValue* Find(std::string_view section, std::string_view id) const;
    // Adds a new entry; raises ESettingsError for a key that exists.
    TSettingValue& Add(std::string_view section, std::string_view id);
    bool Delete(std::string_view section, std::string_view id);
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    // The entries in key order.
    std::vector<const Entry*> Entries() const;
    // Removes every entry of the section (letter case ignored), from the last key to the first.
    void DeleteSection(std::string_view section);

    RejectedHandler OnRejected;

private:
    std::map<std::string, Entry, LessIgnoreCase> entries_;
};

class TCustomSettings : public TOVInterfacedObject {
public:
    TCustomSettings() = default;
    TCustomSettings(const TCustomSettings&) = delete;
    TCustomSettings& operator=(const TCustomSettings&) = delete;

    virtual void GetValue(const std::string& section, const std::string& id, std::string& value,
                          const std::string& defaultValue);
    // True when the value or its state changed.
    virtual bool SetValue(const std::string& section, const std::string& id, std::uint8_t state,
                          const std::string& value);
    virtual void DeleteValue(const std::string& section, const std::string& id);
    virtual void DeleteSection(const std::string& section);

    std::string ReadString(const std::string& section, const std::string& id, const std::string& defaultValue);
    std::string ReadString(const std::string& id, const std::string& defaultValue);
    bool ReadBool(const std::string& section, const std::string& id, bool defaultValue);
    int ReadInteger(const std::string& section, const std::string& id, int defaultValue);
    double ReadFloat(const std::string& section, const std::string& id, double defaultValue);

    bool WriteString(const std::string& section, const std::string& id, std::uint8_t state, const std::string& value);
    bool WriteBool(const std::string& section, const std::string& id, std::uint8_t state, bool value);
    bool WriteInteger(const std::string& section, const std::string& id, std::uint8_t state, int value);
    bool WriteFloat(const std::string& section, const std::string& id, std::uint8_t state, double value);

    bool ValueExists(const std::string& section, const std::string& id) { return FindValue(section, id) != nullptr; }
    TSettingValue* FindValue(const std::string& section, const std::string& id) { return Values.Find(section, id); }

    TSettingsValues Values;
};

class TPersistentSettings : public TCustomSettings {
public:
    void GetValue(const std::string& section, const std::string& id, std::string& value,
                  const std::string& defaultValue) override;
    bool SetValue(const std::string& section, const std::string& id, std::uint8_t state,
                  const std::string& value) override;

    virtual void Store(const std::string& section, const std::string& id) = 0;
    virtual void Load(const std::string& section, const std::string& id) = 0;
    virtual bool IsStateSupported(std::uint8_t state);
    virtual std::uint8_t MapState(std::uint8_t state);
    virtual void LoadAll(bool clear);

    std::uint8_t GetState(const std::string& section, const std::string& id);  // 0 when missing
    void SaveAll();  // Store for every value, in key order

    bool SaveOnDestroy = false;  // honoured by the destructor of the concrete store
    bool Preloaded = true;  // false: every read first loads the value from the backing store

protected:
    // Takes a value from the backing store: a new entry, or the stored state's priority permits
    // it; never marked Modified and never stored back.
    void PutLoaded(const std::string& section, const std::string& id, std::uint8_t state, const std::string& value);
};

// The two stream operations of the registry store, handed out on their own.
class ISettingsStreams {
public:
    virtual ~ISettingsStreams() = default;
    virtual void ReadStream(const std::string& section, const std::string& id, std::vector<std::uint8_t>& stream) = 0;
    virtual void WriteStream(const std::string& section, const std::string& id, std::uint8_t state,
                             const std::vector<std::uint8_t>& stream) = 0;
};

struct TRegistrySettingsAccess {
    TRegistry Registry;
    std::string RootPath;  // the key given at creation, e.g. "\Software\Tarvenia AG\Velorand-Konverter\Settings"

    // RootPath + "\" + section (RootPath itself for the empty section).
    std::string KeyPath(const std::string& section) const;
};

// Keeps the values of state psCurrentUser in the registry (common/registry.h).
class TRegistrySettings : public TPersistentSettings, public ISettingsStreams {
public:
    explicit TRegistrySettings(const std::string& rootPath);
    TRegistrySettings(const std::string& rootPath, TRegistry registry);
    ~TRegistrySettings() override;

    void DeleteValue(const std::string& section, const std::string& id) override;
    void DeleteSection(const std::string& section) override;
    void Store(const std::string& section, const std::string& id) override;
    void Load(const std::string& section, const std::string& id) override;
    bool IsStateSupported(std::uint8_t state) override;
    std::uint8_t MapState(std::uint8_t state) override;
    void LoadAll(bool clear) override;

    // Binary values (REG_BINARY); states other than psCurrentUser raise ESettingsError.
    virtual int GetBinarySize(const std::string& section, const std::string& id);  // -1: no such value
    virtual int ReadBinary(const std::string& section, const std::string& id, int size, void* buffer);
    virtual void WriteBinary(const std::string& section, const std::string& id, std::uint8_t state, int size,
                             const void* buffer);
    void ReadStream(const std::string& section, const std::string& id, std::vector<std::uint8_t>& stream) override;
    void WriteStream(const std::string& section, const std::string& id, std::uint8_t state,
                     const std::vector<std::uint8_t>& stream) override;
    virtual void DeleteRegistryValue(const std::string& section, const std::string& id, std::uint8_t state);

    // Told once, with the German reason, when the registry cannot keep the settings (its folder
    // or file cannot be used, ERegistryUnusable). From then on the store keeps its values in
    // memory only: changes are not written and no further error is raised for them.
    std::function<void(const std::string& reason)> OnStorageUnusable;
    bool InMemoryOnly() const { return inMemoryOnly_; }

    TRegistrySettingsAccess Access;

private:
    // Runs a change of the registry unless the store keeps its values in memory only.
    template <class Change>
    void ChangeRegistry(Change&& change);

    bool inMemoryOnly_ = false;
};

// The converter's store: the registry store without additions.
using TfcSettings = TRegistrySettings;

// The program's store; nullptr before the program created it (not owned).
TCustomSettings* Settings();
void SetSettings(TCustomSettings* settings);

}  // namespace vk
