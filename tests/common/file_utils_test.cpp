/*
 * Tests the file and folder helpers: path joining and name checks with their German messages, and
 * existence and size queries. They also cover deleting files and folders without following links
 * out of the tree, listing, unique and temporary names, the private temporary folder, and raising
 * the open-file limit. FileUtilsTest gives each test its own folder under the system temp
 * directory and removes it afterwards. EnvVar sets or clears an environment variable for one scope
 * and then puts the previous value back.
 */
#include "common/file_utils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace vk {
namespace {
namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vk-file-utils-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700, so pattern
        // holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are added first so that a folder a test made read-only can still be
        // emptied; ec swallows errors so teardown never throws.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    // Joins with a plain slash, since root_ never ends in one.
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    void Write(const std::string& name, const std::string& content = "x") const {
        std::ofstream(Path(name)) << content;
    }
    std::string root_;
};

// Sets an environment variable for one scope.
class EnvVar {
public:
    // The old value is saved before the change; a null value unsets the variable.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restores the saved value, or unsets the variable if it was not set before.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Points at the caller's string, which must outlive the object; the tests pass literals and
    // c_str of live strings.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FilePaths, PathCombine) {
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    };
    // Separators at the join collapse to one and a trailing slash on the name is dropped. An empty
    // folder gives the bare name without a leading slash, and an empty name leaves a trailing
    // slash.
    const Case cases[] = {
        {"/tmp", "a.txt", "/tmp/a.txt"}, {"/tmp/", "/a.txt/", "/tmp/a.txt"}, {"/tmp//", "sub/a.txt", "/tmp/sub/a.txt"},
        {"", "/a.txt", "a.txt"},         {"/", "a.txt", "/a.txt"},           {"rel", "a", "rel/a"},
        {"/tmp", "", "/tmp/"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathCombine(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(FilePaths, ValidNames) {
    // Each of the nine characters named in the file rule becomes an underscore; non-ASCII letters
    // and '&' are kept.
    EXPECT_EQ(MakeValidFileName("a\\b/c:d*e?f\"g<h>i|j.txt"), "a_b_c_d_e_f_g_h_i_j.txt");
    EXPECT_EQ(MakeValidFileName("Müller & Söhne.csv"), "Müller & Söhne.csv");
    EXPECT_TRUE(IsValidFileName("Export 2011.xls"));
    EXPECT_FALSE(IsValidFileName(""));
    EXPECT_FALSE(IsValidFileName("a:b"));
    // A zero byte inside the name makes it invalid; the explicit length keeps that byte in the
    // string.
    EXPECT_FALSE(IsValidFileName(std::string("a\0b", 3)));
    EXPECT_TRUE(IsValidPath("/home/user/Daten"));
    // A path must not contain an empty component, a wildcard or a backslash.
    EXPECT_FALSE(IsValidPath("/home//user"));
    EXPECT_FALSE(IsValidPath("/home/us?er"));
    EXPECT_FALSE(IsValidPath("/home/a\\b"));
}

TEST_F(FileUtilsTest, CheckFileAndFolderNames) {
    Write("da.txt");
    const std::string fileRule = "\r\nFolgende Zeichen sind nicht erlaubt: \\ / : * ? \" < > |";
    // The folder list names a doubled slash and leaves out the colon and the single slash, which
    // folder paths may contain.
    const std::string folderRule = "\r\nFolgende Zeichen sind nicht erlaubt: // \\ * ? \" < > |";
    struct Case {
        std::string path;
        bool allowRelative, mustExist, folderMustExist;
        std::string message;  // empty: valid
    };
    // Without allowRelative, a path lacking the leading slash is reported as having no drive.
    // folderMustExist decides whether a missing folder is an error. An empty name, a blank name or
    // one starting with a dot counts as no file name.
    const Case cases[] = {
        {"", false, false, false, "Es wurde kein Verzeichnis angegeben."},
        {"", true, false, false, "Es wurde kein Dateiname angegeben."},
        {"export.csv", false, false, false, "Es wurde kein Laufwerk angegeben."},
        {"daten/export.csv", false, false, false, "Es wurde kein Laufwerk angegeben."},
        {"export.csv", true, false, false, ""},
        {"/tmp/export.csv", false, false, false, ""},
        {"/export.csv", false, false, false, ""},
        {"/tmp/a?b/export.csv", false, false, false, "\"/tmp/a?b/\" ist kein gültiger Verzeichnisname." + folderRule},
        {"/tmp//export.csv", false, false, false, "\"/tmp//\" ist kein gültiger Verzeichnisname." + folderRule},
        {root_ + "/fehlt/x.csv", false, false, true, "Das Verzeichnis \"" + root_ + "/fehlt/\" existiert nicht."},
        {root_ + "/fehlt/x.csv", false, false, false, ""},
        {"/tmp/", false, false, false, "Es wurde kein Dateiname angegeben."},
        {"/tmp/   ", false, false, false, "Es wurde kein Dateiname angegeben."},
        {"/tmp/.hidden", false, false, false, "Es wurde kein Dateiname angegeben."},
        {"/tmp/a:b.csv", false, false, false, "\"a:b.csv\" ist kein gültiger Dateiname." + fileRule},
        {"/tmp/a\\b.csv", false, false, false, "\"a\\b.csv\" ist kein gültiger Dateiname." + fileRule},
        {"a|b.csv", true, false, false, "\"a|b.csv\" ist kein gültiger Dateiname." + fileRule},
        {root_ + "/fehlt.txt", false, true, true, "Die Datei \"" + root_ + "/fehlt.txt\" existiert nicht."},
        {root_ + "/da.txt", false, true, true, ""},
    };
    // The message of a thrown EFileError is compared; an empty message means nothing was thrown.
    for (const auto& c : cases) {
        std::string message;
        try {
            CheckFileName(c.path, c.allowRelative, c.mustExist, c.folderMustExist);
        } catch (const EFileError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.path;
    }
    EXPECT_THROW(CheckFolderName("", false), EFileError);
    // With true the folder must exist, as the missing nix folder below shows; root_ and / both
    // exist.
    EXPECT_NO_THROW(CheckFolderName(root_, true));
    EXPECT_NO_THROW(CheckFolderName("/", true));
    try {
        CheckFolderName("daten", false);
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "Es wurde kein Laufwerk angegeben.");
    }
    try {
        CheckFolderName(root_ + "/nix", true);
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Das Verzeichnis \"" + root_ + "/nix\" existiert nicht.");
    }
}

TEST_F(FileUtilsTest, ExistenceAndSize) {
    Write("a.txt", "12345");
    fs::create_directory(Path("sub"));
    EXPECT_TRUE(FileExistsQuiet(Path("a.txt")));
    // The quiet checks tell kinds apart: a folder is not a file and a file is not a folder, while
    // PathExists accepts either.
    EXPECT_FALSE(FileExistsQuiet(Path("sub")));
    EXPECT_TRUE(DirectoryExistsQuiet(Path("sub")));
    EXPECT_FALSE(DirectoryExistsQuiet(Path("a.txt")));
    EXPECT_TRUE(PathExists(Path("sub")));
    EXPECT_FALSE(PathExists(Path("nix")));
    EXPECT_EQ(FileSize(Path("a.txt")), 5);
    // Returns -1 for both a missing path and a folder.
    EXPECT_EQ(FileSize(Path("nix")), -1);
    EXPECT_EQ(FileSize(Path("sub")), -1);
    // SetReadOnly clears the owner write bit and sets it again when given false; a missing file
    // returns false.
    ASSERT_TRUE(SetReadOnly(Path("a.txt")));
    EXPECT_EQ(fs::status(Path("a.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
    ASSERT_TRUE(SetReadOnly(Path("a.txt"), false));
    EXPECT_NE(fs::status(Path("a.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(SetReadOnly(Path("nix")));
}

TEST_F(FileUtilsTest, DeleteFileChecked) {
    // A missing file is not an error.
    EXPECT_NO_THROW(DeleteFileChecked(Path("nix")));
    Write("a.txt");
    SetReadOnly(Path("a.txt"));
    DeleteFileChecked(Path("a.txt"), false, true);
    EXPECT_FALSE(PathExists(Path("a.txt")));
    fs::create_directory(Path("sub"));
    try {
        DeleteFileChecked(Path("sub"));
        ADD_FAILURE();
    } catch (const EFileError& e) {
        // Only the start of the message up to the CR LF is compared; what follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Die Datei \"" + Path("sub") + "\" kann nicht gelöscht werden.\r\n", 0),
                  0u)
            << e.what();
    }
    // With the second argument true, a folder is accepted without an error.
    EXPECT_NO_THROW(DeleteFileChecked(Path("sub"), true));
}

TEST_F(FileUtilsTest, DeleteFolderStaysInside) {
    fs::create_directories(Path("tree/a/b"));
    fs::create_directories(Path("outside"));
    Write("outside/keep.txt");
    Write("tree/1.txt");
    Write("tree/a/2.txt");
    Write("tree/a/b/3.txt");
    fs::create_directory_symlink(Path("outside"), Path("tree/a/link"));
    fs::create_symlink(Path("outside/keep.txt"), Path("tree/filelink"));

    // With the second argument false, subfolders stay: only direct entries that are not folders
    // go, and a link to a file is removed without its target.
    EXPECT_EQ(DeleteFolderContents(Path("tree"), false, false), 2);  // 1.txt and filelink
    EXPECT_TRUE(PathExists(Path("tree/a/2.txt")));
    EXPECT_THROW(DeleteFolderContents(Path("tree"), false, true), EFileError);  // not empty
    // 2.txt, 3.txt, b, link, a and the folder itself
    EXPECT_EQ(DeleteFolderContents(Path("tree"), true, true), 6);
    EXPECT_FALSE(PathExists(Path("tree")));
    // The directory link was removed as a link, so the file outside the tree survives.
    EXPECT_TRUE(FileExistsQuiet(Path("outside/keep.txt")));

    // A link given as the folder: the target survives, the link goes.
    fs::create_directory_symlink(Path("outside"), Path("alias"));
    EXPECT_TRUE(DeleteFolder(Path("alias")));
    EXPECT_FALSE(fs::is_symlink(Path("alias")));
    EXPECT_TRUE(FileExistsQuiet(Path("outside/keep.txt")));
    // A missing folder counts zero deletions and throws nothing, even when the folder itself
    // should go.
    EXPECT_EQ(DeleteFolderContents(Path("nix"), true, true), 0);
}

TEST_F(FileUtilsTest, DeleteFolderReportsErrors) {
    // Root passes permission checks, so the locked folder could be deleted and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root may delete anything";
    fs::create_directories(Path("locked/sub"));
    Write("locked/sub/x.txt");
    // Without write permission on sub, x.txt cannot be removed from it.
    fs::permissions(Path("locked/sub"), fs::perms::owner_read | fs::perms::owner_exec);
    // Without the second argument the failure is reported by returning false; with true it is
    // thrown.
    EXPECT_FALSE(DeleteFolder(Path("locked")));
    EXPECT_THROW(DeleteFolder(Path("locked"), true), EFileError);
    // Rights are given back so that TearDown can remove the tree.
    fs::permissions(Path("locked/sub"), fs::perms::owner_all);
}

TEST_F(FileUtilsTest, ListFiles) {
    fs::create_directories(Path("d/b"));
    Write("d/z.txt");
    Write("d/b/y.txt");
    Write("d/a.txt");
    std::vector<std::string> list{"vorher"};
    // ListFiles appends, so the existing entry stays first. Entries then follow in sorted order,
    // each folder directly followed by its contents.
    ListFiles(Path("d"), list);
    const std::vector<std::string> expected{"vorher", Path("d/a.txt"), Path("d/b"), Path("d/b/y.txt"), Path("d/z.txt")};
    EXPECT_EQ(list, expected);
    list.clear();
    // With true, only folders are listed.
    ListFiles(Path("d"), list, true);
    EXPECT_EQ(list, std::vector<std::string>{Path("d/b")});
    // A missing folder adds nothing and does not throw.
    ListFiles(Path("nix"), list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(FileUtilsTest, UniqueNameAndTempFile) {
    EXPECT_EQ(UniqueName(root_, "ovfc.tmp", "ovfc%d.tmp"), Path("ovfc.tmp"));
    fs::create_directory(Path("ovfc.tmp"));
    Write("ovfc2.tmp");
    // An existing folder blocks the plain name as a file would, ovfc1.tmp is not chosen and
    // ovfc2.tmp is taken, so the result is ovfc3.tmp; a trailing slash on the folder changes
    // nothing.
    EXPECT_EQ(UniqueName(root_ + "/", "ovfc.tmp", "ovfc%d.tmp"), Path("ovfc3.tmp"));
    // Creates an empty file whose name starts with tmp inside the folder, a different one on each
    // call; a missing folder throws.
    const std::string temp = TempFileName(root_);
    EXPECT_EQ(temp.rfind(root_ + "/tmp", 0), 0u);
    EXPECT_EQ(FileSize(temp), 0);
    EXPECT_NE(TempFileName(root_), temp);
    EXPECT_THROW(TempFileName(Path("nix")), EFileError);
}

TEST_F(FileUtilsTest, TempFolderIsPrivate) {
    const std::string runtime = Path("run");
    fs::create_directory(runtime);
    {
        // With XDG_RUNTIME_DIR set, the folder is made inside it with owner-only rights; lstat
        // would show a link as a link.
        EnvVar xdg("XDG_RUNTIME_DIR", runtime.c_str());
        const std::string folder = TempFolder();
        EXPECT_EQ(folder, runtime + "/velorand-konverter");
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(TempFolder(), folder);  // the existing folder is accepted again
        // Without an argument, TempFileName still creates an empty file.
        EXPECT_EQ(FileSize(TempFileName()), 0);
    }
    {
        // No runtime folder: $TMPDIR/velorand-<uid>; a loosened mode is tightened again.
        EnvVar xdg("XDG_RUNTIME_DIR", nullptr);
        EnvVar tmp("TMPDIR", root_.c_str());
        const std::string expected = Path("velorand-" + std::to_string(::geteuid()));
        fs::create_directory(expected);
        // perms::all opens the folder to everyone; TempFolder must cut it back to owner-only.
        fs::permissions(expected, fs::perms::all);
        EXPECT_EQ(TempFolder(), expected);
        EXPECT_EQ(fs::status(expected).permissions(), fs::perms::owner_all);
    }
    {
        // A link planted where the folder belongs is refused.
        fs::create_directory(Path("elsewhere"));
        fs::create_directory(Path("run2"));
        fs::create_directory_symlink(Path("elsewhere"), Path("run2/velorand-konverter"));
        EnvVar xdg("XDG_RUNTIME_DIR", Path("run2").c_str());
        EXPECT_THROW(TempFolder(), Exception);
    }
    if (::geteuid() == 0) {
        // A folder of another user is refused too (only root can set the scene).
        fs::create_directories(Path("run3/velorand-konverter"));
        ASSERT_EQ(::chown(Path("run3/velorand-konverter").c_str(), 65534, 65534), 0);
        EnvVar xdg("XDG_RUNTIME_DIR", Path("run3").c_str());
        EXPECT_THROW(TempFolder(), Exception);
    }
}

// The open-file limit goes up to what the system grants: a lowered soft limit is raised to the
// hard one, and a limit already there stays.
TEST(OpenFileLimitTest, SoftLimitIsRaisedToTheHardLimit) {
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    // With a hard limit of 64 or less, the first round could not lower the soft limit below the
    // hard one.
    if (original.rlim_max <= 64) GTEST_SKIP() << "hard limit too low to lower the soft one";
    // Two rounds, one with the soft limit lowered to 64 and one with it already at the hard limit;
    // both must end at the hard limit with the hard limit unchanged.
    for (const rlim_t soft : {rlim_t{64}, original.rlim_max}) {
        const rlimit lowered{soft, original.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const long reported = RaiseOpenFileLimit();
        rlimit now{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
        EXPECT_EQ(now.rlim_cur, original.rlim_max) << soft;
        EXPECT_EQ(now.rlim_max, original.rlim_max) << soft;
        // The returned value is compared only when the limit is not RLIM_INFINITY.
        if (now.rlim_cur != RLIM_INFINITY) {
            EXPECT_EQ(reported, static_cast<long>(now.rlim_cur)) << soft;
        }
    }
    // The original limits are restored for the rest of the test run.
    setrlimit(RLIMIT_NOFILE, &original);
}

}  // namespace
}  // namespace vk
