/*
 * Tests a file store that keeps up to eight pages in a cache and writes them back to disk on
 * eviction, Flush, Close or destruction. Each test opens a pool on a file in a private temporary
 * folder and drives it through its public calls. It then compares Size, Position or the bytes
 * actually on disk with what those calls should leave. The on-disk checks use DiskSize and
 * ReadBytes, which go around the cache, so they show exactly what has reached disk at that moment.
 */
#include "storage/data_pool.h"

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <vector>

#include "storage_test_util.h"

namespace vk {
namespace {

using test::ExpectError;
using test::ReadBytes;
using test::TempDir;

// Size of one cache page. The tests place data at multiples of it so that writes and reads cross
// page boundaries.
constexpr int kPage = TDataPool::PageSize;

// Size of the file as the operating system sees it, not counting cached pages. Returns -1 when
// stat fails, for example when the file has not been created yet.
std::int64_t DiskSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// Deterministic bytes whose content depends on the seed, so misplaced data shows up in
// comparisons. For example, seed 1 gives 14 at index 0 and 21 at index 1. Each byte is reduced mod
// 251.
std::string Pattern(std::size_t count, unsigned seed) {
    std::string s(count, '\0');
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<char>((i * 7 + seed * 13 + 1) % 251);
    return s;
}

TEST(DataPool, WriteBeyondEndFillsWithZeros) {
    TempDir dir;
    TDataPool pool(dir.File("a.dat"));
    pool.Open();
    // The file is empty, so writing 10 bytes at offset 5000 zero-fills offsets 0 to 4999 and gives
    // size 5010.
    pool.Write("0123456789", 5000, 10);
    EXPECT_EQ(pool.Size(), 5010);
    // A Write at an explicit offset leaves Position where it was.
    EXPECT_EQ(pool.Position(), 0);
    pool.Close();
    EXPECT_EQ(ReadBytes(dir.File("a.dat")), std::string(5000, '\0') + "0123456789");
}

TEST(DataPool, AppendAcrossPageBoundaryReadsBackInOrder) {
    TempDir dir;
    TDataPool pool(dir.File("a.dat"));
    pool.Open();
    const std::string first = Pattern(kPage - 3, 1), second = Pattern(10, 2);
    // Append returns the offset it wrote to. The second append starts 3 bytes before the end of
    // page 0, so 3 of its bytes land in page 0 and 7 in page 1.
    EXPECT_EQ(pool.Append(first.data(), first.size()), 0);
    EXPECT_EQ(pool.Append(second.data(), second.size()), kPage - 3);
    std::string back(10, '\0');
    EXPECT_TRUE(pool.Read(back.data(), kPage - 3, 10));
    EXPECT_EQ(back, second);
    EXPECT_EQ(pool.Position(), 10);  // advances by count also for an explicit position
    pool.Close();
    EXPECT_EQ(ReadBytes(dir.File("a.dat")), first + second);
}

TEST(DataPool, ReadsAtPositionAndZerosBeyondEnd) {
    TempDir dir;
    test::WriteBytes(dir.File("a.dat"), "abcdef");
    TDataPool pool(dir.File("a.dat"));
    pool.Open();
    EXPECT_EQ(pool.Size(), 6);
    char buffer[4];
    // Reads at CurrentPosition continue one after another: the first gives "ab" and the second
    // "cd".
    pool.Read(buffer, TDataPool::CurrentPosition, 2);
    pool.Read(buffer + 2, TDataPool::CurrentPosition, 2);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Only offsets 4 and 5 exist, so the last two bytes of the buffer are filled with zeros.
    pool.Read(buffer, 4, 4);
    EXPECT_EQ(std::string(buffer, 4), std::string("ef\0\0", 4));
    pool.Close();
    EXPECT_EQ(ReadBytes(dir.File("a.dat")), "abcdef");  // reading never extends the file
}

// The least recently used page is written back when a ninth page is needed; pages beyond the
// end on disk stay in the cache until then.
TEST(DataPool, EvictsLeastRecentlyUsedPage) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    TDataPool pool(path);
    pool.Open();
    const std::string data = Pattern(8 * kPage, 3);
    pool.Append(data.data(), data.size());
    // All eight pages fit in the cache, so nothing has been written to disk yet.
    EXPECT_EQ(DiskSize(path), 0);
    char byte;
    pool.Read(&byte, 0, 1);  // page 0 becomes the most recently used
    pool.Append("x", 1);  // page 8 takes the place of page 1
    // Evicting page 1 writes it at offset kPage, which makes the file two pages long.
    EXPECT_EQ(DiskSize(path), 2 * kPage);
    // Only page 1's range is compared, because page 0 is still in the cache.
    EXPECT_EQ(ReadBytes(path).substr(kPage), data.substr(kPage, kPage));
    pool.Close();
    // Close writes every cached page, including page 8 with the single "x".
    EXPECT_EQ(ReadBytes(path), data + "x");
}

TEST(DataPool, FlushWritesDirtyPagesAndKeepsThem) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    TDataPool pool(path);
    pool.Open();
    // On an empty file this creates pages 0 to 3, with everything before offset 3 * kPage zero.
    pool.Write("abc", 3 * kPage, 3);
    // Flush must put the whole content on disk, including the zero pages in front of "abc".
    pool.Flush();
    EXPECT_EQ(ReadBytes(path), std::string(3 * kPage, '\0') + "abc");
    // Page 0 is still cached after Flush. This write marks it dirty again, and Close writes it.
    pool.Write("X", 1, 1);
    pool.Close();
    std::string expected = std::string(3 * kPage, '\0') + "abc";
    expected[1] = 'X';
    EXPECT_EQ(ReadBytes(path), expected);
}

