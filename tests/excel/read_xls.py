#!/usr/bin/python3
"""Prints a canonical dump of .xls workbooks as an independent reader (xlrd) sees them.

Besides cells, formats and column widths it checks the record structure of the workbook
stream: record lengths within the version's limit and, for Excel 97, that every EXTSST entry
points at the start of the right string of the shared string table.

With --extract DIR, it only takes the "Workbook" stream out of each compound file into
DIR/<file name>.stream and prints the stream's size, and any warning of the reader.
"""
import io
import json
import struct
import sys

import xlrd
from xlrd import compdoc

CELL_TYPES = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BOOLEAN: "bool"}


def records(stream):
    pos = 0
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        yield pos, rid, stream[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rid == 0x000A and pos + 4 <= len(stream) and stream[pos:pos + 2] == b"\0\0":
            return  # padding after the last substream


def check_stream(data, out):
    doc = compdoc.CompDoc(data, logfile=io.StringIO())
    stream = doc.get_named_stream("Workbook")  # a stream can be taken only once
    biff8 = stream is not None
    if not biff8:
        stream = doc.get_named_stream("Book")
    limit = 8224 if biff8 else 2080
    recs = list(records(stream))
    too_long = [(hex(rid), len(body)) for _, rid, body in recs if len(body) > limit]
    out.append("records %s" % ("ok" if not too_long else "too long %r" % too_long[:3]))
    if not biff8:
        return
    # SST offsets of every string start, to compare with EXTSST.
    sst = [i for i, (_, rid, _) in enumerate(recs) if rid == 0x00FC]
    ext = [body for _, rid, body in recs if rid == 0x00FF]
    if not sst or not ext:
        out.append("extsst missing")
        return
    pieces = [recs[sst[0]]]
    for r in recs[sst[0] + 1:]:
        if r[1] != 0x003C:
            break
        pieces.append(r)
    starts = []  # (stream position, offset in record) of each string
    split = fresh = 0  # strings continued after an option byte; strings opening a CONTINUE record
    head_only = 0  # strings whose record ends right after their length and option byte
    unique = struct.unpack_from("<I", pieces[0][2], 4)[0]
    p, off = 0, 8
    body = pieces[0][2]
    for _ in range(unique):
        if off >= len(body):
            p, off = p + 1, 0
            body = pieces[p][2]
            fresh += 1
        starts.append((pieces[p][0] + 4 + off, off + 4))
        cch, flags = struct.unpack_from("<HB", body, off)
        off += 3
        left = cch
        while True:
            size = 2 if flags & 1 else 1
            take = min(left, (len(body) - off) // size)
            if take == 0 and left == cch:
                head_only += 1
            off += take * size
            left -= take
            if left == 0:
                break
            p, body = p + 1, pieces[p + 1][2]
            flags, off = body[0], 1
            split += 1
    dsst = struct.unpack_from("<H", ext[0], 0)[0]
    entries = [struct.unpack_from("<IH", ext[0], 2 + 8 * i) for i in range((len(ext[0]) - 2) // 8)]
    expected = [starts[i] for i in range(0, unique, dsst)]
    out.append("extsst %s buckets %d" % ("ok" if entries == expected else "WRONG", len(entries)))
    out.append("sst records %d split %d fresh %d head-only %d" % (len(pieces), split, fresh, head_only))


def dump(path):
    out = ["file %s" % path.rsplit("/", 1)[-1]]
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    out.append("biff %d" % book.biff_version)
    for line in log.getvalue().splitlines():
        if "WARNING" in line.upper():
            out.append("warning " + line)
    with open(path, "rb") as f:
        check_stream(f.read(), out)
    for sheet in book.sheets():
        name = json.dumps(sheet.name, ensure_ascii=False)
        out.append("sheet %s rows %d cols %d" % (name, sheet.nrows, sheet.ncols))
        for col in sorted(sheet.colinfo_map):
            out.append("col %d width %d" % (col, sheet.colinfo_map[col].width))
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
                    continue
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                value = cell.value
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = json.dumps(value, ensure_ascii=False)
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = repr(value)
                else:
                    value = str(int(value))
                font_text = "%s %d %d %s" % (json.dumps(font.name, ensure_ascii=False), font.height,
                                             font.weight, "bold" if font.bold else "normal")
                out.append("cell %d %d %s %s | xf %d font %s | fmt %s | align %d" % (
                    r, c, CELL_TYPES.get(cell.ctype, str(cell.ctype)), value, cell.xf_index, font_text,
                    json.dumps(book.format_map[xf.format_key].format_str, ensure_ascii=False),
                    xf.alignment.hor_align))
    return out


def extract(out_dir, paths):
    for path in paths:
        log = io.StringIO()
        with open(path, "rb") as f:
            stream = compdoc.CompDoc(f.read(), logfile=log).get_named_stream("Workbook")
        name = path.rsplit("/", 1)[-1]
        with open("%s/%s.stream" % (out_dir, name), "wb") as f:
            f.write(stream)
        print("stream %s %d" % (name, len(stream)))
        for line in log.getvalue().splitlines():
            print("warning " + line)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--extract":
        extract(sys.argv[2], sys.argv[3:])
        return
    for path in sys.argv[1:]:
        print("\n".join(dump(path)))


if __name__ == "__main__":
    main()
