/*
 * Tests var pool files: a header with the identifier and format version and, from version 2 on, a
 * date and data version, followed by items that each begin with a one-byte tag, and nested blocks
 * that carry a version. WriteSample and SampleItems describe the same content, once as calls and
 * once as bytes. One test compares the written file with those bytes, and another reads the bytes
 * back through the calls. The rest feed broken files and wrong calls and compare the exact
 * messages.
 */
#include "storage/var_pool.h"

#include <functional>
#include <limits>

#include "storage_test_util.h"

namespace vk {
namespace {

using test::Bytes;
using test::ExpectError;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The identifier and both minimum versions are fields, so a test can change them before Open.
class TTestPool : public TFileVarPool {
public:
    using TFileVarPool::TFileVarPool;
    std::string GetIdentifier() const override { return identifier; }
    std::int32_t GetMinVersion() const override { return minVersion; }
    std::int32_t GetMinDataVersion() const override { return minDataVersion; }

    std::string identifier = "VK-Test";
    std::int32_t minVersion = 0;
    std::int32_t minDataVersion = -1;
};

// For versions below 2, the header ends after the version number, because those files have no date
// or data version.
Bytes Header(std::int32_t version = 2, double date = 45000.5, std::int32_t dataVersion = 7) {
    Bytes b;
    b.Text("VK-Test").I32(version);
    if (version >= 2) b.F64(date).I32(dataVersion);
    return b;
}

// Every item type, nested blocks, a text with umlauts and an empty text.
void WriteSample(TVarPool& pool) {
    pool.BeginBlock(3);
    pool.WriteBoolean(true);
    pool.WriteByte(200);
    pool.WriteInteger(-2);
    pool.WriteString("Grüße");
    pool.WriteString("");
    pool.WriteDateTime(1.25);
    pool.BeginBlock(1);
    pool.WriteData("abc", 3);
    pool.EndBlock();
    pool.WriteBoolean(false);
    pool.EndBlock();
}

// The bytes WriteSample must produce, item by item. The text length of 5 shows that "Grüße" takes
// one byte per character on disk.
Bytes SampleItems() {
    Bytes b;
    b.U8(1).I32(3).U8(3).U8(1).U8(5).U8(200).U8(6).I32(-2);
    b.U8(8)
        .I32(5)
        .Text(
            "Gr\xFC\xDF"
            "e")
        .U8(8)
        .I32(0)
        .U8(9)
        .F64(1.25);
    b.U8(1).I32(1).U8(12).I32(3).Text("abc").U8(2).U8(3).U8(0).U8(2);
    return b;
}

TEST(VarPool, WritesExactLayout) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    TTestPool pool(path);
    // The arguments are the data version and the date. A new file always gets format version 2.
    pool.OpenForWriting(7, 45000.5);
    EXPECT_EQ(pool.FormatVersion(), 2);
    WriteSample(pool);
    pool.Close();
    EXPECT_EQ(ReadBytes(path), Header().s + SampleItems().s);
}

TEST(VarPool, ReadsBackWhatWasWritten) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    WriteBytes(path, Header().s + SampleItems().s);
    TTestPool pool(path);
    pool.Open(vpmRead);
    EXPECT_EQ(pool.FormatVersion(), 2);
    EXPECT_EQ(pool.Date(), 45000.5);
    EXPECT_EQ(pool.DataVersion(), 7);
    // Outside any block, BlockVersion is 0.
    EXPECT_EQ(pool.BlockVersion(), 0);
    // BeginBlock takes the lowest and highest accepted versions and returns the stored version,
    // here 3.
    EXPECT_EQ(pool.BeginBlock(0, 5), 3);
    EXPECT_TRUE(pool.ReadBoolean());
    EXPECT_EQ(pool.ReadByte(), 200);
    EXPECT_EQ(pool.ReadInteger(), -2);
    // ReadString turns the one-byte-per-character text back into the UTF-8 that was written.
    EXPECT_EQ(pool.ReadString(), "Grüße");
    EXPECT_EQ(pool.ReadString(), "");
    EXPECT_EQ(pool.ReadDateTime(), 1.25);
    pool.BeginBlock(1, 1);
    EXPECT_EQ(pool.BlockVersion(), 1);
    char data[3];
    pool.ReadData(data, 3);
    EXPECT_EQ(std::string(data, 3), "abc");
    // EndBlock returns the version of the block it closes, and BlockVersion goes back to the outer
    // block's 3.
    EXPECT_EQ(pool.EndBlock(), 1);
    EXPECT_EQ(pool.BlockVersion(), 3);
    EXPECT_FALSE(pool.ReadBoolean());
    EXPECT_EQ(pool.EndBlock(), 3);
    pool.Close();
}

