/*
 * Tests the bridge between export filters and their option dialogs: ReadAsciiChoices and
 * ReadXmlChoices turn a filter's settings into dialog choices, and ApplyAsciiChoices and
 * ApplyXmlChoices write them back. Most tests set options on one filter, read its choices, change
 * some and apply them to the same or a fresh filter, then check the getters or compare option
 * texts. ApplyAsciiChoices returns an empty string when it accepts the choices, and otherwise the
 * filter's own message while leaving the filter untouched. The XML tests check element name
 * grading and the indentation bound.
 */
#include "export/option_dialog_choices.h"

#include <gtest/gtest.h>

#include <memory>

#include "export/ascii_export_filter.h"
#include "export/option_text.h"
#include "export/xml_export_filter.h"

namespace vk {
namespace {

// A separator or line end text that matches a named choice (tab, CR, LF, CRLF) reads back as that
// choice with an empty SeparatorText, while any other text reads back as Other together with the
// text itself.
TEST(AsciiChoices, FillAndReadBackEveryDelimitedItem) {
    struct Case {
        const char* options;
        TLineChoice separator;
        const char* separatorText;
        TLineChoice lineEnd;
        TQuoteChoice quote;
    };
    // The last case quotes with an apostrophe, which no quote button stands for, so its quote
    // choice reads back as None.
    const Case cases[] = {
        {"0|1|;|\"|0|\r\n|0", TLineChoice::Other, ";", TLineChoice::CrLf, TQuoteChoice::All},
        {"0|0|\t||0|\n|1", TLineChoice::Tab, "", TLineChoice::Lf, TQuoteChoice::None},
        {"0|1|,|\"|1|\r|0", TLineChoice::Other, ",", TLineChoice::Cr, TQuoteChoice::TextOnly},
        {"0|1|\r\n|'|1|\t|0", TLineChoice::CrLf, "", TLineChoice::Tab, TQuoteChoice::None},  // not one double quote
    };
    for (const Case& c : cases) {
        TASCIIExportFilter filter("dummy");
        filter.SetOptions(c.options);
        const TAsciiOptionChoices choices = ReadAsciiChoices(filter, false);
        EXPECT_EQ(choices.Separator, c.separator) << c.options;
        EXPECT_EQ(choices.SeparatorText, c.separatorText) << c.options;
        EXPECT_EQ(choices.LineEnd, c.lineEnd) << c.options;
        EXPECT_EQ(choices.Quote, c.quote) << c.options;
        TASCIIExportFilter copy("dummy");
        // An empty result means the copy accepted every choice.
        EXPECT_EQ(ApplyAsciiChoices(choices, copy), "");
        // When the choice is None but the filter still has a quote text, as in the apostrophe
        // case, the copy cannot reproduce that quote, so the two option texts are only compared
        // when they can match.
        if (c.quote != TQuoteChoice::None || filter.Quote().empty()) {
            EXPECT_EQ(copy.GetOptions(), filter.GetOptions()) << c.options;
        }
    }
}

// Each check box is set to the opposite of the filter's current value, so an Apply that ignored it
// would fail the check.
TEST(AsciiChoices, CheckBoxesAreReadBack) {
    TASCIIExportFilter delimited("dummy");
    TAsciiOptionChoices c = ReadAsciiChoices(delimited, false);
    c.WriteHeader = !delimited.WriteHeader();
    c.Charset = 1;
    ASSERT_EQ(ApplyAsciiChoices(c, delimited), "");
    EXPECT_EQ(delimited.WriteHeader(), c.WriteHeader);
    EXPECT_EQ(delimited.Charset(), 1);

    TASCIIFixExportFilter fixed("dummy");
    c = ReadAsciiChoices(fixed, true);
    c.WriteInfFile = !fixed.WriteInfFile();
    // A ragged last field only takes effect together with a real line end, as the next test shows,
    // so CrLf is chosen here for Ragged to stick.
    c.FixedLineEnd = TFixedLineEnd::CrLf;
    c.Ragged = true;
    ASSERT_EQ(ApplyAsciiChoices(c, fixed), "");
    EXPECT_EQ(fixed.WriteInfFile(), c.WriteInfFile);
    EXPECT_TRUE(fixed.RaggedLastField());
}

// Each character set button stands for its option text value on both pages; an unknown value
// shows as DOS.
TEST(AsciiChoices, CharsetButtonsOnBothPages) {
    struct Case {
        int stored;
        int shown;
    };
    for (const bool fixedWidth : {false, true}) {
        for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{7, 1}}) {
            std::unique_ptr<TASCIIExportFilter> filter = fixedWidth ? std::make_unique<TASCIIFixExportFilter>("dummy")
                                                                    : std::make_unique<TASCIIExportFilter>("dummy");
            // The charset is reset to 0 before Apply, so the later check proves that Apply writes
            // the shown value: stored 7 reads as 1 and comes back as 1.
            filter->SetCharset(c.stored);
            const TAsciiOptionChoices choices = ReadAsciiChoices(*filter, fixedWidth);
            EXPECT_EQ(choices.Charset, c.shown) << c.stored << fixedWidth;
            filter->SetCharset(0);
            ASSERT_EQ(ApplyAsciiChoices(choices, *filter), "");
            EXPECT_EQ(filter->Charset(), c.shown) << c.stored << fixedWidth;
        }
    }
}

