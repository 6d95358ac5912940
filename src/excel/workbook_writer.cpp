/*
 * Turns a workbook into the BIFF records of one compound-file stream, in a fixed order. First come
 * the checks and the number format table, then the globals substream (code page, window, fonts,
 * formats, XF records, styles, sheet entries, and shared strings in Excel 97), then one substream
 * per sheet. TWorkbookWriter owns the record stream Out and the tables built along the way. Sheet
 * positions are unknown while the globals are written, so each sheet entry gets a placeholder that
 * is patched when its sheet starts. XF indexes equal the workbook's cell format indexes, so cells
 * store their format number unchanged.
 */
#include "excel/workbook_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "common/codepage.h"
#include "excel/biff_stream.h"
#include "excel/biff_text.h"
#include "excel/workbook.h"

namespace vk {

namespace {

enum : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kExtSst = 0x00FF,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kLabel = 0x0204,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kRk = 0x027E,
    kBoolErr = 0x0205,
    kWindow2 = 0x023E,
};

constexpr std::size_t kMaxDataBiff5 = 2080;
constexpr std::size_t kMaxDataBiff8 = 8224;
constexpr std::size_t kMaxLabelBiff5 = 255;  // characters of an Excel 5.0 cell text
constexpr std::size_t kMaxTextBiff8 = 32767;  // characters of an Excel 97 cell text
constexpr std::size_t kMaxNameLength = 255;  // font names and number format texts
constexpr int kMaxRowsBiff5 = 16384;
constexpr std::uint16_t kFirstUserNumberFormat = 164;
constexpr std::uint16_t kStyleTypeWord = 0xFFF5;  // locked, style, no parent
constexpr std::uint16_t kCellTypeWord = 0x0001;  // locked, parent style 0
constexpr std::uint8_t kAlignBottom = 0x20;
constexpr std::uint8_t kUsedNumber = 0x04;
constexpr std::uint8_t kUsedFont = 0x08;
constexpr std::uint8_t kUsedAlignment = 0x10;
constexpr std::uint16_t kPatternColours = 0x20C0;  // system window colours for fore- and background

// Built-in number formats that read the same in every language; others become own formats.
const std::map<std::string, std::uint16_t>& BuiltInNumberFormats() {
    static const std::map<std::string, std::uint16_t> formats = {
        {"0", 1},          {"0.00", 2},      {"#,##0", 3},     {"#,##0.00", 4},   {"0%", 9},
        {"0.00%", 10},     {"0.00E+00", 11}, {"# ?/?", 12},    {"# ?\?/?\?", 13}, {"mm:ss", 45},
        {"[h]:mm:ss", 46}, {"mm:ss.0", 47},  {"##0.0E+0", 48}, {"@", 49},
    };
    return formats;
}

// Empty text, or "General" in any letter case, means format 0. std::equal with both ranges also
// requires equal lengths, so "generalx" is not general.
bool IsGeneral(const std::string& format) {
    static const std::string kGeneral = "general";
    return format.empty() ||
           std::equal(format.begin(), format.end(), kGeneral.begin(), kGeneral.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

struct TStyleXf {
    std::uint16_t Font;
    std::uint16_t NumberFormat;
    std::uint8_t Used;
};

class TWorkbookWriter {
public:
    TWorkbookWriter(const TExcelWorkbook& workbook, TCompoundFileWriter& file)
        : Book(workbook),
          Biff8(workbook.Version() == TExcelWorkbook::kExcel97),
          Out(file, Biff8 ? kMaxDataBiff8 : kMaxDataBiff5) {}

    // Check runs before anything is written. AssignNumberFormats runs before the globals, because
    // their FORMAT and XF records use its results.
    void Write() {
        Check();
        AssignNumberFormats();
        WriteGlobals();
        for (int i = 0; i < Book.SheetCount(); ++i) {
            // The sheet's BOF starts here, and this position goes into the BOUNDSHEET field
            // remembered for that sheet.
            const auto offset = static_cast<std::uint32_t>(Out.Position());
            Out.Patch32(SheetOffsetFields[static_cast<std::size_t>(i)], offset);
            WriteSheet(Book.Sheet(i), i == 0);
        }
    }

private:
    const TExcelWorkbook& Book;
    const bool Biff8;
    TBiffStream Out;
    // Sorted by text, so FORMAT records appear in text order, each carrying its own index.
    std::map<std::string, std::uint16_t> UserFormats;  // format text -> index from 164
    // Indexed by own format number minus FirstOwnFormat; 0 means General.
    std::vector<std::uint16_t> FormatOfCellFormat;  // number format index of each own cell format
    // Stream positions of the BOUNDSHEET offset fields, one per sheet in sheet order.
    std::vector<std::uint64_t> SheetOffsetFields;
    // Reused for every UTF-16 conversion.
    std::u16string Units;

    // Everything that would make an invalid file is found before the first byte is written.
    void Check() const {
        // Font indexes run up to FontCount(), one past the last slot, because index 4 is skipped;
        // IsFont filters 4 out.
        for (int i = 0; i < Book.FontCount() + 1; ++i) {
            if (!Book.IsFont(i)) continue;
            const TExcelFont& font = Book.Font(i);
            if (font.Name.empty() || Utf8Length(font.Name) > kMaxNameLength)
                throw EExcelError("Font " + std::to_string(i) + " needs a name of 1 to 255 characters.");
            // Written in this form so that a NaN size fails too.
            if (!(font.Size >= 1 && font.Size <= 409))
                throw EExcelError("Font " + std::to_string(i) + " needs a size of 1 to 409 points.");
        }
        for (int i = 0; i < Book.OwnFormatCount(); ++i) {
            const TExcelCellFormat& format = Book.CellFormat(Book.FirstOwnFormat() + i);
            if (!Book.IsFont(format.FontIndex))
                throw EExcelError("Cell format " + std::to_string(Book.FirstOwnFormat() + i) + " refers to font " +
                                  std::to_string(format.FontIndex) + ", which does not exist.");
            if (Utf8Length(format.NumberFormat) > kMaxNameLength)
                throw EExcelError("Number format texts have at most 255 characters.");
            // Catches values cast into the enumeration beyond Right.
            if (static_cast<int>(format.HorizontalAlignment) > 3) throw EExcelError("Unknown horizontal alignment.");
        }
        if (!Biff8) {
            for (int i = 0; i < Book.SheetCount(); ++i)
                if (Book.Sheet(i).RowCount() > kMaxRowsBiff5)
                    throw EExcelError("An Excel 5.0 sheet has at most 16384 rows; sheet \"" + Book.Sheet(i).Name() +
                                      "\" has " + std::to_string(Book.Sheet(i).RowCount()) + ".");
        }
    }

    void AssignNumberFormats() {
        for (int i = 0; i < Book.OwnFormatCount(); ++i) {
            const std::string& text = Book.CellFormat(Book.FirstOwnFormat() + i).NumberFormat;
            std::uint16_t index = 0;
            // Example: the texts "0.00", "yyyy" and "yyyy" give 2, 164, 164. Built-in texts take
            // their fixed number, and new texts take the next number from 164 in order of first
            // use.
            if (!IsGeneral(text)) {
                const auto builtIn = BuiltInNumberFormats().find(text);
                if (builtIn != BuiltInNumberFormats().end()) {
                    index = builtIn->second;
                } else {
                    auto [at, added] = UserFormats.emplace(text, 0);
                    // UserFormats.size() already includes the new entry, hence the minus one.
                    if (added) at->second = static_cast<std::uint16_t>(kFirstUserNumberFormat + UserFormats.size() - 1);
                    index = at->second;
                }
            }
            FormatOfCellFormat.push_back(index);
        }
    }

    // Texts outside the string table: a length of 1 or 2 bytes, then the characters.
    void ShortText(std::string_view utf8, bool twoByteLength) {
        if (Biff8) {
            Utf8ToUtf16(utf8, Units);
            // Cut to 255 units before the length is written, so a one-byte length cannot overflow
            // and no pair is split.
            CutUtf16(Units, kMaxNameLength);
            const bool compressed = IsCompressible(Units);
            twoByteLength ? Out.U16(static_cast<std::uint16_t>(Units.size()))
                          : Out.U8(static_cast<std::uint8_t>(Units.size()));
            // The option byte is 0 for one byte per character and 1 for two. Example: "Arial"
            // gives 5, 0 and then five bytes.
            Out.U8(compressed ? 0 : 1);
            for (char16_t unit : Units)
                compressed ? Out.U8(static_cast<std::uint8_t>(unit)) : Out.U16(static_cast<std::uint16_t>(unit));
        } else {
            // Excel 5.0 has no option byte; the text is Windows-1252 bytes, cut to 255.
            const std::string bytes = ToAnsi(utf8, kMaxNameLength);
            twoByteLength ? Out.U16(static_cast<std::uint16_t>(bytes.size()))
                          : Out.U8(static_cast<std::uint8_t>(bytes.size()));
            Out.Bytes(bytes.data(), bytes.size());
        }
    }

    void Bof(std::uint16_t type) {
        Out.Begin(kBof);
        Out.U16(Biff8 ? 0x0600 : 0x0500);
        Out.U16(type);
        Out.U16(Biff8 ? 0x0DBB : 0x096C);  // build and year of the writing application
        Out.U16(Biff8 ? 0x07CC : 0x07C9);
        if (Biff8) {
            Out.U32(0);  // file history
            Out.U32(6);  // lowest version that can read all records
        }
        Out.End();
    }

    void Simple16(std::uint16_t id, std::uint16_t value) {
        Out.Begin(id);
        Out.U16(value);
        Out.End();
    }

    void WriteGlobals() {
        Bof(0x0005);
        // 1200 declares UTF-16 text and 1252 declares Windows-1252, matching how ShortText and the
        // cell texts encode each version.
        Simple16(kCodePage, Biff8 ? 1200 : 1252);
        Out.Begin(kWindow1);
        for (std::uint16_t v : {0, 0, 0x3A5C, 0x23BE, 0x0038, 0, 0, 1, 0x0258}) Out.U16(v);
        Out.End();
        Simple16(kDateMode, 0);  // dates count from 1900
        // Records go out in index order with none for index 4, which matches the numbering AddFont
        // hands out.
        for (int i = 0; i < Book.FontCount() + 1; ++i)
            if (Book.IsFont(i)) WriteFont(Book.Font(i));
        // Only own number formats get FORMAT records; built-in numbers below 164 are referenced
        // directly. In Excel 97 the format text takes a two-byte length.
        for (const auto& [text, index] : UserFormats) {
            Out.Begin(kFormat);
            Out.U16(index);
            ShortText(text, Biff8);
            Out.End();
        }
        WriteXfs();
        WriteStyles();
        for (int i = 0; i < Book.SheetCount(); ++i) {
            Out.Begin(kBoundSheet);
            // Position of the offset field, remembered so that Write can patch it.
            SheetOffsetFields.push_back(Out.Position());
            Out.U32(0);  // the sheet's stream position, patched when the sheet is written
            Out.U16(0);  // visible worksheet
            // Sheet names take a one-byte length.
            ShortText(Book.Sheet(i).Name(), false);
            Out.End();
        }
        // Excel 5.0 stores cell texts inline in LABEL records and has no shared table.
        if (Biff8) WriteSharedStrings();
        Out.Begin(kEof);
        Out.End();
    }

    void WriteFont(const TExcelFont& font) {
        Out.Begin(kFont);
        // Example: 10 points gives 200, and 10.5 gives 210.
        Out.U16(static_cast<std::uint16_t>(std::lround(font.Size * 20)));  // twips
        // Bit 0 repeats the bold weight for readers that still look at it.
        Out.U16(static_cast<std::uint16_t>((font.Bold ? 0x0001 : 0) | (font.Italic ? 0x0002 : 0)));
        Out.U16(0x7FFF);  // automatic colour
        // 700 is the bold weight and 400 the normal one.
        Out.U16(font.Bold ? 700 : 400);
        Out.U16(0);  // no super- or subscript
        Out.U8(0);  // no underline
        Out.U8(0);  // family unknown
        Out.U8(0);  // ANSI character set
        Out.U8(0);
        // The font name takes a one-byte length.
        ShortText(font.Name, false);
        Out.End();
    }

    void Xf(std::uint16_t font, std::uint16_t numberFormat, std::uint16_t typeWord, std::uint8_t alignment,
            std::uint8_t used) {
        Out.Begin(kXf);
        Out.U16(font);
        Out.U16(numberFormat);
        Out.U16(typeWord);
        Out.U8(alignment);
        if (Biff8) {
            Out.U8(0);  // rotation
            Out.U8(0);  // indent, shrink, reading order
            Out.U8(used);
            Out.U32(0);  // borders
            Out.U32(0);  // border colours, fill pattern
            Out.U16(kPatternColours);
        } else {
            Out.U8(used);  // orientation 0 and the used-attribute flags
            Out.U32(kPatternColours);
            Out.U32(0);  // borders
        }
        Out.End();
    }

    std::vector<TStyleXf> BuiltInStyles() const {
        std::vector<TStyleXf> styles = {{0, 0, 0x00}};  // Normal
        // Together with Normal these make XFs 0 to 14, so the cell XF written next gets index 15,
        // kDefaultCellFormat.
        for (std::uint16_t font : {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
            styles.push_back({font, 0, 0xF4});  // the outline styles: only their font counts
        return styles;
    }

    void WriteXfs() {
        for (const TStyleXf& style : BuiltInStyles())
            Xf(style.Font, style.NumberFormat, kStyleTypeWord, kAlignBottom, style.Used);
        Xf(0, 0, kCellTypeWord, kAlignBottom, 0);  // default cell format 15
        // These take XFs 16 to 20, so own formats start at 21 in Excel 97. In Excel 5.0 they start
        // at 16, right after the default.
        if (Biff8) {
            // Comma, Comma [0], Currency, Currency [0], Percent
            for (std::uint16_t format : {43, 41, 44, 42, 9}) Xf(1, format, kStyleTypeWord, kAlignBottom, 0xF8);
        }
        // Own formats are written in index order, so each XF index equals the cell format index
        // the cells carry.
        for (int i = 0; i < Book.OwnFormatCount(); ++i) {
            const TExcelCellFormat& format = Book.CellFormat(Book.FirstOwnFormat() + i);
            const std::uint16_t numberFormat = FormatOfCellFormat[static_cast<std::size_t>(i)];
            const auto alignment = static_cast<std::uint8_t>(format.HorizontalAlignment);
            std::uint8_t used = 0;
            // Example: font 5 with "0.00", centred, gives number format 2, used flags 0x1C and
            // alignment byte 0x22.
            if (numberFormat != 0) used |= kUsedNumber;
            if (format.FontIndex != 0) used |= kUsedFont;
            if (alignment != 0) used |= kUsedAlignment;
            Xf(static_cast<std::uint16_t>(format.FontIndex), numberFormat, kCellTypeWord,
               static_cast<std::uint8_t>(kAlignBottom | alignment), used);
        }
    }

    void BuiltInStyle(std::uint16_t xf, std::uint8_t style) {
        Out.Begin(kStyle);
        // The high bit marks a built-in style; the XF numbers are the ones WriteXfs wrote.
        Out.U16(static_cast<std::uint16_t>(0x8000 | xf));
        Out.U8(style);
        Out.U8(0xFF);
        Out.End();
    }

    void WriteStyles() {
        BuiltInStyle(0, 0);  // Normal
        if (Biff8) {
            BuiltInStyle(16, 3);  // Comma
            BuiltInStyle(17, 6);  // Comma [0]
            BuiltInStyle(18, 4);  // Currency
            BuiltInStyle(19, 7);  // Currency [0]
            BuiltInStyle(20, 5);  // Percent
        }
    }

    // The shared string table: every pool text once; texts run on into CONTINUE records, a text
    // split there goes on after a repeated option byte. EXTSST points into the table every few texts.
    void WriteSharedStrings() {
        // Each text cell of every sheet counts once, duplicates included; the pool count is the
        // number of distinct texts.
        std::uint32_t references = 0;
        for (int s = 0; s < Book.SheetCount(); ++s) {
            const TExcelWorksheet& sheet = Book.Sheet(s);
            for (int r = 0; r < sheet.RowCount(); ++r)
                for (const TExcelCell& cell : sheet.RowCells(r))
                    references += cell.Type() == TExcelCellType::Text ? 1 : 0;
        }
        const std::uint32_t count = Book.StringCount();
        // Each bucket holds at least 8 texts, and the buckets stay at 128 or fewer. 1000 texts
        // give 8 per bucket and 125 buckets; 10000 texts give 79 per bucket and 127 buckets.
        const std::uint32_t perBucket = std::max<std::uint32_t>(8, (count + 127) / 128);
        std::vector<std::pair<std::uint64_t, std::uint16_t>> buckets;

        Out.Begin(kSst);
        Out.U32(references);
        Out.U32(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Utf8ToUtf16(Book.String(i), Units);
            CutUtf16(Units, kMaxTextBiff8);
            const bool compressed = IsCompressible(Units);
            // A text needs 3 bytes for its length and option byte plus its first character. When
            // these do not fit, it starts fresh in a CONTINUE record without an extra option byte.
            const std::size_t unitSize = compressed ? 1 : 2;
            // The length and option byte stay together with the first character.
            if (Out.Room() < 3 + (Units.empty() ? 0 : unitSize)) Out.Continue();
            if (i % perBucket == 0)
                buckets.emplace_back(Out.Position(), static_cast<std::uint16_t>(Out.RecordOffset()));
            Out.U16(static_cast<std::uint16_t>(Units.size()));
            Out.U8(compressed ? 0 : 1);
            std::size_t done = 0;
            while (done < Units.size()) {
                // Example: with 5 bytes left and 4 two-byte units, 2 units go here and the rest
                // follow a Continue and a repeated option byte.
                std::size_t fits = std::min(Units.size() - done, Out.Room() / unitSize);
                // Compressed texts hold no surrogates, so this applies only to two-byte texts.
                if (done + fits < Units.size() && fits > 0 && IsHighSurrogate(Units[done + fits - 1]))
                    --fits;  // readers decode each piece on its own: keep surrogate pairs whole
                // Either nothing fits, or only a lone high surrogate would. The text goes on in a
                // new CONTINUE record, which repeats the option byte.
                if (fits == 0) {
                    Out.Continue();
                    Out.U8(compressed ? 0 : 1);
                    continue;
                }
                PutUnits(done, fits, compressed);
                done += fits;
            }
        }
        Out.End();

        Out.Begin(kExtSst);
        Out.U16(static_cast<std::uint16_t>(perBucket));
        for (const auto& [position, offset] : buckets) {
            Out.U32(static_cast<std::uint32_t>(position));
            Out.U16(offset);
            // Reserved.
            Out.U16(0);
        }
        Out.End();
    }

    void PutUnits(std::size_t from, std::size_t count, bool compressed) {
        if (compressed) {
            // Compressed units are below 256, so each fits in one byte; they go out in a single
            // Bytes call.
            std::string bytes(count, '\0');
            for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(Units[from + i]);
            Out.Bytes(bytes.data(), count);
        } else {
            for (std::size_t i = 0; i < count; ++i) Out.U16(static_cast<std::uint16_t>(Units[from + i]));
        }
    }

    void WriteColumns(const TExcelWorksheet& sheet) {
        int column = 0;
        // Columns are grouped into runs of equal width, and a run with a negative width gets no
        // COLINFO record. Example: widths 3000, 3000, 3000 followed by -1 for all others give one
        // record, for columns 0 to 2.
        while (column < TExcelWorksheet::kMaxColumns) {
            const int width = sheet.ColumnWidth(column);
            int last = column;
            while (last + 1 < TExcelWorksheet::kMaxColumns && sheet.ColumnWidth(last + 1) == width) ++last;
            if (width >= 0) {
                Out.Begin(kColInfo);
                Out.U16(static_cast<std::uint16_t>(column));
                Out.U16(static_cast<std::uint16_t>(last));
                Out.U16(static_cast<std::uint16_t>(width));
                // Columns use the default cell format 15.
                Out.U16(TExcelWorkbook::kDefaultCellFormat);
                Out.U16(0);  // options: visible
                Out.U16(0);
                Out.End();
            }
            column = last + 1;
        }
    }

    void WriteDimensions(const TExcelWorksheet& sheet) {
        int firstRow = -1, lastRow = -1, firstColumn = TExcelWorksheet::kMaxColumns, lastColumn = -1;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            const auto& cells = sheet.RowCells(r);
            if (cells.empty()) continue;
            if (firstRow < 0) firstRow = r;
            lastRow = r;
            // Takes the first and last cell of each row as its lowest and highest columns.
            firstColumn = std::min(firstColumn, cells.front().Column());
            lastColumn = std::max(lastColumn, cells.back().Column());
        }
        // A sheet without cells writes 0 for all four bounds, an empty range, since the upper ends
        // are one past the last.
        if (firstRow < 0) firstRow = lastRow = -1, firstColumn = 0, lastColumn = -1;
        Out.Begin(kDimensions);
        const auto rowFrom = static_cast<std::uint32_t>(std::max(firstRow, 0));
        // Example: cells in rows 2 to 5 and columns 1 to 3 give rows 2 to 6 and columns 1 to 4.
        const auto rowTo = static_cast<std::uint32_t>(lastRow + 1);  // one past the last
        if (Biff8) {
            Out.U32(rowFrom);
            Out.U32(rowTo);
        } else {
            // Excel 5.0 uses 16-bit row numbers; Check has limited the rows to 16384.
            Out.U16(static_cast<std::uint16_t>(rowFrom));
            Out.U16(static_cast<std::uint16_t>(rowTo));
        }
        Out.U16(static_cast<std::uint16_t>(firstColumn));
        Out.U16(static_cast<std::uint16_t>(lastColumn + 1));
        Out.U16(0);
        Out.End();
    }

    // Opens the record and writes row, column and XF index; the caller adds the value, and
    // WriteCell closes the record.
    void CellHeader(std::uint16_t id, int row, const TExcelCell& cell) {
        Out.Begin(id);
        Out.U16(static_cast<std::uint16_t>(row));
        Out.U16(static_cast<std::uint16_t>(cell.Column()));
        Out.U16(static_cast<std::uint16_t>(cell.Format()));
    }

    void WriteCell(int row, const TExcelCell& cell) {
        switch (cell.Type()) {
        case TExcelCellType::Text:
            if (Biff8) {
                CellHeader(kLabelSst, row, cell);
                // The pool index is also the text's position in the SST, which lists every pool
                // text in index order.
                Out.U32(cell.TextIndex());
            } else {
                // Excel 5.0 writes the text inline, converted to Windows-1252 and cut to 255
                // bytes.
                const std::string bytes = ToAnsi(Book.String(cell.TextIndex()), kMaxLabelBiff5);
                CellHeader(kLabel, row, cell);
                Out.U16(static_cast<std::uint16_t>(bytes.size()));
                Out.Bytes(bytes.data(), bytes.size());
            }
            break;
        case TExcelCellType::Integer:
        case TExcelCellType::Number: {
            std::uint32_t rk;
            // Integer cells take this path too, through NumberValue. When EncodeRk succeeds, the
            // 4-byte RK form is written; otherwise the full double goes into a NUMBER record.
            if (EncodeRk(cell.NumberValue(), rk)) {
                CellHeader(kRk, row, cell);
                Out.U32(rk);
            } else {
                CellHeader(kNumber, row, cell);
                Out.F64(cell.NumberValue());
            }
            break;
        }
        case TExcelCellType::Logical:
            CellHeader(kBoolErr, row, cell);
            Out.U8(cell.LogicalValue() ? 1 : 0);
            Out.U8(0);  // a logical, not an error
            break;
        }
        Out.End();
    }

    void WriteSheet(const TExcelWorksheet& sheet, bool first) {
        // A worksheet BOF, type 0x0010, where the globals use 0x0005.
        Bof(0x0010);
        Simple16(kDefColWidth, 8);
        WriteColumns(sheet);
        WriteDimensions(sheet);
        // Rows, and the cells within each row, go out in stored order.
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (const TExcelCell& cell : sheet.RowCells(r)) WriteCell(r, cell);
        Out.Begin(kWindow2);
        // gridlines, headers, zeros, automatic grid colour, outline symbols; the first sheet is shown
        Out.U16(first ? 0x06B6 : 0x00B6);
        Out.U16(0);  // top row
        Out.U16(0);  // left column
        if (Biff8) {
            Out.U16(64);  // grid colour: automatic
            Out.U16(0);
            Out.U16(0);  // zoom of page break preview: default
            Out.U16(0);  // zoom: default
            Out.U32(0);
        } else {
            Out.U32(0);  // grid colour
        }
        Out.End();
        Out.Begin(kEof);
        Out.End();
    }
};

}  // namespace

void WriteWorkbook(const TExcelWorkbook& workbook, TCompoundFileWriter& file) {
    // A writer serves one workbook; its tables are built during Write.
    TWorkbookWriter(workbook, file).Write();
}

}  // namespace vk
