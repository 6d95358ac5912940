#include "export/export_file.h"

#include <string>

#include "filter_test_util.h"

namespace vk::test {
namespace {

// The data pool error `open` raises; empty when it succeeds.
template <class Open>
std::string ErrorOf(Open open) {
    try {
        open();
        return {};
    } catch (const EDataPoolError& e) {
        return e.what();
    }
}

TEST_F(FilterTest, ExportFileFailsLikeTheDataPool) {
    std::filesystem::create_directory(Path("ordner"));
    for (const std::string& path : {Path("ordner"), Path("fehlt/datei.txt"), std::string("/dev/full")}) {
        // The data pool opened and emptied as the writers did before they had their own file.
        const std::string expected = ErrorOf([&] {
            TDataPool pool(path);
            pool.Open();
            pool.Truncate();
        });
        EXPECT_FALSE(expected.empty()) << path;
        EXPECT_EQ(ErrorOf([&] {
                      TExportFile file(path);
                      file.Open();
                      file.Close();
                  }),
                  expected)
            << path;
    }
    TExportFile closed(Path("zu.txt"));
    EXPECT_THROW(closed.WriteAt(0, "x"), EDataPoolError);
}

// Bytes beyond the buffer size are written in order; WriteAt overwrites what is already there;
// an existing file is emptied and a file left without Close keeps everything appended.
TEST_F(FilterTest, ExportFileWritesThroughItsBuffer) {
    std::ofstream(Path("a.bin")) << std::string(3 * TExportFile::kBufferSize, 'z');
    std::string expected;
    {
        TExportFile file(Path("a.bin"));
        file.Open();
        EXPECT_TRUE(file.IsOpen());
        for (int i = 0; expected.size() < 2 * TExportFile::kBufferSize + 100; ++i) {
            const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26);
            if (i % 2)
                file.Append(piece);
            else {
                file.Buffer() += piece;
                file.Commit();
            }
            expected += piece;
        }
        file.WriteAt(1, "KOPF");
        expected.replace(1, 4, "KOPF");
        file.Append("Ende");
        expected += "Ende";
    }
    EXPECT_EQ(ReadBytes(Path("a.bin")), expected);
}

}  // namespace
}  // namespace vk::test
