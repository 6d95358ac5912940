/*
 * Tests conversion between UTF-8 and the Windows1252 and Dos850 code pages: known characters in
 * both directions, replacement of characters a page lacks, invalid UTF-8, and a round trip of
 * every byte value. ToCodePageXml writes a missing character as a numeric character reference
 * instead of a replacement. The Utf8 helpers count, cut and slice by character, and each invalid
 * byte counts as one character.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// One expected pair: a UTF-8 text and its bytes in code page cp. Every case is checked in both
// directions.
struct CodePageCase {
    const char* utf8;
    CodePage cp;
    std::string bytes;
};

TEST(CodePage, KnownCharactersBothDirections) {
    const CodePageCase cases[] = {
        {"Straße", CodePage::Windows1252,
         "Stra\xDF"
         "e"},
        {"Straße", CodePage::Dos850,
         "Stra\xE1"
         "e"},
        {"ÄÖÜäöü", CodePage::Windows1252, "\xC4\xD6\xDC\xE4\xF6\xFC"},
        {"ÄÖÜäöü", CodePage::Dos850, "\x8E\x99\x9A\x84\x94\x81"},
        {"10 €", CodePage::Windows1252, "10 \x80"},
        {"„Zitat“ – …", CodePage::Windows1252, "\x84Zitat\x93 \x96 \x85"},
        {"╔═╗", CodePage::Dos850, "\xC9\xCD\xBB"},
        {"", CodePage::Dos850, ""},
    };
    // One target refilled case after case, as record parsers do: nothing of the longer text before stays.
    std::string reused = "a longer text than any of the cases";
    // Each case is checked three ways: encoding, decoding into a new string, and decoding into the
    // reused string.
    for (const auto& c : cases) {
        EXPECT_EQ(ToCodePage(c.utf8, c.cp), c.bytes) << c.utf8;
        EXPECT_EQ(FromCodePage(c.bytes, c.cp), c.utf8) << c.utf8;
        AssignFromCodePage(reused, c.bytes, c.cp);
        EXPECT_EQ(reused, c.utf8) << c.utf8;
    }
}

TEST(CodePage, MissingCharacters) {
    // A character the page lacks becomes '?' by default, or the character passed as the third
    // argument.
    EXPECT_EQ(ToCodePage("10 €", CodePage::Dos850), "10 ?");
    EXPECT_EQ(ToCodePage("a€b", CodePage::Dos850, '_'), "a_b");
    EXPECT_EQ(ToCodePage("Ω", CodePage::Windows1252), "?");
    // A character outside the Basic Multilingual Plane takes four UTF-8 bytes yet still yields a
    // single '?'.
    EXPECT_EQ(ToCodePage("😀", CodePage::Windows1252), "?");
    // A missing character becomes a decimal reference to its code point; the other characters are
    // encoded as usual.
    EXPECT_EQ(ToCodePageXml("10 € Ω ä", CodePage::Dos850), "10 &#8364; &#937; \x84");
    EXPECT_EQ(ToCodePageXml("€😀", CodePage::Windows1252), "\x80&#128512;");
}

TEST(CodePage, InvalidUtf8IsTakenAsWindows1252) {
    // A stray Latin-1 byte, a truncated sequence and an overlong '/' each count as one 1252 byte.
    EXPECT_EQ(ToCodePage("a\xE4"
                         "b",
                         CodePage::Windows1252),
              "a\xE4"
              "b");
    // In 850 the stray byte is first read as a 1252 character and then encoded in 850, so its byte
    // value changes.
    EXPECT_EQ(ToCodePage("a\xE4"
                         "b",
                         CodePage::Dos850),
              "a\x84"
              "b");
    EXPECT_EQ(ToCodePage("\xC3", CodePage::Windows1252), "\xC3");
    EXPECT_EQ(ToCodePage("\xC0\xAF", CodePage::Windows1252), "\xC0\xAF");
    EXPECT_EQ(ToCodePage("\xED\xA0\x80", CodePage::Windows1252), "\xED\xA0\x80");  // surrogate
}

TEST(CodePage, EveryByteRoundTrips) {
    for (CodePage cp : {CodePage::Windows1252, CodePage::Dos850}) {
        std::string all;
        // All 256 byte values in order, the zero byte included.
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
        const std::string utf8 = FromCodePage(all, cp);
        // Each byte decodes to exactly one character, so encoding must give the same 256 bytes
        // back, also through the XML variant, which then has no reference to write.
        EXPECT_EQ(Utf8Length(utf8), 256u);
        EXPECT_EQ(ToCodePage(utf8, cp), all);
        EXPECT_EQ(ToCodePageXml(utf8, cp), all);
    }
}

TEST(CodePage, TablesAgreeOnSharedCharacters) {
    // Every 850 character that 1252 also has must survive 850 -> UTF-8 -> 1252 -> UTF-8 -> 850.
    int shared = 0;
    for (int b = 0x80; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string text = FromCodePage(one, CodePage::Dos850);
        const std::string ansi = ToCodePage(text, CodePage::Windows1252);
        // A '?' marks an 850 character that 1252 lacks; such characters are skipped and only the
        // shared ones are counted.
        if (ansi == "?") continue;
        ++shared;
        EXPECT_EQ(ToCodePage(FromCodePage(ansi, CodePage::Windows1252), CodePage::Dos850), one) << b;
    }
    // More than 60 shared characters keeps the loop from passing by skipping nearly everything.
    EXPECT_GT(shared, 60);
}

TEST(Utf8, CountsCharactersNotBytes) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("Müller"), 6u);
    // The euro sign and the emoji take three and four bytes but count as one character each.
    EXPECT_EQ(Utf8Length("€😀"), 2u);
    EXPECT_EQ(Utf8Length("a\xE4"
                         "b\xC3"),
              4u);  // invalid bytes count one each
    EXPECT_EQ(Utf8Left("Müller", 2), "Mü");
    EXPECT_EQ(Utf8Left("Müller", 0), "");
    EXPECT_EQ(Utf8Left("Müller", 99), "Müller");
    // Utf8Mid takes a zero-based start and a length in characters: from index 2, four characters.
    EXPECT_EQ(Utf8Mid("Größenänderung", 2, 4), "ößen");
    // A start at or past the end gives an empty string rather than an error.
    EXPECT_EQ(Utf8Mid("äöü", 3, 1), "");
    EXPECT_EQ(Utf8Mid("äöü", 9, 1), "");
    // An invalid byte in the middle is a character of its own and comes out unchanged.
    EXPECT_EQ(Utf8Mid("ä\xFFü", 1, 1), "\xFF");
}

}  // namespace
}  // namespace vk
