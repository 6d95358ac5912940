#!/usr/bin/env bash
# Saving RECORDS x COLUMNS cells as an Excel 97 workbook: TExcel97ExportFilter (bench_excel_export)
# against Perl's Spreadsheet::WriteExcel and Python's xlwt writing the same cells, in one run.
#
#   bench/excel_bench.sh [BUILD_DIR] [RECORDS] [COLUMNS]     (defaults build-bench, 65535, 56)
#
# Installs the peers with apt-get when missing, first checks with xlrd on a small export that
# all three files hold the same cells, then times each program (best of RUNS runs, default 1;
# wall clock and CPU time) and reports its peak memory (/usr/bin/time -v) and file size.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RECORDS=${2:-65535}
COLUMNS=${3:-56}
RUNS=${RUNS:-1}
PY=/usr/bin/python3  # Debian's python3 carries xlwt and xlrd

missing=()
perl -MSpreadsheet::WriteExcel -e 1 2>/dev/null || missing+=(libspreadsheet-writeexcel-perl)
$PY -c 'import xlwt' 2>/dev/null || missing+=(python3-xlwt)
$PY -c 'import xlrd' 2>/dev/null || missing+=(python3-xlrd)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=$([ "$(id -u)" -eq 0 ] && echo "" || echo sudo)
  $SUDO apt-get install -y "${missing[@]}" >/dev/null || { $SUDO apt-get update >/dev/null && $SUDO apt-get install -y "${missing[@]}" >/dev/null; }
fi

if [ ! -x "$BUILD/bin/bench_excel_export" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target bench_excel_export >/dev/null
fi
OURS=$(realpath "$BUILD/bin/bench_excel_export")
PERL_PEER=$(realpath bench/excel_peer.pl)
PY_PEER=$(realpath bench/excel_peer.py)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Same cells in all three files (logical cells of WriteExcel are the numbers 1 and 0).
"$OURS" "$WORK/ours.xls" 300 "$COLUMNS" >/dev/null
perl "$PERL_PEER" "$WORK/perl.xls" 300 "$COLUMNS"
$PY "$PY_PEER" "$WORK/python.xls" 300 "$COLUMNS"
$PY - "$WORK/ours.xls" "$WORK/perl.xls" "$WORK/python.xls" <<'EOF'
import sys, xlrd
def cells(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    s = book.sheet_by_index(0)
    out = [s.name]
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            number = cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_BOOLEAN)
            out.append((r, c, "number" if number else cell.ctype, float(cell.value) if number else cell.value, fmt))
    return out
ours = cells(sys.argv[1])
for peer in sys.argv[2:]:
    other = cells(peer)
    if other != ours:
        diff = next(i for i, (a, b) in enumerate(zip(ours, other)) if a != b) if len(ours) == len(other) else -1
        sys.exit("%s differs from ours (%d vs %d cells, first difference %r / %r)" % (
            peer, len(other), len(ours), other[diff] if diff >= 0 else None, ours[diff] if diff >= 0 else None))
print("same cells: %d cells, sheet %s" % (len(ours) - 1, ours[0]))
EOF

# Prints "wall cpu peak_kb" of the best of $RUNS runs (peak memory of the fastest run).
measure() {
  local best="" i wall cpu rss
  for ((i = 0; i < RUNS; i++)); do
    /usr/bin/time -v -o "$WORK/time" "$@" >/dev/null
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$WORK/time")
    cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$WORK/time")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$WORK/time")
    if [ -z "$best" ] || awk -v a="$wall" -v b="${best%% *}" 'BEGIN{exit !(a < b)}'; then best="$wall $cpu $rss"; fi
  done
  echo "$best"
}

echo "$RECORDS records x $COLUMNS columns, Excel 97, best of $RUNS"
printf "%-22s %9s %9s %11s %11s %9s %9s\n" program "wall s" "cpu s" "peak MB" "file MB" "x wall" "x cpu"
read -r ow oc om < <(measure "$OURS" "$WORK/ours.xls" "$RECORDS" "$COLUMNS")
row() {  # name wall cpu kb file
  printf "%-22s %9.2f %9.2f %11.1f %11.1f %9.2f %9.2f\n" "$1" "$2" "$3" "$(awk -v k="$4" 'BEGIN{print k / 1024}')" \
    "$(awk -v b="$(stat -c %s "$5")" 'BEGIN{print b / 1048576}')" \
    "$(awk -v a="$2" -v b="$ow" 'BEGIN{print a / b}')" "$(awk -v a="$3" -v b="$oc" 'BEGIN{print a / b}')"
}
row "TExcel97ExportFilter" "$ow" "$oc" "$om" "$WORK/ours.xls"
read -r pw pc pm < <(measure perl "$PERL_PEER" "$WORK/perl.xls" "$RECORDS" "$COLUMNS")
row "Spreadsheet::WriteExcel" "$pw" "$pc" "$pm" "$WORK/perl.xls"
read -r yw yc ym < <(measure $PY "$PY_PEER" "$WORK/python.xls" "$RECORDS" "$COLUMNS")
row "xlwt" "$yw" "$yc" "$ym" "$WORK/python.xls"
echo "x wall, x cpu: the program's time divided by that of TExcel97ExportFilter (above 1 = slower)"
