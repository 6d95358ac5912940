#!/usr/bin/python3
"""Peer of the XLSX benchmark: openpyxl in write-only mode writes the cells of a CSV export
(Windows-1252, ";" and '"') as velorand-cli's format 10 does - sheet "Mappe1", the header in
bold Courier New 10, the other cells in Courier New 10, the given columns as numbers with
"#,##0" right-aligned, all others as text.

  xlsx_peer.py EXPORT.csv OUT.xlsx NUMBER_COLUMNS    (0-based, comma separated, may be empty)
"""
import csv
import sys

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Alignment, Font


def main(source, target, number_columns):
    numbers = {int(c) for c in number_columns.split(",") if c}
    book = Workbook(write_only=True)
    sheet = book.create_sheet("Mappe1")
    bold, regular = Font(name="Courier New", size=10, bold=True), Font(name="Courier New", size=10)
    right = Alignment(horizontal="right")
    with open(source, encoding="cp1252", newline="") as f:
        rows = csv.reader(f, delimiter=";", quotechar='"')
        header = next(rows)
        head = []
        for name in header:
            cell = WriteOnlyCell(sheet, value=name)
            cell.font = bold
            head.append(cell)
        sheet.append(head)
        for row in rows:
            out = []
            for i, text in enumerate(row):
                if text == "":
                    out.append(None)
                    continue
                if i in numbers:
                    cell = WriteOnlyCell(sheet, value=int(text.replace(".", "")))
                    cell.number_format = "#,##0"
                    cell.alignment = right
                else:
                    cell = WriteOnlyCell(sheet, value=text.replace("\r\n", "\n"))
                cell.font = regular
                out.append(cell)
            sheet.append(out)
    book.save(target)


if __name__ == "__main__":
    main(*sys.argv[1:4])