// With no line end, or an Other text such as '#', Ragged is dropped. The filter's LineEnd is then
// empty for None and the given text for Other.
TEST(AsciiChoices, RaggedCountsOnlyWithNewLine) {
    const std::string other(1, '#');
    for (TFixedLineEnd eol : {TFixedLineEnd::None, TFixedLineEnd::Other}) {
        TASCIIFixExportFilter fixed("dummy");
        TAsciiOptionChoices c = ReadAsciiChoices(fixed, true);
        c.FixedLineEnd = eol;
        c.FixedLineEndText = other;
        c.Ragged = true;
        ASSERT_EQ(ApplyAsciiChoices(c, fixed), "");
        EXPECT_FALSE(fixed.RaggedLastField());
        EXPECT_EQ(fixed.LineEnd(), eol == TFixedLineEnd::None ? std::string() : other);
    }
}

// Option texts separate their items with '|', so a bar inside the separator, line end or fixed
// line end text is refused.
TEST(AsciiChoices, BarIsRefusedAndFilterUnchanged) {
    enum Item { Separator, LineEnd, FixedLineEnd };
    struct Case {
        Item item;
        std::string text;
    };
    const Case cases[] = {{Separator, "|"}, {LineEnd, "a|"}, {FixedLineEnd, "|"}};
    for (const Case& k : cases) {
        const bool fixedWidth = k.item == FixedLineEnd;
        std::unique_ptr<TASCIIExportFilter> filter = fixedWidth ? std::make_unique<TASCIIFixExportFilter>("dummy")
                                                                : std::make_unique<TASCIIExportFilter>("dummy");
        const std::string before = filter->GetOptions();
        TAsciiOptionChoices c = ReadAsciiChoices(*filter, fixedWidth);
        // WriteHeader is flipped too, so the unchanged option text proves that the refusal rejects
        // every choice and not just the bad item.
        c.WriteHeader = !c.WriteHeader;
        switch (k.item) {
        case Separator:
            c.Separator = TLineChoice::Other;
            c.SeparatorText = k.text;
            break;
        case LineEnd:
            c.LineEnd = TLineChoice::Other;
            c.LineEndText = k.text;
            break;
        case FixedLineEnd:
            c.FixedLineEnd = TFixedLineEnd::Other;
            c.FixedLineEndText = k.text;
            break;
        }
        EXPECT_EQ(ApplyAsciiChoices(c, *filter), CheckOptionItems({"|"}));  // the filter's own message
        EXPECT_EQ(filter->GetOptions(), before);
    }
}

// Letters, '_', '-', '.' and digits after the first character pass, and so does "Größe". "café"
// and a name with a colon are Questionable. An empty name, a space, a leading digit or hyphen,
// '<', '&', quotes or a trailing 0xFF byte make the name Invalid.
TEST(XmlChoices, ElementNameVerdicts) {
    struct Case {
        const char* name;
        TXmlNameVerdict verdict;
    };
    const Case cases[] = {
        {"Daten", TXmlNameVerdict::Valid},      {"_a-1.b", TXmlNameVerdict::Valid},
        {"Größe", TXmlNameVerdict::Valid},      {"café", TXmlNameVerdict::Questionable},
        {"a:b", TXmlNameVerdict::Questionable}, {"", TXmlNameVerdict::Invalid},
        {"a b", TXmlNameVerdict::Invalid},      {"1a", TXmlNameVerdict::Invalid},
        {"a<b", TXmlNameVerdict::Invalid},      {"a&b", TXmlNameVerdict::Invalid},
        {"\"x\"", TXmlNameVerdict::Invalid},    {"-a", TXmlNameVerdict::Invalid},
        {"a\xff", TXmlNameVerdict::Invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckXmlElementName(c.name), c.verdict) << c.name;
}

// Both ways in are bounded: Apply cuts 1000000 down to kMaxIndentation, and SetOptions reads the
// sixth item 2000000000 as 32. The reader keeps -1, 0 and 32 exactly as given.
TEST(XmlChoices, IndentationIsBoundedInDialogAndReader) {
    TXMLExportFilter filter("dummy");
    TXmlOptionChoices c = ReadXmlChoices(filter);
    c.RootElement = "Wurzel";
    c.RecordElement = "Satz";
    c.Indentation = 1000000;
    c.SkipEmptyFields = true;
    ApplyXmlChoices(c, filter);
    EXPECT_EQ(filter.Indentation, TXMLExportFilter::kMaxIndentation);
    EXPECT_EQ(filter.RootElement, "Wurzel");
    EXPECT_TRUE(filter.SkipEmptyFields);

    struct Case {
        const char* options;
        int indentation;
    };
    const Case cases[] = {
        {"1|R|D|1|1|2000000000|0", 32}, {"1|R|D|1|1|-1|0", -1}, {"1|R|D|1|1|0|0", 0}, {"1|R|D|1|1|32|0", 32}};
    for (const Case& k : cases) {
        TXMLExportFilter read("dummy");
        read.SetOptions(k.options);
        EXPECT_EQ(read.Indentation, k.indentation) << k.options;
    }
}

}  // namespace
}  // namespace vk
