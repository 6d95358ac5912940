// Every writer that meets a file that cannot grow (a full disk, a file size limit) ends the
// export with a German sentence naming the file the user chose, and no library writes its own
// diagnostics to standard error. The file size limit is set in a child process, so that this
// process and its other tests keep writing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/error_texts.h"
#include "export/export_formats.h"
#include "export/filter_test_util.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

using test::Column;

class WriteFailureTest : public test::FilterTest {
protected:
    struct Outcome {
        std::string message;  // what the export raised
        std::string standardError;  // what was written to standard error meanwhile
    };

    // Exports `rows` rows in format `formatId` to `target` in a child process whose files may not
    // grow beyond `limit` bytes.
    Outcome ExportWithSizeLimit(int formatId, const std::string& target, int rows, rlim_t limit) {
        const std::string messageFile = Path("message.txt");
        const std::string errorFile = Path("stderr.txt");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::freopen(errorFile.c_str(), "w", stderr);
            std::string message = "no error";
            {
                const rlimit size{limit, limit};
                std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails with EFBIG
                ::setrlimit(RLIMIT_FSIZE, &size);
                try {
                    std::unique_ptr<TExportFilter> filter = ExportFormatOf(formatId).Create(target);
                    SetColumns(*filter, {{"Name", dtAlphanumeric}, {"Nummer", dtInteger}});
                    filter->Open();
                    for (int i = 0; i < rows; ++i)
                        AppendRow(*filter, {"Musterfrau-Beispielname " + std::to_string(i * 7919), std::to_string(i)});
                    filter->Close();
                } catch (const std::exception& e) {
                    message = UserErrorText(e);
                }
                const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &unlimited);
            }
            std::fflush(stderr);
            std::ofstream(messageFile, std::ios::binary) << message;
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return {ReadBytes(messageFile), ReadBytes(errorFile)};
    }
};

TEST_F(WriteFailureTest, WorkbooksSayInGermanWhyTheyCannotBeWritten) {
    const int formats[] = {kExcel5FormatID, kExcel97FormatID, kXlsxFormatID, kDelimitedFormatID, kXmlFormatID};
    for (const int format : formats) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        const std::string target = Path("ziel-" + std::to_string(format));
        const Outcome outcome = ExportWithSizeLimit(format, target, 12000, 4096);
        EXPECT_EQ(outcome.standardError, "");
        if (format == kXmlFormatID)  // the XML writer names the file without the reason
            EXPECT_EQ(outcome.message, "Die Datei \"" + target + "\" kann nicht geschrieben werden.");
        else
            EXPECT_EQ(outcome.message, FileErrorText(error_texts::kWriteFailed, target, EFBIG));
    }
}

}  // namespace
}  // namespace vk
