/*
 * Tests that UserErrorText turns each kind of exception into a German sentence for the user, and
 * that FileErrorText builds the sentences for failed file operations. A project Exception keeps
 * its own text and memory failures share one sentence. System and filesystem errors show their
 * numeric code, and any other exception gets a general sentence.
 */
#include "common/error_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "common/exception.h"

namespace vk {
namespace {

// No text of the standard library reaches the user: each becomes a German sentence.
TEST(UserErrorText, EveryFailureReadsInGerman) {
    // Each pair is an exception and the exact text expected; std::length_error gets the same
    // sentence as std::bad_alloc.
    const std::pair<std::exception_ptr, std::string> cases[] = {
        {std::make_exception_ptr(Exception("Die Datei fehlt.")), "Die Datei fehlt."},
        {std::make_exception_ptr(std::bad_alloc()), "Es steht nicht genügend Arbeitsspeicher zur Verfügung."},
        {std::make_exception_ptr(std::length_error("basic_string::_M_create")),
         "Es steht nicht genügend Arbeitsspeicher zur Verfügung."},
        {std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category(), "thread")),
         "Es ist ein Systemfehler aufgetreten (Fehler 11)."},
        {std::make_exception_ptr(
             std::filesystem::filesystem_error("cannot open", std::make_error_code(std::errc::permission_denied))),
         "Es ist ein Systemfehler aufgetreten (Fehler 13)."},
        {std::make_exception_ptr(std::runtime_error("something broke")), "Es ist ein unerwarteter Fehler aufgetreten."},
    };
    // Each exception is rethrown and caught as std::exception, so the mapping must work from a
    // base-class reference.
    for (const auto& [error, expected] : cases) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            EXPECT_EQ(UserErrorText(e), expected);
        }
    }
}

TEST(FileErrorText, FullDiskHasItsOwnSentence) {
    // A bar in the name is marked to be shown as one in a message box.
    const std::string full =
        "In die Datei /d/a\\|b.txt kann nicht geschrieben werden, da nicht genügend Speicherplatz zur Verfügung steht.";
    // ENOSPC and EDQUOT give the same full-disk sentence whether writing or creating failed.
    EXPECT_EQ(FileErrorText(error_texts::kWriteFailed, "/d/a|b.txt", ENOSPC), full);
    EXPECT_EQ(FileErrorText(error_texts::kCreateFailed, "/d/a|b.txt", EDQUOT), full);
    // Other codes use the operation's own sentence with the error number, as EACCES and EXDEV show
    // here.
    EXPECT_EQ(FileErrorText(error_texts::kCreateFailed, "/d/x", EACCES),
              "Beim Anlegen der Datei /d/x trat der Fehler 13 auf.");
    EXPECT_EQ(FileErrorText(error_texts::kReplaceFailed, "/d/x", EXDEV),
              "Beim Ersetzen der Datei /d/x trat der Fehler 18 auf.");
}

}  // namespace
}  // namespace vk
