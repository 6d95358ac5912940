/*
 * Checks that Format expands percent specifiers into text. A specifier may carry an argument
 * index, a left-align flag, a width, a precision and star widths. Widths count characters,
 * decimals use a comma, and %n groups thousands with dots. Every unusable specifier raises
 * EFormatError, whose message names the format.
 */
#include "common/format.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Format, Conversions) {
    EXPECT_EQ(Format("Datensatzlänge         : %d Bytes", 1589), "Datensatzlänge         : 1589 Bytes");
    EXPECT_EQ(Format("%s (Zeile %d Spalte %d)", "Fehler", 3, 14), "Fehler (Zeile 3 Spalte 14)");
    EXPECT_EQ(Format("Beim Öffnen von %0:s ist ein Fehler (%1:d) aufgetreten:\r\n%2:s.", "a.txt", 2, "weg"),
              "Beim Öffnen von a.txt ist ein Fehler (2) aufgetreten:\r\nweg.");
    // %1:s takes "b" and %0:s takes "a", so the plain %s then takes argument 1 again and "c" is
    // never used.
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b", "c"), "b a b");  // after an index, the next follows it
    EXPECT_EQ(Format("%25s%10d%8d", "Name", 12, 0), "                     Name        12       0");
    EXPECT_EQ(Format("[%-6s][%6s]", "äöü", "ß"), "[äöü   ][     ß]");  // widths count characters
    // Precision cuts a string to 3 characters, counting "ü" as one. On an integer it pads the
    // digits with zeros after the sign, so -7 becomes -007.
    EXPECT_EQ(Format("%.3s|%.3d|%5.2d|%-4d|", "Müller", -7, 3, 42), "Mül|-007|   03|42  |");
    EXPECT_EQ(Format("%02d|%.2d", 5, 5), " 5|05");  // no "0" flag: a leading 0 is part of the width
    EXPECT_EQ(Format("%x %.4X %u", 255, 10, -1), "FF 000A 18446744073709551615");
    // %f without a precision gives two decimals, and 2.5 at %.0f becomes 3, not the 2 that
    // rounding to even would give.
    EXPECT_EQ(Format("%.2f|%f|%n|%.0f", 1234.567, 2.0, 1234567.5, 2.5), "1234,57|2,00|1.234.567,50|3");
    EXPECT_EQ(Format("%g|%e", 0.5, 1234.5), "0,5|1,23450000000000E+003");
    EXPECT_EQ(Format("%*d|%-*s|", 4, 7, 3, "x"), "   7|x  |");
    EXPECT_EQ(Format("100%% von %s", std::string("allem")), "100% von allem");
    EXPECT_EQ(Format("keine Platzhalter"), "keine Platzhalter");
    EXPECT_EQ(Format("%d", static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(Format("%d", INT64_MIN), "-9223372036854775808");
}

TEST(Format, InvalidFormatsRaise) {
    EXPECT_THROW(Format("%d"), EFormatError);  // missing argument
    EXPECT_THROW(Format("%d", "text"), EFormatError);  // wrong kind
    EXPECT_THROW(Format("%s", 5), EFormatError);
    EXPECT_THROW(Format("%f", 5), EFormatError);
    EXPECT_THROW(Format("%5", 5), EFormatError);  // no type
    EXPECT_THROW(Format("%q", 5), EFormatError);
    EXPECT_THROW(Format("%3:s", "a"), EFormatError);  // index beyond the arguments
    EXPECT_THROW(Format("%999999999s", "a"), EFormatError);  // absurd width
    try {
        Format("%d", "x");
    } catch (const EFormatError& e) {
        EXPECT_STREQ(e.what(), "Format '%d' invalid or incompatible with argument");
    }
}

}  // namespace
}  // namespace vk
