#!/usr/bin/python3
"""Reads .xlsx workbooks as an independent reader (openpyxl) sees them.

  read_xlsx.py dump BOOK.xlsx
      a canonical dump: sheet name and size, column widths, then every cell with its type,
      value, font, number format and horizontal alignment.
  read_xlsx.py compare BOOK.xlsx EXPORT.csv
      every cell against the CSV export of the same records (Windows-1252, ";" and '"'):
      text cells hold the CSV text, number cells its German number, logical cells its J/N
      reading, and an empty CSV field has no cell. Prints "same ROWS x COLUMNS" or the first
      difference (exit status 1).
  read_xlsx.py compare-lo LIBREOFFICE.csv EXPORT.csv
      the same for LibreOffice's CSV of the workbook (UTF-8, ";", text cells quoted, numbers
      unformatted, logical cells TRUE/FALSE).
"""
import sys

import openpyxl


def csv_fields(text):
    """Rows of (value, quoted) pairs; quoted fields may hold separators and line breaks."""
    rows, row, i, n = [], [], 0, len(text)
    while i < n:
        if text[i] == '"':
            j, value = i + 1, []
            while True:
                k = text.index('"', j)
                value.append(text[j:k])
                if k + 1 < n and text[k + 1] == '"':
                    value.append('"')
                    j = k + 2
                    continue
                i = k + 1
                break
            row.append(("".join(value), True))
        else:
            j = i
            while j < n and text[j] not in ';\r\n':
                j += 1
            row.append((text[i:j], False))
            i = j
        if i < n and text[i] == ';':
            i += 1
            if i == n or text[i] in '\r\n':
                row.append(("", False))
            continue
        rows.append(row)
        row = []
        if text.startswith("\r\n", i):
            i += 2
        elif i < n:
            i += 1
    if row:
        rows.append(row)
    return rows


def german_number(text):
    return float(text.replace(".", "").replace(",", "."))


def logical(text):
    return text[:1].upper() in ("1", "J", "T", "W", "X", "Y")


def lines(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


def same_cell(kind, value, expected):
    """kind: 'text', 'number' or 'bool' (None: no cell); expected: the CSV export's text."""
    if expected == "":
        return kind is None or (kind == "text" and value == "")
    if kind == "text":
        return value == lines(expected)
    if kind == "bool":
        return value == logical(expected)
    if kind == "number":
        try:
            return abs(float(value) - german_number(expected)) <= 1e-9 * max(1.0, abs(float(value)))
        except ValueError:
            return False
    return False


def xlsx_cells(path):
    book = openpyxl.load_workbook(path, read_only=True)  # streamed: large exports fit in memory
    grid = {}
    for r, row in enumerate(book.worksheets[0].iter_rows(values_only=True)):
        for c, value in enumerate(row):
            if value is None:
                continue
            kind = "bool" if isinstance(value, bool) else "text" if isinstance(value, str) else "number"
            grid[(r, c)] = (kind, value)
    return grid


def lo_cells(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = csv_fields(f.read())
    grid = {}
    for r, row in enumerate(rows):
        for c, (value, quoted) in enumerate(row):
            if quoted:
                grid[(r, c)] = ("text", value)
            elif value in ("TRUE", "FALSE"):
                grid[(r, c)] = ("bool", value == "TRUE")
            elif value != "":
                grid[(r, c)] = ("number", float(value))
    return grid


def compare(grid, csv_path):
    with open(csv_path, encoding="cp1252", newline="") as f:
        rows = [[v for v, _ in row] for row in csv_fields(f.read())]
    columns = max(len(row) for row in rows)
    for r, row in enumerate(rows):
        for c in range(columns):
            expected = row[c] if c < len(row) else ""
            kind, value = grid.pop((r, c), (None, None))
            if not same_cell(kind, value, expected):
                print("row %d column %d: workbook %s %r, CSV %r" % (r + 1, c + 1, kind, value, expected))
                return 1
    if grid:
        print("cells beyond the CSV: %r" % sorted(grid.items())[:3])
        return 1
    print("same %d x %d" % (len(rows), columns))
    return 0


def dump(path):
    book = openpyxl.load_workbook(path)
    out = ["sheets %s" % ",".join('"%s"' % s.title for s in book.worksheets)]
    sheet = book.worksheets[0]
    out.append("size %d x %d" % (sheet.max_row, sheet.max_column))
    for letter, dim in sorted(sheet.column_dimensions.items(), key=lambda item: (len(item[0]), item[0])):
        out.append("col %s width %.4f" % (letter, dim.width))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "bool" if isinstance(cell.value, bool) else "text" if isinstance(cell.value, str) else "number"
            value = repr(cell.value) if kind == "text" else str(cell.value)
            font = cell.font
            out.append("cell %s %s %s | font %s %g %s | fmt %s | align %s" % (
                cell.coordinate, kind, value, font.name, font.sz, "bold" if font.b else "normal",
                cell.number_format, cell.alignment.horizontal or "general"))
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "dump":
        return dump(argv[2])
    if len(argv) == 4 and argv[1] == "compare":
        return compare(xlsx_cells(argv[2]), argv[3])
    if len(argv) == 4 and argv[1] == "compare-lo":
        return compare(lo_cells(argv[2]), argv[3])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