// Scattered writes, appends and reads over many more pages than the cache holds, on an existing
// file and beyond its end, against an in-memory model of the file.
TEST(DataPool, ScatteredAccessMatchesModel) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    // Five full pages plus 123 bytes, so the last page of the existing file is only partly filled.
    std::string model = Pattern(5 * kPage + 123, 9);
    test::WriteBytes(path, model);
    // A fixed seed makes every run, and any failing step, reproducible.
    std::mt19937 random(12345);
    TDataPool pool(path);
    pool.Open();
    for (int step = 0; step < 3000; ++step) {
        // Kinds 0 to 3 write (40%), 4 and 5 append (20%), and 6 to 9 read (40%).
        const int kind = static_cast<int>(random() % 10);
        // Kind 0 uses up to 9000 bytes, enough to span several pages. Every other kind uses up to
        // 700 bytes, and count is never 0.
        const std::size_t count = 1 + random() % (kind == 0 ? 9000 : 700);
        const std::string data = Pattern(count, static_cast<unsigned>(step));
        if (kind < 4) {
            // A write may start up to three pages past the end. The model is then grown with
            // zeros, the same way the pool fills the gap.
            const std::size_t at = random() % (model.size() + 3 * kPage);
            pool.Write(data.data(), static_cast<std::int64_t>(at), static_cast<std::int64_t>(count));
            if (model.size() < at + count) model.resize(at + count, '\0');
            model.replace(at, count, data);
        } else if (kind < 6) {
            ASSERT_EQ(pool.Append(data.data(), static_cast<std::int64_t>(count)),
                      static_cast<std::int64_t>(model.size()));
            model += data;
        } else {
            // A read may start up to a page past the end. The expected result is the model's
            // slice, padded with zeros up to count.
            const std::size_t at = random() % (model.size() + kPage);
            // Prefilled with \1 so that any byte the read leaves unset is caught.
            std::string got(count, '\1');
            pool.Read(got.data(), static_cast<std::int64_t>(at), static_cast<std::int64_t>(count));
            std::string expected = at < model.size() ? model.substr(at, count) : std::string();
            expected.resize(count, '\0');
            ASSERT_EQ(got, expected) << "step " << step;
        }
        ASSERT_EQ(pool.Size(), static_cast<std::int64_t>(model.size()));
    }
    // Confirms the file grew well past the cache's eight pages, so eviction and reloading were
    // actually exercised.
    ASSERT_GT(model.size(), static_cast<std::size_t>(40 * kPage));
    pool.Close();
    EXPECT_EQ(ReadBytes(path), model);
}

TEST(DataPool, TruncateEmptiesFileAndDropsCache) {
    TempDir dir;
    const std::string path = dir.File("a.dat");
    test::WriteBytes(path, Pattern(3 * kPage, 1));
    TDataPool pool(path);
    pool.Open();
    pool.Write("zz", 10, 2);
    // Truncate also drops the cached "zz" write. If it didn't, Close would write that page back.
    pool.Truncate();
    EXPECT_EQ(pool.Size(), 0);
    pool.Append("new", 3);
    pool.Close();
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST(DataPool, ReopenSeesFileAsWritten) {
    TempDir dir;
    TDataPool pool(dir.File("a.dat"));
    pool.Open();
    pool.Append("hello", 5);
    pool.Close();
    EXPECT_FALSE(pool.IsOpen());
    // Size reports -1 while the pool is closed.
    EXPECT_EQ(pool.Size(), -1);
    // The same object can be opened again; it picks up the size that is now on disk.
    pool.Open();
    EXPECT_EQ(pool.Size(), 5);
    pool.Append(" world", 6);
    pool.Close();
    EXPECT_EQ(ReadBytes(dir.File("a.dat")), "hello world");
}

TEST(DataPool, DestructorWritesCache) {
    TempDir dir;
    {
        // The pool is never closed. Its destructor must write the cached append.
        TDataPool pool(dir.File("a.dat"));
        pool.Open();
        pool.Append("kept", 4);
    }
    EXPECT_EQ(ReadBytes(dir.File("a.dat")), "kept");
}

TEST(DataPool, Errors) {
    TempDir dir;
    TDataPool pool(dir.File("a.dat"));
    // Truncate on a pool that is not open fails, and the message starts with the file name.
    ExpectError<EDataPoolError>([&] { pool.Truncate(); }, dir.File("a.dat") + "\ris not opened.");
    pool.Open();
    ExpectError<EDataPoolError>([&] { pool.Open(); }, "DataPool is already opened.");
    const std::string missing = dir.File("no/such/folder.dat");
    TDataPool bad(missing);
    // Opening a file in a folder that doesn't exist reports the system error number in the
    // message.
    ExpectError<EDataPoolError>([&] { bad.Open(); }, "Beim Öffnen der Datei " + missing + " trat der Fehler 2 auf.");
    // A failed Open leaves the pool closed.
    EXPECT_FALSE(bad.IsOpen());
}

TEST(DataPool, FullDiskOnPageWrite) {
    // /dev/full can be opened, but every write to it fails because there is no space.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TDataPool pool("/dev/full");
    pool.Open();
    // The append only fills the cache, so the write error comes up when Close writes the page.
    pool.Append("abc", 3);
    ExpectError<EDataPoolError>([&] { pool.Close(); },
                                "In die Datei /dev/full kann nicht geschrieben werden, da nicht "
                                "genügend Speicherplatz zur Verfügung steht.");
    // Even after the write fails, Close leaves the pool closed.
    EXPECT_FALSE(pool.IsOpen());
}

}  // namespace
}  // namespace vk
