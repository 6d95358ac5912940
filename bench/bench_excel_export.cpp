// Saving generated records as an Excel 97 workbook through TExcel97ExportFilter, the way the
// export run feeds it: Append, one text value per column, Post; Close saves.
//
//   bench_excel_export OUT.xls [RECORDS] [COLUMNS]      (defaults 65535 and 56)
//
// The cells are the ones bench/excel_peer.pl and bench/excel_peer.py write (see there): column
// c has the kind c % 8: 0 unique text, 1 repeated text, 2 digits as text, 3 integer, 4 float,
// 5 currency, 6 date text, 7 logical. Prints the seconds spent in the filter.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "export/excel_export_filter.h"
#include "fields/data_field_def.h"

namespace {

const char* const kWords[] = {"Köln",  "München", "Düsseldorf", "Straße",     "Größe",
                              "Äpfel", "Öl",      "Übersee",    "Preis in €", "Berlin"};
const std::uint8_t kTypes[] = {vk::dtAlphanumeric, vk::dtAlphanumeric, vk::dtAlphanumeric, vk::dtInteger,
                               vk::dtFloat,        vk::dtCurrency,     vk::dtDate,         vk::dtBoolean};

// Hundredths as German text: "1.234,56", with the thousands separator when asked.
std::string Amount(long hundredths, bool thousands) {
    std::string whole = std::to_string(hundredths / 100);
    if (thousands)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ".");
    char cents[4];
    std::snprintf(cents, sizeof cents, "%02ld", hundredths % 100);
    return whole + "," + cents;
}

std::string Value(long r, int c) {
    char buffer[64];
    switch (c % 8) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "Kunde %ld Spalte %d", r, c);
        return buffer;
    case 1:
        return kWords[(r + c) % 10];
    case 2:
        std::snprintf(buffer, sizeof buffer, "%05ld", (r * 31 + c) % 100000);
        return buffer;
    case 3:
        return std::to_string((r * 7 + c) % 1000000);
    case 4:
        return Amount((r * 13 + c) % 100000, false);
    case 5:
        return Amount((r * 17 + c) % 10000000, true) + " €";
    case 6:
        std::snprintf(buffer, sizeof buffer, "%02ld.%02d.26", r % 28 + 1, c % 12 + 1);
        return buffer;
    default:
        return (r + c) % 2 ? "J" : "N";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_excel_export OUT.xls [RECORDS] [COLUMNS]\n";
        return 2;
    }
    const long records = argc > 2 ? std::atol(argv[2]) : 65535;
    const int columns = argc > 3 ? std::atoi(argv[3]) : 56;
    const auto start = std::chrono::steady_clock::now();
    vk::TExcel97ExportFilter filter(argv[1]);
    filter.FieldDefs().Clear();
    for (int c = 0; c < columns; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "Feld%02d", c);
        filter.FieldDefs().AddField(name, kTypes[c % 8], 0, -1);
    }
    filter.Open();
    for (long r = 1; r <= records; ++r) {
        filter.Append();
        for (int c = 0; c < columns; ++c) filter.SetFieldValue(c, Value(r, c));
        filter.Post();
    }
    const auto filled = std::chrono::steady_clock::now();
    filter.Close();
    const auto end = std::chrono::steady_clock::now();
    const auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::cout << "records " << records << " columns " << columns << " fill " << seconds(start, filled) << " s save "
              << seconds(filled, end) << " s total " << seconds(start, end) << " s\n";
    return 0;
}
