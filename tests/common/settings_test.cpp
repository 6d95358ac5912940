/*
 * Tests the settings store layered on TRegistry. Each value carries a persistent state, and the
 * state's priority decides which write wins. Only current-user values are written to the registry
 * under the store's root key; program and machine values live in memory, and temporary values last
 * until LoadAll(true). The Settings fixture provides Store() and OtherProgram(), a second store on
 * the same file, to show what other processes see. Further tests cover typed conversions, section
 * case, deletion, binary data, saving, unusable storage, system defaults and the state table.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "common/temp_settings.h"
#include "support/settings_folders.h"

namespace vk {
namespace {

class Settings : public fixtures::SettingsTest {
protected:
    // The store's own TRegistry, used to inspect or prepare the file directly.
    TRegistry& Reg() { return Store().Access.Registry; }
    // Maps a section name to its full registry key below the store's root.
    std::string Key(const std::string& section) { return Store().Access.KeyPath(section); }
};

// A current-user write lands in the file at once, as the string "1" under the root's Settings key.
TEST_F(Settings, CurrentUserValueGoesToItsKeyAtOnce) {
    EXPECT_TRUE(Store().WriteBool("Options", "Override", psCurrentUser, true));
    const auto v = TRegistry().ReadValue("\\Software\\Tarvenia AG\\Velorand-Konverter\\Settings\\Options", "Override");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, RegValueType::String);
    EXPECT_EQ(v->data, "1");
    EXPECT_TRUE(Store().ReadBool("Options", "Override", false));
    EXPECT_EQ(Store().GetState("Options", "Override"), psCurrentUser);
}

// A program value (priority 100) outranks a user value (priority 20). In this test's rejected
// tuple, 1 and 2 are the state codes of psProgram and psCurrentUser.
TEST_F(Settings, ProgramValuesHoldAgainstUserAndRegistry) {
    Reg().WriteString(Key("System"), "ProductVersion", "0.9");
    Store().WriteString("System", "ProductVersion", psProgram, "1.1.0");
    EXPECT_EQ(Reg().ReadString(Key("System"), "ProductVersion"), "0.9");  // program values are never written

    std::vector<std::tuple<std::string, std::string, int, int>> rejected;
    Store().Values.OnRejected = [&](const std::string& s, const std::string& id, std::uint8_t stored,
                                    std::uint8_t offered) { rejected.emplace_back(s, id, stored, offered); };
    EXPECT_FALSE(Store().WriteString("System", "ProductVersion", psCurrentUser, "2.0"));
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0], std::make_tuple(std::string("System"), std::string("ProductVersion"), 1, 2));

    // Reloading keeps the program value over the "0.9" found in the registry.
    Store().LoadAll(false);
    EXPECT_EQ(Store().ReadString("System", "ProductVersion", ""), "1.1.0");
    EXPECT_EQ(Store().GetState("System", "ProductVersion"), psProgram);

    EXPECT_TRUE(Store().WriteString("System", "ProductVersion", psProgram, "1.2.0"));
    EXPECT_EQ(Store().ReadString("System", "ProductVersion", ""), "1.2.0");
    // Writing an unchanged value returns false.
    EXPECT_FALSE(Store().WriteString("System", "ProductVersion", psProgram, "1.2.0"));  // nothing changed
}

// A temporary value never touches the registry.
TEST_F(Settings, TemporaryValuesStayInMemoryUntilLoadAll) {
    Store().WriteInteger("Dlgs", "5000", psTemporary, 7);
    EXPECT_FALSE(Reg().ValueExists(Key("Dlgs"), "5000"));
    EXPECT_EQ(Store().ReadInteger("Dlgs", "5000", 0), 7);
    Store().WriteInteger("Dlgs", "1100", psTemporary, 1);

    OtherProgram()->WriteInteger("Dlgs", "5000", psCurrentUser, 6);
    // LoadAll(false) takes newer registry values along with their user state, but keeps
    // temporaries the registry does not hold.
    Store().LoadAll(false);
    EXPECT_EQ(Store().ReadInteger("Dlgs", "5000", 0), 6);
    EXPECT_EQ(Store().GetState("Dlgs", "5000"), psCurrentUser);
    EXPECT_EQ(Store().ReadInteger("Dlgs", "1100", 0), 1);  // not in the registry: kept

    // LoadAll(true) drops in-memory-only values.
    Store().LoadAll(true);
    EXPECT_FALSE(Store().ValueExists("Dlgs", "1100"));
    EXPECT_FALSE(Store().FindValue("Dlgs", "5000")->Modified);  // loaded values are not modified
}

// ReadInteger needs a whole number within int range, surrounding spaces allowed, so 2147483648
// falls back to -5. ReadBool is false only for "" and "0"; any other text is true. ReadFloat needs
// a decimal comma. The default is used only when the text does not convert.
TEST_F(Settings, TypedReadsFallBackToTheDefault) {
    struct Case {
        std::string text;
        int integer;
        bool boolean;
        double number;
    };
    const Case cases[] = {
        {"abc", -5, true, -5},  {"true", -5, true, -5}, {"", -5, false, -5},
        {"0", 0, false, 0},     {"1", 1, true, 1},      {" 42 ", 42, true, 42},
        {"1,5", -5, true, 1.5}, {"1.5", -5, true, -5},  {"2147483648", -5, true, 2147483648.0},
        {"-3", -3, true, -3},
    };
    for (const auto& c : cases) {
        Store().WriteString("T", "v", psTemporary, c.text);
        EXPECT_EQ(Store().ReadInteger("T", "v", -5), c.integer) << c.text;
        EXPECT_EQ(Store().ReadBool("T", "v", true), c.boolean) << c.text;
        EXPECT_DOUBLE_EQ(Store().ReadFloat("T", "v", -5), c.number) << c.text;
    }
    // A missing value always gives the default.
    EXPECT_EQ(Store().ReadInteger("T", "missing", 9), 9);
    EXPECT_TRUE(Store().ReadBool("T", "missing", true));
    EXPECT_EQ(Store().ReadString("T", "missing", "d"), "d");
}

// Booleans are stored as "0" or "1", and floats use the decimal comma.
TEST_F(Settings, TypedWritesUseTheDesignedTexts) {
    Store().WriteFloat("InternetCheck", "LastNewsCheck", psCurrentUser, 46000.25);
    Store().WriteInteger("Dlgs", "1100", psCurrentUser, -7);
    Store().WriteBool("Options", "OpenFile", psCurrentUser, false);
    EXPECT_EQ(Reg().ReadString(Key("InternetCheck"), "LastNewsCheck"), "46000,25");
    EXPECT_EQ(Reg().ReadString(Key("Dlgs"), "1100"), "-7");
    EXPECT_EQ(Reg().ReadString(Key("Options"), "OpenFile"), "0");
    EXPECT_DOUBLE_EQ(Store().ReadFloat("InternetCheck", "LastNewsCheck", 0), 46000.25);
}

// Changing only the letter case is no change, so just one entry exists. Section and id are joined
// into one path, so an empty section with id TopLevel reads back as section TopLevel with an empty
// id.
TEST_F(Settings, SectionsIgnoreLetterCase) {
    Store().WriteString("Options", "Override", psCurrentUser, "1");
    EXPECT_EQ(Store().ReadString("OPTIONS", "override", ""), "1");
    EXPECT_FALSE(Store().WriteString("options", "OVERRIDE", psCurrentUser, "1"));
    EXPECT_EQ(Store().Values.Count(), 1u);
    Store().WriteString("", "TopLevel", psTemporary, "x");
    EXPECT_EQ(Store().ReadString("TopLevel", ""), "x");
}

// Passing kSettingsNoDefault as the default turns a missing value into EIDNotFoundError naming the
// section and id. An unknown state (7) throws before anything is stored.
TEST_F(Settings, MissingRequiredValueAndUnknownStatesRaise) {
    try {
        Store().ReadString("Last", "ConfigFile", std::string(kSettingsNoDefault));
        FAIL();
    } catch (const EIDNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Required item missing\r\nsec: Last ID: ConfigFile");
    }
    try {
        Store().WriteString("A", "b", 7, "x");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Unknown PersistentState!");
    }
    EXPECT_FALSE(Store().ValueExists("A", "b"));
}

// LoadAll takes only string values, from the root key and every key nested below it. Integer and
// binary values are skipped, and keys outside the root are ignored, which leaves exactly two
// values.
TEST_F(Settings, LoadAllTakesStringsOfEveryKeyBelowTheRoot) {
    Reg().WriteString(Key(""), "AtRoot", "r");
    Reg().WriteInteger(Key(""), "Dword", 5);
    Reg().WriteBinary(Key("Bin"), "data", "xyz");
    Reg().WriteString(Key("Outer\\Inner"), "deep", "d");
    Reg().WriteString("\\Software\\Tarvenia AG\\Other", "foreign", "f");
    Store().LoadAll(true);
    EXPECT_EQ(Store().ReadString("", "AtRoot", ""), "r");
    EXPECT_EQ(Store().ReadString("Outer\\Inner", "deep", ""), "d");
    EXPECT_FALSE(Store().ValueExists("", "Dword"));
    EXPECT_FALSE(Store().ValueExists("Bin", "data"));
    EXPECT_EQ(Store().Values.Count(), 2u);
}

// DeleteValue removes a value from memory and from the registry. DeleteSection ignores case and
// removes the registry key with its subkeys, but in memory only the exact section is cleared.
TEST_F(Settings, DeletingValuesAndSections) {
    Store().WriteString("Last", "ConfigFile", psCurrentUser, "/a.cfg");
    Store().WriteString("Last", "Other", psCurrentUser, "x");
    Store().WriteString("Last\\Sub", "v", psCurrentUser, "y");
    Store().WriteString("", "Root", psCurrentUser, "z");

    Store().DeleteValue("Last", "ConfigFile");
    EXPECT_FALSE(Store().ValueExists("Last", "ConfigFile"));
    EXPECT_FALSE(Reg().ValueExists(Key("Last"), "ConfigFile"));

    Store().DeleteSection("LAST");
    EXPECT_FALSE(Store().ValueExists("Last", "Other"));
    EXPECT_TRUE(Store().ValueExists("Last\\Sub", "v"));  // another section in memory
    EXPECT_FALSE(Reg().KeyExists(Key("Last")));

    Store().DeleteSection("");  // the root's own values only, never every section below it
    Store().WriteString("Keep", "k", psCurrentUser, "1");
    // After Keep is written, deleting the root section again must leave Keep alone.
    Store().DeleteSection("");
    EXPECT_FALSE(Reg().ValueExists(Key(""), "Root"));
    EXPECT_TRUE(Reg().ValueExists(Key("Keep"), "k"));
}

// Binary data may only have the current-user state. ReadBinary copies at most the buffer size. A
// missing value gives size -1, zero bytes read and a cleared stream. Every other state throws
// ESettingsError on write and delete.
TEST_F(Settings, BinaryValuesAndStreams) {
    std::vector<std::uint8_t> data{0, 1, 2, 255, 9, 10, 13};
    Store().WriteStream("GUI", "Layout", psCurrentUser, data);
    EXPECT_EQ(Store().GetBinarySize("GUI", "Layout"), 7);
    std::vector<std::uint8_t> back{42};
    OtherProgram()->ReadStream("GUI", "Layout", back);
    EXPECT_EQ(back, data);
    std::uint8_t small[3] = {};
    EXPECT_EQ(Store().ReadBinary("GUI", "Layout", 3, small), 3);  // never past the buffer
    EXPECT_EQ(small[2], 2);

    EXPECT_EQ(Store().GetBinarySize("GUI", "Missing"), -1);
    EXPECT_EQ(Store().ReadBinary("GUI", "Missing", 3, small), 0);
    Store().ReadStream("GUI", "Missing", back);
    EXPECT_TRUE(back.empty());

    for (std::uint8_t state : {psProgram, psMachine, psTemporary}) {
        try {
            Store().WriteBinary("GUI", "x", state, 1, small);
            FAIL();
        } catch (const ESettingsError& e) {
            EXPECT_STREQ(e.what(), "only psCurrentUser allowed in TRegistrySettings");
        }
        EXPECT_THROW(Store().DeleteRegistryValue("GUI", "Layout", state), ESettingsError);
    }
    Store().DeleteRegistryValue("GUI", "Layout", psCurrentUser);
    EXPECT_EQ(Store().GetBinarySize("GUI", "Layout"), -1);
}

// SaveAll writes the modified user values again, recreating a deleted file, and never writes
// program values.
TEST_F(Settings, SaveAllWritesModifiedUserValuesAgain) {
    Store().WriteString("Last", "ConfigFile", psCurrentUser, "/a.cfg");
    Store().WriteString("System", "ProductName", psProgram, "Velorand-Konverter");
    std::filesystem::remove(config_.RegistryFile());  // lost meanwhile
    Store().SaveAll();
    TRegistry reg;
    EXPECT_EQ(reg.ReadString(Key("Last"), "ConfigFile"), "/a.cfg");
    EXPECT_FALSE(reg.KeyExists(Key("System")));
}

// With Preloaded false, each read goes to the registry, so another store's writes are seen at
// once.
TEST_F(Settings, StoreThatIsNotPreloadedReadsTheRegistryEveryTime) {
    Store().Preloaded = false;
    auto other = OtherProgram();
    other->WriteString("Options", "Override", psCurrentUser, "0");
    EXPECT_FALSE(Store().ReadBool("Options", "Override", true));
    other->WriteString("Options", "Override", psCurrentUser, "1");
    EXPECT_TRUE(Store().ReadBool("Options", "Override", false));
}

// With SaveOnDestroy set, the destructor saves, restoring the value after the file was deleted.
TEST_F(Settings, SaveOnDestroy) {
    {
        auto store = OtherProgram();
        store->SaveOnDestroy = true;
        store->WriteString("Last", "ConfigFile", psCurrentUser, "/b.cfg");
        std::filesystem::remove(config_.RegistryFile());
    }
    EXPECT_EQ(TRegistry().ReadString(Key("Last"), "ConfigFile"), "/b.cfg");
}

// A home or configuration folder that cannot be used: the store tells it once and goes on with
// its values in memory.
TEST(SettingsInMemory, UnusableStorageIsToldOnceAndTheValuesStayInMemory) {
    testsupport::TestFolder base("vk-unusable");
    // For each unusable folder the store must keep working in memory: writes succeed and reads see
    // them. OnStorageUnusable fires exactly once across load, writes, deletes, stream and save,
    // and its reason quotes the folder.
    for (const auto& c : testsupport::UnusableSettingsFolders(base.Path())) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv env("VELORAND_CONFIG_DIR", c.configDir);
        TfcSettings store(fixtures::kTestRootPath);
        std::vector<std::string> told;
        store.OnStorageUnusable = [&](const std::string& reason) { told.push_back(reason); };
        store.LoadAll(false);
        EXPECT_TRUE(store.WriteString("Options", "Override", psCurrentUser, "0"));
        EXPECT_TRUE(store.WriteInteger("Dlgs", "1100", psCurrentUser, 7));
        EXPECT_EQ(store.ReadString("Options", "Override", "1"), "0");
        EXPECT_EQ(store.ReadInteger("Dlgs", "1100", 0), 7);
        store.DeleteValue("Options", "Override");
        store.DeleteSection("Dlgs");
        const std::vector<std::uint8_t> bytes{1, 2};
        store.WriteStream("Bin", "b", psCurrentUser, bytes);
        store.SaveAll();
        EXPECT_TRUE(store.InMemoryOnly());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("\"" + c.named + "\""), std::string::npos) << told[0];
    }
}

// Values of the system-wide defaults are read like the user's own and never copied into the
// user's file.
TEST(SettingsDefaults, SystemDefaultsAreReadButNeverStored) {
    fixtures::TempConfigDir dir;
    const auto defaults = dir.Path() / "system.txt";
    // The defaults file uses the registry file format and is passed to TRegistry as a second file
    // beside the user's own.
    std::ofstream(defaults) << "key\tRoot\tInternetCheck\nsz\tProxyServer\tproxy.intern\nsz\tUseProxy\t1\n";
    TfcSettings store("Root", TRegistry(dir.RegistryFile(), defaults));
    store.LoadAll(true);
    EXPECT_EQ(store.ReadString("InternetCheck", "ProxyServer", ""), "proxy.intern");
    store.WriteBool("InternetCheck", "UseProxy", psCurrentUser, false);
    store.SaveAll();
    EXPECT_FALSE(store.ReadBool("InternetCheck", "UseProxy", true));
    const TRegistry own(dir.RegistryFile());
    // Only the changed UseProxy reaches the user's file; the default ProxyServer is not copied.
    EXPECT_EQ(own.GetValueNames("Root\\InternetCheck"), std::vector<std::string>{"UseProxy"});
}

TEST(SettingsStates, PrioritiesAndMapping) {
    // The order of priority is program, then machine, then current user, then temporary. Any other
    // state code throws.
    EXPECT_EQ(StatePriority(psProgram), 100);
    EXPECT_EQ(StatePriority(psCurrentUser), 20);
    EXPECT_EQ(StatePriority(psMachine), 50);
    EXPECT_EQ(StatePriority(psTemporary), 10);
    EXPECT_THROW(StatePriority(0), Exception);
    fixtures::TempConfigDir dir;
    TRegistrySettings store("Root");
    // This store keeps temporary and machine values as current-user values, but supports only the
    // current-user state directly.
    EXPECT_EQ(store.MapState(psTemporary), psCurrentUser);
    EXPECT_EQ(store.MapState(psMachine), psCurrentUser);
    EXPECT_EQ(store.MapState(psProgram), psProgram);
    EXPECT_TRUE(store.IsStateSupported(psCurrentUser));
    EXPECT_FALSE(store.IsStateSupported(psTemporary));
    // A machine value outranks a user value but is never written.
    store.WriteString("S", "m", psMachine, "machine");
    // Although it maps to the current user, the machine value keeps its higher priority, so the
    // user write is rejected.
    EXPECT_FALSE(store.WriteString("S", "m", psCurrentUser, "user"));
    EXPECT_FALSE(store.Access.Registry.ValueExists("Root\\S", "m"));
}

}  // namespace
}  // namespace vk
