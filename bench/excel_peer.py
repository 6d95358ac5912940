#!/usr/bin/python3
"""Peer of bench_excel_export: the same cells written with xlwt as an Excel 97 workbook.

    excel_peer.py OUT.xls [RECORDS] [COLUMNS]      (defaults 65535 and 56)

Column c has the kind c % 8: 0 unique text, 1 repeated text, 2 digits as text, 3 integer,
4 float, 5 currency, 6 date text, 7 logical; header "FeldNN" in bold, Courier New 10 everywhere,
the number format of each kind, column width 2950.
"""
import sys

import xlwt

WORDS = ["Köln", "München", "Düsseldorf", "Straße", "Größe", "Äpfel", "Öl", "Übersee", "Preis in €", "Berlin"]
FORMATS = ["General", "General", "General", "#,##0", "#,##0.00;-#,##0.00", "#,##0.00 €;-#,##0.00 €",
           "DD.MM.YY", "General"]


def style(bold, num_format, right):
    s = xlwt.XFStyle()
    s.font = xlwt.Font()
    s.font.name = "Courier New"
    s.font.height = 200
    s.font.bold = bold
    s.num_format_str = num_format
    if right:
        s.alignment = xlwt.Alignment()
        s.alignment.horz = xlwt.Alignment.HORZ_RIGHT
    return s


def value(r, c):
    kind = c % 8
    if kind == 0:
        return "Kunde %d Spalte %d" % (r, c)
    if kind == 1:
        return WORDS[(r + c) % 10]
    if kind == 2:
        return "%05d" % ((r * 31 + c) % 100000)
    if kind == 3:
        return (r * 7 + c) % 1000000
    if kind == 4:
        return ((r * 13 + c) % 100000) / 100
    if kind == 5:
        return ((r * 17 + c) % 10000000) / 100
    if kind == 6:
        return "%02d.%02d.26" % (r % 28 + 1, c % 12 + 1)
    return (r + c) % 2 == 1


def main():
    path = sys.argv[1]
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 65535
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 56
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Mappe1")
    header = style(True, "General", False)
    styles = [style(False, FORMATS[k], 3 <= k <= 6) for k in range(8)]
    for c in range(columns):
        sheet.col(c).width = 2950
        sheet.write(0, c, "Feld%02d" % c, header)
    for r in range(1, records + 1):
        row = sheet.row(r)
        for c in range(columns):
            row.write(c, value(r, c), styles[c % 8])
        if r % 1000 == 0:
            sheet.flush_row_data()
    book.save(path)


if __name__ == "__main__":
    main()
