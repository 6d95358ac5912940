// Module versions of installed files (only plain names in known folders, never blocking), index
// file headers, the environment's proxy and the stored proxy password.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <limits>

#include "common/regional.h"
#include "news/idx_version_info.h"
#include "news/module_version.h"
#include "news/news_items.h"
#include "news/news_test_support.h"
#include "news/proxy.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// 250 characters: code, year code, period code, filler, day, month, year and an optional validity.
std::string Header(const std::string& start, const std::string& date, const std::string& tail = "") {
    std::string h = start;
    h.resize(12, ' ');
    h += date + tail;
    h.resize(TIDXVersionInfo::kHeaderSize, ' ');
    return h;
}

TEST(IndexHeaderTest, PeriodsDatesAndValidity) {
    TIDXVersionInfo info;
    EXPECT_TRUE(info.ReadFromHeader(Header("P0912", "15012010", "{20100101-20100331}")));
    EXPECT_EQ(info.Quarter, 1);
    EXPECT_EQ(info.Year, 2010);
    EXPECT_EQ(info.PeriodText, "12/2009");
    EXPECT_EQ(info.Identification, "1.2010");
    EXPECT_EQ(info.Date, EncodeDate(2010, 1, 15));
    EXPECT_EQ(info.ValidFrom, EncodeDate(2010, 1, 1));
    EXPECT_EQ(info.ValidUntil, EncodeDate(2010, 3, 31));
    EXPECT_EQ(info.VersionNumber(), 100115 + 10 * 10000000LL + 1 * 1000000LL);

    EXPECT_TRUE(info.ReadFromHeader(Header("Z2407", "01072024")));
    EXPECT_TRUE(info.ZFormat);
    EXPECT_EQ(info.SubVersion, 7);

    EXPECT_FALSE(info.ReadFromHeader(Header("P2404", "030405")));  // old format, still a date
    EXPECT_EQ(info.Status, TIDXVersionInfo::stOldFormat);
    EXPECT_EQ(info.Identification, "2.2024 ALTES FORMAT");
    EXPECT_EQ(info.Date, EncodeDate(2005, 4, 3));
    EXPECT_FALSE(info.ReadFromHeader(Header("P2404", "030419")));
    EXPECT_EQ(info.Date, EncodeDate(2019, 4, 3));

    EXPECT_FALSE(info.ReadFromHeader(Header("P2413", "01012024")));
    EXPECT_EQ(info.Identification, "UNGÜLTIGE DATEI");
    EXPECT_EQ(info.Status, TIDXVersionInfo::stInvalid);
    EXPECT_FALSE(info.ReadFromHeader("zu kurz"));
}

class ModuleVersionTest : public newstest::NewsTest {
protected:
    ModuleVersionTest() { Store().WriteString("", "DataDir", psCurrentUser, folder.Path().string()); }
    testsupport::TestFolder folder{"vk_modules"};
};

TEST_F(ModuleVersionTest, OnlyPlainNamesOfRegularFilesInKnownFolders) {
    folder.Write("plz.idx", Header("P2404", "03042024"));
    folder.Write("sub/inner.idx", "x");
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const std::pair<const char*, std::int64_t> cases[] = {
        {"plz.idx", 24 * 10000000LL + 2 * 1000000 + 240403},
        {"missing.idx", kVersionFileMissing},
        {"../plz.idx", kVersionQueryFailed},
        {"sub/inner.idx", kVersionQueryFailed},
        {"..", kVersionQueryFailed},
        {"", kVersionQueryFailed},
        {"sub", kVersionQueryFailed},  // a folder
        {"pipe", kVersionQueryFailed},  // a FIFO must not block the check
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(QueryModuleVersion(name, "DataDir", vtPLZVer), expected) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(QueryModuleVersion("plz.idx", "UnknownDir", vtPLZVer), kVersionNoDirectory);
    EXPECT_EQ(QueryModuleVersion("plz.idx", "DataDir", 9), kVersionQueryFailed);
    EXPECT_EQ(QueryModuleVersion("plz.idx", "DataDir", vtFVPVer), kVersionQueryFailed);  // not a pool file
    EXPECT_THROW(QueryModuleVersion("plz.idx", "DataDir", vtProgramVer), Exception);  // no version record
}

TEST_F(ModuleVersionTest, FileDatesAreSixtyFourBitNumbers) {
    const std::string file = folder.Write("hilfe.html", "x");
    const TDateTime when = EncodeDateTime(2031, 12, 24, 18, 30, 0);
    fs::last_write_time(file, DateTimeToFileTime(when));
    const std::int64_t version = QueryModuleVersion("hilfe.html", "DataDir", vtFileDate);
    EXPECT_EQ(version, 3112241830LL);
    EXPECT_GT(version, std::numeric_limits<std::int32_t>::max());
    EXPECT_LT(FileDateVersion(EncodeDateTime(2031, 12, 24, 18, 29, 0)), version);
}

TEST(ProxyTest, PasswordIsStoredObfuscatedAndReadBack) {
    for (const std::string& password :
         std::vector<std::string>{"a", "geheim", "Äpfel&Birnen|€", std::string(46, 'x'), std::string(100, 'q')}) {
        const std::string stored = EncodeProxyPassword(password);
        EXPECT_EQ(stored.find(password), std::string::npos);
        for (const unsigned char c : stored) EXPECT_TRUE(c >= 32 && c <= 96) << password;
        EXPECT_EQ(DecodeProxyPassword(stored), password);
    }
    EXPECT_EQ(EncodeProxyPassword(""), "");
    for (const char* garbage : {"", "x", "~~~~", "#abc"}) EXPECT_EQ(DecodeProxyPassword(garbage), "") << garbage;
}

TEST(ProxyTest, EnvironmentProxyAndNoProxyList) {
    testsupport::ProxyEnvironmentCleared cleared;
    testsupport::ScopedEnv http("http_proxy", "http://u%40x:p%3Aw@proxy.local:3128/");
    testsupport::ScopedEnv https("HTTPS_PROXY", "proxy.local");
    testsupport::ScopedEnv no("no_proxy", "intern.example, .lan");
    ProxyAddress p = EnvironmentProxyFor("http://news.example/x");
    EXPECT_EQ(p.host, "proxy.local");
    EXPECT_EQ(p.port, 3128);
    EXPECT_EQ(p.username, "u@x");
    EXPECT_EQ(p.password, "p:w");
    p = EnvironmentProxyFor("https://news.example/x");
    EXPECT_EQ(p.port, 80);
    EXPECT_FALSE(EnvironmentProxyFor("http://www.intern.example/").Enabled());
    EXPECT_FALSE(EnvironmentProxyFor("http://box.lan:8080/").Enabled());
    EXPECT_TRUE(EnvironmentProxyFor("http://notintern.example/").Enabled());
    EXPECT_FALSE(ParseProxyText("socks5://proxy.local:1080").Enabled());
    EXPECT_EQ(ParseProxyText("[::1]:8888").HostPort(), "[::1]:8888");
}

}  // namespace
}  // namespace vk
