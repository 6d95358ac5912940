/*
 * Tests for TAtomicFile and TOutputFileSet. Writes go to a staged file beside the target, and the
 * target changes only when Commit or CommitAll replaces it; an object destroyed without a commit
 * leaves the target as it was and removes its staged file. EntryCount counts the folder's entries,
 * which shows when a staged file exists and that none is left behind. The set tests stage several
 * targets and check that nothing changes without CommitAll. They also hook BeforeEachStep to
 * inspect every folder state the commit passes through.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/test_folder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TestFolder;

// Counts every entry, hidden and staged files included, since the iterator skips only the . and ..
// entries.
std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, TargetChangesOnlyOnCommit) {
    TestFolder dir;
    const std::string target = dir.Write("out.txt", "old");
    {
        TAtomicFile file(target);
        file.Write("new content");
        // While uncommitted, the target keeps the old text and the folder holds a second entry,
        // the staged file.
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(EntryCount(dir.Path()), 2u);
        // After Commit the staged file has taken the target's place, so one entry remains once the
        // object is gone.
        file.Commit();
    }
    EXPECT_EQ(ReadFile(target), "new content");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFile, WithoutCommitTheTargetStaysAndNothingIsLeft) {
    TestFolder dir;
    const std::string target = dir.Write("out.txt", "old");
    {
        TAtomicFile file(target);
        file.Write("half");
    }
    // The destructor ran without Commit: the old content stays and the staged file is gone.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    { TAtomicFile file((dir.Path() / "new.txt").string()); }
    // Even for a target that does not exist yet, an uncommitted object leaves no file behind.
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFile, NewFileModeFollowsTheUmaskAndALinkStaysALink) {
    TestFolder dir;
    const std::string real = dir.Write("real.txt", "old");
    const fs::path link = dir.Path() / "link.txt";
    fs::create_symlink(real, link);
    // The mask is changed only around the write and restored before the assertions, so the rest of
    // the process keeps its mask.
    const mode_t old = ::umask(027);
    {
        TAtomicFile file(link.string());
        file.Write("via link");
        file.Commit();
    }
    ::umask(old);
    // Committing through a symbolic link writes the file it points to and keeps the link in place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "via link");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // Group read stays, while group write and every bit for others are cleared by the 027 mask.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, MissingFolderRaisesWithTheSystemError) {
    TestFolder dir;
    try {
        // The constructor throws at once for a target in a missing folder, before any Write.
        TAtomicFile file((dir.Path() / "missing" / "out.txt").string());
        FAIL() << "no error";
    } catch (const EAtomicFileError& e) {
        // The exception carries the errno of the failing call, and its message names the file.
        EXPECT_EQ(e.SystemError, ENOENT);
        EXPECT_NE(std::string(e.what()).find("out.txt"), std::string::npos);
    }
}

TEST(OutputFileSet, AllTargetsChangeTogetherOrNone) {
    TestFolder dir;
    const std::string a = dir.Write("a.txt", "old a");
    const std::string b = dir.Write("b.INF", "old b");
    {
        TOutputFileSet set;
        // Stage returns a stream for the target's staged copy; writing to it leaves the target
        // untouched.
        std::ofstream(set.Stage(a), std::ios::binary) << "new a";
        std::ofstream(set.Stage(b), std::ios::binary) << "new b";
        // Staging the same target twice returns the same stream, and Targets keeps the order of
        // first staging.
        EXPECT_EQ(&set.Stage(a), &set.Stage(a));
        EXPECT_EQ(set.Targets(), (std::vector<std::string>{a, b}));
    }
    // The set went out of scope without CommitAll: both old files stay and no staged copy remains.
    EXPECT_EQ(ReadFile(a), "old a");
    EXPECT_EQ(ReadFile(b), "old b");
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
    TOutputFileSet set;
    std::ofstream(set.Stage(a), std::ios::binary) << "new a";
    std::ofstream(set.Stage(b), std::ios::binary) << "new b";
    // CommitAll replaces every staged target; two entries afterwards show that no staged copy is
    // left.
    set.CommitAll();
    EXPECT_EQ(ReadFile(a), "new a");
    EXPECT_EQ(ReadFile(b), "new b");
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

// A process killed at any moment of the commit leaves the old files, the new ones, or data
// without descriptions, but never a description beside data it does not describe: every state
// the folder passes through is looked at.
TEST(OutputFileSet, NoMomentShowsADescriptionOfOtherData) {
    TestFolder dir;
    const std::string data = dir.Write("a.txt", "old");
    const std::string companions[] = {dir.Write("a.INF", "old"), dir.Write("a-descr.txt", "old")};
    TOutputFileSet set;
    for (const std::string& target : {data, companions[0], companions[1]})
        std::ofstream(set.Stage(target), std::ios::binary) << "new";
    int moments = 0;
    // Each call counts one moment and checks that every companion present matches the data file; a
    // companion that is missing at that moment is allowed.
    const auto check = [&] {
        ++moments;
        const std::string dataState = ReadFile(data);
        for (const std::string& companion : companions) {
            if (!std::filesystem::exists(companion)) continue;
            EXPECT_EQ(ReadFile(companion), dataState) << companion << " at moment " << moments;
        }
    };
    // BeforeEachStep runs before each step of the commit; the extra call after CommitAll covers
    // the final state.
    set.BeforeEachStep = check;
    set.CommitAll();
    check();
    // This needs at least three hook calls during the commit, plus the final check.
    EXPECT_GE(moments, 4);
    for (const std::string& target : {data, companions[0], companions[1]}) EXPECT_EQ(ReadFile(target), "new");
    // Three entries: the three targets, with no staged copy left.
    EXPECT_EQ(EntryCount(dir.Path()), 3u);
}

// While the new files are flushed on another thread, the cache of the files they replace is let
// go: that never blocks on a target nobody writes to (a named pipe) nor changes a target.
TEST(OutputFileSet, CommitWhileSyncingReplacesEveryKindOfTarget) {
    TestFolder dir;
    const std::string plain = dir.Write("a.txt", "old a");
    const std::string pipe = (dir.Path() / "b.txt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string missing = (dir.Path() / "c.txt").string();
    TOutputFileSet set;
    for (const std::string& target : {plain, pipe, missing})
        std::ofstream(set.Stage(target), std::ios::binary) << "new";
    int calls = 0;
    // The callback given to CommitAll must run at least once while the commit is under way.
    set.CommitAll([&] { ++calls; });
    EXPECT_GE(calls, 1);
    // The pipe and the missing file end up holding the new text, just like the plain file.
    for (const std::string& target : {plain, pipe, missing}) EXPECT_EQ(ReadFile(target), "new") << target;
    EXPECT_EQ(EntryCount(dir.Path()), 3u);
}

}  // namespace
}  // namespace vk