TEST(VarPool, DefaultsOnWriting) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    TTestPool pool(path);
    pool.Open(vpmWrite);  // date now, data version 0
    EXPECT_GT(pool.Date(), 45000.0);
    EXPECT_EQ(pool.DataVersion(), 0);
    pool.Close();
    // The header holds the date chosen at Open.
    EXPECT_EQ(ReadBytes(path), Header(2, pool.Date(), 0).s);
}

TEST(VarPool, WritingTruncatesExistingFile) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    // Old content longer than the new file. Opening for writing must discard it.
    WriteBytes(path, std::string(10000, 'x'));
    TTestPool pool(path);
    pool.OpenForWriting(1, 2.0);
    pool.WriteInteger(5);
    pool.Close();
    EXPECT_EQ(ReadBytes(path), Header(2, 2.0, 1).U8(6).I32(5).s);
}

TEST(VarPool, ReadsVersionOneHeader) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    WriteBytes(path, Header(1).U8(6).I32(42).s);
    TTestPool pool(path);
    pool.Open(vpmRead);
    EXPECT_EQ(pool.FormatVersion(), 1);
    // A version 1 header gives date 0 and data version 0.
    EXPECT_EQ(pool.Date(), 0.0);
    EXPECT_EQ(pool.DataVersion(), 0);
    EXPECT_EQ(pool.ReadInteger(), 42);
}

TEST(VarPool, LongTextRoundTrip) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    std::string text;
    // Tens of kilobytes of text with "ß", so the string spans several pages.
    for (int i = 0; i < 3000; ++i) text += "Straße " + std::to_string(i) + "; ";
    {
        TTestPool pool(path);
        pool.OpenForWriting(0, 1.0);
        pool.WriteString(text);
        pool.WriteInteger(9);
        pool.Close();
    }
    TTestPool pool(path);
    pool.Open(vpmRead);
    EXPECT_EQ(pool.ReadString(), text);
    EXPECT_EQ(pool.ReadInteger(), 9);
}

struct BadInput {
    const char* name;
    std::string bytes;
    std::function<void(TTestPool&)> read;  // runs after the header
    std::string message;  // "@" stands for the quoted path
};

