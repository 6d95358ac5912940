/*
 * Checks the German text helpers and the command-line switch reader by comparing fixed inputs with
 * expected outputs. Each TEST stands alone except CommandLine, where SetCommandLine replaces the
 * switches that the later FindSwitch and SwitchValue calls read. Texts are UTF-8, so umlauts and ß
 * take two bytes each, which matters for the case, trim and search checks.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

#include "common/command_line.h"

namespace vk {
namespace {

// The fourth argument gives an empty text for zero, the fifth groups thousands with dots, and the
// sixth returns the word without the number; CountTextPair takes both forms in one text split at
// '|'.
TEST(TextUtils, CountText) {
    EXPECT_EQ(CountText(1, "Datensatz", "Datensätze"), "1 Datensatz");
    EXPECT_EQ(CountText(1234, "Datensatz", "Datensätze", false, true), "1.234 Datensätze");
    EXPECT_EQ(CountText(1234, "Datensatz", "Datensätze", false, false), "1234 Datensätze");
    EXPECT_EQ(CountText(0, "Datensatz", "Datensätze"), "0 Datensätze");
    EXPECT_EQ(CountText(0, "Datensatz", "Datensätze", true), "");
    EXPECT_EQ(CountText(1, "Datensatz", "Datensätze", false, true, true), "Datensatz");
    EXPECT_EQ(CountText(5, "Datensatz", "Datensätze", false, true, true), "Datensätze");
    EXPECT_EQ(CountTextPair(2, "Datei|Dateien"), "2 Dateien");
    EXPECT_EQ(CountTextPair(1, "Datei|Dateien"), "1 Datei");
}

TEST(TextUtils, DurationText) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Milliseconds are rounded to whole seconds, so 999 gives one second but 499 gives none, and
    // negative values count as zero. Zero units between others are left out, yet seconds always
    // appear: a 365-day year plus three days prints as "1 Jahr, 3 Tage, 0 Sekunden".
    const Case cases[] = {
        {999, "1 Sekunde"},
        {0, "0 Sekunden"},
        {499, "0 Sekunden"},
        {-5, "0 Sekunden"},
        {(3600 + 2 * 60 + 5) * 1000LL, "1 Stunde, 2 Minuten, 5 Sekunden"},
        {(86400 + 3600 + 60 + 1) * 1000LL, "1 Tag, 1 Stunde, 1 Minute, 1 Sekunde"},
        {(31536000LL + 3 * 86400) * 1000, "1 Jahr, 3 Tage, 0 Sekunden"},
        {3000LL * 31536000 * 1000, "3.000 Jahre, 0 Sekunden"},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.ms), c.text) << c.ms;
}

TEST(TextUtils, WordsAndNames) {
    // NumberWord spells out one to twelve only; zero and 13 and above stay digits.
    EXPECT_EQ(NumberWord(1), "eins");
    EXPECT_EQ(NumberWord(5), "fünf");
    EXPECT_EQ(NumberWord(12), "zwölf");
    EXPECT_EQ(NumberWord(13), "13");
    EXPECT_EQ(NumberWord(0), "0");
    EXPECT_EQ(TypeName(1), "Alphanumerisch");
    EXPECT_EQ(TypeName(4), "Fließkomma");
    EXPECT_EQ(TypeName(9), "Info");
    EXPECT_EQ(TypeName(0x80 | 6), "Währung");  // only the low 7 bits count
    EXPECT_EQ(TypeName(10), "?!?");
    EXPECT_EQ(TypeName(0), "?!?");
    std::vector<std::string> names{"alt"};
    // FillTypeNames leaves nine entries although one was already present, so the old content does
    // not stay in front.
    FillTypeNames(names);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[7], "Datum/Zeit");
}

TEST(TextUtils, LetterCase) {
    // Case mapping also covers letters beyond ASCII such as ÿ/Ÿ and š/Š, leaves ß and × as they
    // are, and only UpperCaseSS turns ß into SS.
    EXPECT_EQ(UpperCase("Straße äöü ÿ šœž abc"), "STRAßE ÄÖÜ Ÿ ŠŒŽ ABC");
    EXPECT_EQ(LowerCase("ÄÖÜ Ÿ ŠŒŽ ÀÉ ABC ×"), "äöü ÿ šœž àé abc ×");
    EXPECT_EQ(UpperCaseSS("Große Straße"), "GROSSE STRASSE");
    EXPECT_EQ(UpperCase("a\xE4"), "A\xE4");  // an invalid byte stays as it is
    EXPECT_TRUE(SameText("Müller", "MÜLLER"));
    EXPECT_FALSE(SameText("Müller", "Muller"));
    // ToIdentifier lowers the text and puts one underscore for each character that is not an ASCII
    // letter or digit, so the two-byte ö and ß give one underscore each.
    EXPECT_EQ(ToIdentifier("Größe in cm²"), "gr__e_in_cm_");
    EXPECT_EQ(ToIdentifier("PLZ-Neu 2"), "plz_neu_2");
}

TEST(TextUtils, DelimitedItems) {
    // Empty text has no items. A delimiter may span several characters, and a trailing one adds an
    // empty last item, so "a||b||" holds three. A doubled quote inside a quoted item stands for
    // one quote character, and an index below zero or past the end gives empty text.
    EXPECT_EQ(CountItems("", ","), 0);
    EXPECT_EQ(CountItems("A1,B2", ","), 2);
    EXPECT_EQ(CountItems("\"A1,B2\"", ",", '"'), 1);
    EXPECT_EQ(CountItems("\"A1,B2\"", ","), 2);  // no quote character given
    EXPECT_EQ(CountItems("a,\"b,c\"", ",", '"'), 3);  // quoting only when the text starts with it
    EXPECT_EQ(CountItems("a||b||", "||"), 3);
    EXPECT_EQ(CountItems("\"x\"\",y\",z", ",", '"'), 2);  // doubled quote inside quotes
    EXPECT_EQ(GetItem(0, "\"x\"\",y\",z", ",", '"'), "x\",y");
    EXPECT_EQ(GetItem(1, "\"x\"\",y\",z", ",", '"'), "z");
    EXPECT_EQ(GetItem(2, "a;b", ";"), "");
    EXPECT_EQ(GetItem(-1, "a;b", ";"), "");
    EXPECT_EQ(GetItem(1, "a;;c", ";"), "");
    EXPECT_EQ(GetItem(2, "a;;c", ";"), "c");
}

TEST(TextUtils, Splitting) {
    std::string text = "1|3|dd.mm.yyyy";
    std::string head;
    // SplitFirst moves the text before the first delimiter into head and keeps the rest; with the
    // third argument true, head also keeps the delimiter. Without a delimiter the whole text goes
    // to head and the text becomes empty.
    SplitFirst(text, "|", false, head);
    EXPECT_EQ(head, "1");
    EXPECT_EQ(text, "3|dd.mm.yyyy");
    SplitFirst(text, "|", true, head);
    EXPECT_EQ(head, "3|");
    EXPECT_EQ(text, "dd.mm.yyyy");
    SplitFirst(text, "|", false, head);
    EXPECT_EQ(head, "dd.mm.yyyy");
    EXPECT_EQ(text, "");

    std::string tail;
    // SplitAt finds the delimiter regardless of letter case, umlauts included; when the delimiter
    // is absent it returns false, with the whole text as head and an empty tail.
    EXPECT_TRUE(SplitAt("Name ALS Alias", " als ", head, tail));
    EXPECT_EQ(head, "Name");
    EXPECT_EQ(tail, "Alias");
    EXPECT_TRUE(SplitAt("größe=ÄRGER", "ärger", head, tail));
    EXPECT_EQ(head, "größe=");
    EXPECT_FALSE(SplitAt("abc", "x", head, tail));
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(tail, "");
}

TEST(TextUtils, TrimAndCollapse) {
    EXPECT_EQ(TrimChars("__a_b__", "_"), "a_b");
    EXPECT_EQ(TrimChars("__a_b__", "_", true, false), "a_b__");
    EXPECT_EQ(TrimChars("__a_b__", "_", false, true), "__a_b");
    // The trim set is taken as characters, not bytes: trimming ä from "äöä" leaves ö whole,
    // although ä and ö share their first UTF-8 byte.
    EXPECT_EQ(TrimChars("ää xä", "ä "), "x");
    EXPECT_EQ(TrimChars("äöä", "ä"), "ö");
    EXPECT_EQ(TrimChars("___", "_"), "");
    // CollapseBlanks trims both ends and reduces each run of blanks to one.
    EXPECT_EQ(CollapseBlanks("  Hans   im  Glück "), "Hans im Glück");
    EXPECT_EQ(CollapseBlanks("   "), "");
}

TEST(TextUtils, FastPosAndReplace) {
    // FastPos returns a zero-based byte offset or npos; the third argument is the offset to start
    // at, and false as the fourth searches regardless of case, umlauts included. An empty or
    // longer pattern, or a start past the end, finds nothing.
    EXPECT_EQ(FastPos("lo", "Hello World"), 3u);
    EXPECT_EQ(FastPos("o", "Hello World", 5), 7u);
    EXPECT_EQ(FastPos("x", "Hello"), std::string::npos);
    EXPECT_EQ(FastPos("", "Hello"), std::string::npos);
    EXPECT_EQ(FastPos("Hello!", "Hello"), std::string::npos);
    EXPECT_EQ(FastPos("o", "Hello", 99), std::string::npos);
    EXPECT_EQ(FastPos("WORLD", "Hello World"), std::string::npos);
    EXPECT_EQ(FastPos("WORLD", "Hello World", 0, false), 6u);
    EXPECT_EQ(FastPos("MÜLLER", "Frau müller", 0, false), 5u);
    // FastReplace replaces non-overlapping matches from left to right, so "aaaa" becomes "bb"; an
    // empty pattern leaves the text unchanged.
    EXPECT_EQ(FastReplace("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(FastReplace("{language}/{LANGUAGE}", "{LANGUAGE}", "DE", false), "DE/DE");
    EXPECT_EQ(FastReplace("Äpfel und äpfel", "äpfel", "Birnen", false), "Birnen und Birnen");
    EXPECT_EQ(FastReplace("abc", "", "x"), "abc");
    EXPECT_EQ(FastReplace("a.b.c", ".", ""), "abc");
    // A long text with a repeated near-match exercises the skip table.
    std::string text(5000, 'a');
    text += "ab";
    // The match starts at 4999, the last three bytes of the 5002-byte text, after thousands of
    // near-matches of "aa".
    EXPECT_EQ(FastPos("aab", text), 4999u);
}

TEST(TextUtils, StrToDateDMY) {
    // A two-digit year is placed in a century: 11 gives 2011 and 99 gives 1999. Any string that is
    // not exactly day.month.year with a real day throws Exception, including one with a leading
    // blank or a five-digit year.
    EXPECT_EQ(StrToDateDMY("05.03.2011"), EncodeDate(2011, 3, 5));
    EXPECT_EQ(StrToDateDMY("5.3.11"), EncodeDate(2011, 3, 5));
    EXPECT_EQ(StrToDateDMY("1.1.99"), EncodeDate(1999, 1, 1));
    for (const char* bad : {"", "5.3", "31.4.2011", "5.3.2011.", "a.b.c", "5..2011", "5.3.20111", " 5.3.2011"}) {
        try {
            StrToDateDMY(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid date string.");
        }
    }
}

TEST(CommandLine, Switches) {
    // The first entry is the program name and is skipped. A switch may start with '/', '-', '--'
    // or nothing, names match regardless of case, and the value is everything after the first '=',
    // so "--x=1=2" gives "1=2".
    const char* argv[] = {"velorand-konverter", "REGKEYPREFIX=Test", "/cfg=C:/a b.cfg", "-Execute", "--x=1=2"};
    SetCommandLine(5, argv);
    std::string value;
    EXPECT_TRUE(FindSwitch("CFG", value));
    EXPECT_EQ(value, "C:/a b.cfg");
    EXPECT_TRUE(FindSwitch("EXECUTE", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(SwitchValue("regkeyprefix"), "Test");
    EXPECT_EQ(SwitchValue("X"), "1=2");
    EXPECT_FALSE(FindSwitch("velorand", value));  // the program itself is no parameter
    EXPECT_EQ(SwitchValue("MISSING"), "");
    // The list form holds no program name, so its first entry is already a switch; each call
    // replaces the switches set before, and an empty list leaves none.
    SetCommandLine({"--cfg=/tmp/x.cfg", "--execute"});
    EXPECT_EQ(SwitchValue("CFG"), "/tmp/x.cfg");
    EXPECT_TRUE(FindSwitch("EXECUTE", value));
    SetCommandLine({});
    EXPECT_FALSE(FindSwitch("EXECUTE", value));
}

}  // namespace
}  // namespace vk
