/*
 * Tests a data file that starts with a fixed header: the identifier text, a format version, a date
 * and a data version, followed by the payload. Offsets seen through the pool count from the start
 * of the file, so the first Append lands right after the header. HeaderErrors covers each way the
 * header is rejected on open. The FileInfo tests read only the date and data version of data files
 * and var files through free functions.
 */
#include "storage/file_data_pool.h"

#include <filesystem>

#include "common/date_time.h"
#include "storage/var_pool.h"
#include "storage_test_util.h"

namespace vk {
namespace {

using test::Bytes;
using test::ExpectError;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// minDataVersion is a field so each case can set the lowest data version it accepts. The cases
// that use -1 accept data version 0.
class TTestDataFile : public TFileDataPool {
public:
    using TFileDataPool::TFileDataPool;
    std::string GetIdentifier() const override { return "VK-Daten"; }
    std::int32_t GetMinDataVersion() const override { return minDataVersion; }
    std::int32_t minDataVersion = -1;
};

class TTestVarFile : public TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return "VK-Var"; }
};

TEST(FileDataPool, WritesHeaderThenData) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    // Noon on 2024-03-15, since the fractional part of a day is 0.5.
    const double date = EncodeDate(2024, 3, 15) + 0.5;
    TTestDataFile pool(path);
    pool.OpenForWriting(-1, date);
    // The header is 8 bytes of identifier plus 16 bytes for the format version, date and data
    // version.
    EXPECT_EQ(pool.HeaderSize(), 8 + 16);
    EXPECT_EQ(pool.DataVersion(), 202403150);  // derived from the date
    // The first payload byte sits at offset 24, right after the header.
    EXPECT_EQ(pool.Append("data", 4), 24);
    pool.Close();
    // The identifier is written without a length or a terminator.
    EXPECT_EQ(ReadBytes(path), Bytes().Text("VK-Daten").I32(1).F64(date).I32(202403150).Text("data").s);
}

TEST(FileDataPool, ReadsHeaderAndLeavesPositionAfterIt) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    WriteBytes(path, Bytes().Text("VK-Daten").I32(1).F64(123.25).I32(77).Text("xyz").s);
    TTestDataFile pool(path);
    pool.OpenMode(0);
    EXPECT_EQ(pool.FormatVersion(), 1);
    EXPECT_EQ(pool.Date(), 123.25);
    EXPECT_EQ(pool.DataVersion(), 77);
    // After opening, Position points at the first payload byte, so a read at CurrentPosition
    // returns the payload.
    EXPECT_EQ(pool.Position(), pool.HeaderSize());
    char data[3];
    pool.Read(data, TDataPool::CurrentPosition, 3);
    EXPECT_EQ(std::string(data, 3), "xyz");
}

TEST(FileDataPool, HeaderErrors) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    struct Case {
        std::string bytes;
        int minDataVersion;
        std::string message;
    };
    // In order: wrong identifier, a file cut off after the identifier, format version 2 (too new),
    // format version 0 (too old), and data version 9 below the required 10.
    const std::vector<Case> cases = {
        {Bytes().Text("VK-Datex").I32(1).F64(0).I32(0).s, -1, path + "\r\nhat unbekanntes Dateiformat."},
        {"VK-Daten", -1, path + "\r\nhat unbekanntes Dateiformat."},
        {Bytes().Text("VK-Daten").I32(2).F64(0).I32(0).s, -1,
         path + "\r\nhat ein zu neues Dateiformat (2, erlaubt: 1)."},
        {Bytes().Text("VK-Daten").I32(0).F64(0).I32(0).s, -1,
         path + "\r\nhat ein veraltetes Dateiformat (0, erlaubt: 1)."},
        {Bytes().Text("VK-Daten").I32(1).F64(0).I32(9).s, 10,
         path + "\r\nhat ein veraltetes Dateiformat (9, erlaubt: 10)."},
    };
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        // A new pool for every case, opened on the rewritten file.
        TTestDataFile pool(path);
        pool.minDataVersion = c.minDataVersion;
        ExpectError<EFileDataPoolError>([&] { pool.OpenMode(1); }, c.message);
    }
    TTestDataFile missing(dir.File("missing.dat"));
    // For a file that doesn't exist, the message puts the path on its own line.
    ExpectError<EFileDataPoolError>([&] { missing.OpenMode(0); },
                                    "Die Datei\r\n" + dir.File("missing.dat") + "\r\nexistiert nicht.");
}

TEST(FileInfo, ReadsDateAndDataVersionOfBothKinds) {
    TempDir dir;
    {
        TTestDataFile pool(dir.File("a.dat"));
        // The destructor writes the header and payload.
        pool.OpenForWriting(31, 100.5);
        pool.Append("payload", 7);
    }
    {
        TTestVarFile pool(dir.File("a.cfg"));
        pool.OpenForWriting(42, 200.75);
        pool.WriteInteger(1);
        pool.Close();
    }
    double date = 0;
    std::int32_t dataVersion = 0;
    ReadDataFileInfo(dir.File("a.dat"), date, dataVersion, "VK-Daten");
    EXPECT_EQ(date, 100.5);
    EXPECT_EQ(dataVersion, 31);
    // Both readers take the identifier to look for, and each returns the date and data version
    // from the header that follows it.
    ReadVarFileInfo(dir.File("a.cfg"), date, dataVersion, "VK-Var");
    EXPECT_EQ(date, 200.75);
    EXPECT_EQ(dataVersion, 42);
    // The marker may follow other bytes of the file's start.
    WriteBytes(dir.File("b.cfg"), Bytes().Text("prefix VK-Var").I32(2).F64(3.5).I32(8).s);
    ReadVarFileInfo(dir.File("b.cfg"), date, dataVersion, "VK-Var");
    EXPECT_EQ(date, 3.5);
    EXPECT_EQ(dataVersion, 8);
}

TEST(FileInfo, VersionOneVarFileReportsModificationTime) {
    TempDir dir;
    const std::string path = dir.File("old.cfg");
    // A version 1 var header has no date or data version.
    WriteBytes(path, Bytes().Text("VK-Var").I32(1).U8(6).I32(5).s);
    const double when = EncodeDateTime(2021, 6, 1, 12, 30, 0);
    std::filesystem::last_write_time(path, DateTimeToFileTime(when));
    double date = 0;
    std::int32_t dataVersion = 0;
    ReadVarFileInfo(path, date, dataVersion, "VK-Var");
    // The date then comes from the file's modification time. The tolerance is one second expressed
    // in days, and the data version is -1.
    EXPECT_NEAR(date, when, 1.0 / 86400);
    EXPECT_EQ(dataVersion, -1);
}

TEST(FileInfo, MissingMarkerNamesMarkerAndFile) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    // The marker lies behind a zero byte: the header text ends before it.
    WriteBytes(path, std::string("abc\0VK-Var", 10) + Bytes().I32(2).F64(1).I32(1).s);
    double date = 0;
    std::int32_t dataVersion = 0;
    const std::string message = "Die Kennung \"VK-Var\" wurde in der Datei " + path + " nicht gefunden.";
    ExpectError<Exception>([&] { ReadVarFileInfo(path, date, dataVersion, "VK-Var"); }, message);
    const std::string missing = dir.File("missing.cfg");
    // A missing file gives the same not-found message.
    ExpectError<Exception>([&] { ReadDataFileInfo(missing, date, dataVersion, "VK-Var"); },
                           "Die Kennung \"VK-Var\" wurde in der Datei " + missing + " nicht gefunden.");
    // Reading the info never creates the file.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace vk