TEST(VarPool, BadInputRaisesDesignedMessages) {
    auto nothing = [](TTestPool&) {};
    const std::string h = Header().s;
    // The cases cover a bad header, block versions outside the range given to BeginBlock, a tag of
    // the wrong type, files cut short, text lengths that are negative or larger than the file, a
    // ReadData size that differs from the stored one, and writing while reading.
    const std::vector<BadInput> cases = {
        {"empty file", "", nothing, "@\r\nhat unbekanntes Dateiformat."},
        {"wrong identifier", "VK-Tesx" + h.substr(7), nothing, "@\r\nhat unbekanntes Dateiformat."},
        {"version too new", Header(3).s, nothing, "@\r\nhat ein zu neues Dateiformat (3, erlaubt: 2)."},
        {"version negative", Header(-1).s, nothing, "@\r\nhat ein veraltetes Dateiformat (-1, erlaubt: 0)."},
        {"header cut in date", h.substr(0, 14), nothing, "@\rends unexpectedly."},
        {"block version too old", h + Bytes().U8(1).I32(1).s, [](TTestPool& p) { p.BeginBlock(2, 5); },
         "@\r\nhat ein veraltetes Dateiformat (1, erlaubt: 2)."},
        {"block version too new", h + Bytes().U8(1).I32(9).s, [](TTestPool& p) { p.BeginBlock(2, 5); },
         "@\r\nhat ein zu neues Dateiformat (9, erlaubt: 5)."},
        {"integer on text", h + Bytes().U8(8).I32(1).Text("a").s, [](TTestPool& p) { p.ReadInteger(); },
         "@:\rUnexpected type read."},
        {"unused tag", h + Bytes().U8(4).I32(1).s, [](TTestPool& p) { p.ReadInteger(); }, "@:\rUnexpected type read."},
        {"block end without block", h + Bytes().U8(2).s, [](TTestPool& p) { p.EndBlock(); },
         "@:\rUnexpected version read."},
        {"item cut short", h + Bytes().U8(6).s.append("\x01\x02"), [](TTestPool& p) { p.ReadInteger(); },
         "@\rends unexpectedly."},
        {"file ends at tag", h, [](TTestPool& p) { p.ReadBoolean(); }, "@\rends unexpectedly."},
        {"negative text length", h + Bytes().U8(8).I32(-5).s, [](TTestPool& p) { p.ReadString(); },
         "@\rcontains an invalid length (-5)."},
        {"text longer than file", h + Bytes().U8(8).I32(1000000).Text("abc").s, [](TTestPool& p) { p.ReadString(); },
         "@\rcontains an invalid length (1000000)."},
        {"huge text length", h + Bytes().U8(8).I32(std::numeric_limits<std::int32_t>::max()).s,
         [](TTestPool& p) { p.ReadString(); }, "@\rcontains an invalid length (2147483647)."},
        {"data of other size", h + Bytes().U8(12).I32(3).Text("abc").s,
         [](TTestPool& p) {
             // The stored data is 3 bytes long, but 4 are asked for.
             char b[4];
             p.ReadData(b, 4);
         },
         "@\rcontains unexpected structure size (3 instead of 4)."},
        {"data cut short", h + Bytes().U8(12).I32(4).Text("ab").s,
         [](TTestPool& p) {
             // The item claims 4 bytes, but only 2 follow before the end of the file.
             char b[4];
             p.ReadData(b, 4);
         },
         "@\rends unexpectedly."},
        {"writing while reading", h, [](TTestPool& p) { p.WriteInteger(1); }, "@\rcan't be written."},
    };
    TempDir dir;
    const std::string path = dir.File("bad.cfg");
    const std::string quoted = "\"" + path + "\"";
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        std::string message = c.message;
        // Only a leading "@" is replaced. Messages without a path stay as they are.
        if (message[0] == '@') message.replace(0, 1, quoted);
        // Each case gets a fresh pool over the rewritten file.
        TTestPool pool(path);
        ExpectError<EVarPoolError>(
            [&] {
                // Open runs inside the check, so header errors are caught as well as errors of the
                // later reads.
                pool.Open(vpmRead);
                c.read(pool);
            },
            message);
    }
}

TEST(VarPool, HeaderChecksOfTheContainer) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    const std::string quoted = "\"" + path + "\"";
    WriteBytes(path, Header(2, 1.0, 4).s);
    {
        TTestPool pool(path);
        // The file's format version 2 is below the required 3.
        pool.minVersion = 3;
        ExpectError<EVarPoolError>([&] { pool.Open(vpmRead); },
                                   quoted + "\r\nhat ein veraltetes Dateiformat (2, erlaubt: 3).");
    }
    {
        TTestPool pool(path);
        // The file's data version 4 is below the required 5.
        pool.minDataVersion = 5;
        ExpectError<EVarPoolError>([&] { pool.Open(vpmRead); },
                                   quoted + "\r\nhat ein veraltetes Dateiformat (4, erlaubt: 5).");
    }
    {
        TTestPool pool(path);
        // An identifier longer than 200 characters is rejected, and the message doesn't name the
        // file.
        pool.identifier = std::string(201, 'x');
        ExpectError<EVarPoolError>([&] { pool.Open(vpmRead); },
                                   "Format identifier must not be larger then  200 chars.");
    }
    TTestPool missing(dir.File("missing.cfg"));
    ExpectError<EVarPoolError>([&] { missing.Open(vpmRead); },
                               "Die Datei\r\n" + dir.File("missing.cfg") + "\r\nexistiert nicht.");
}

TEST(VarPool, WrongDirectionAndUnbalancedBlocks) {
    TempDir dir;
    const std::string path = dir.File("a.cfg");
    const std::string quoted = "\"" + path + "\"";
    TTestPool pool(path);
    pool.OpenForWriting(0, 1.0);
    // A pool opened for writing refuses reads.
    ExpectError<EVarPoolError>([&] { pool.ReadInteger(); }, quoted + "\rcan't be read.");
    // EndBlock with no open block fails, even while writing.
    ExpectError<EVarPoolError>([&] { pool.EndBlock(); }, "Unexpected version read.");
    pool.BeginBlock(2);
    EXPECT_EQ(pool.BlockVersion(), 2);
    EXPECT_EQ(pool.EndBlock(), 2);
    pool.Close();
    // The block appears as its start tag and version, followed by the end tag.
    EXPECT_EQ(ReadBytes(path), Header(2, 1.0, 0).U8(1).I32(2).U8(2).s);
}

}  // namespace
}  // namespace vk
