#!/usr/bin/env bash
# XLSX benchmark: RECORDS generated records with the 56 default export fields, exported by
# velorand-cli --format=10, against two peers measured in the same run on the same records:
#   openpyxl   python3-openpyxl in write-only mode writing the same cells, read from the CSV
#              export (bench/xlsx_peer.py),
#   LibreOffice headless converting the CSV export to xlsx.
# Goal: ahead of both, and peak memory flat in the number of records (the export is also
# measured at a tenth of the records). Then openpyxl and LibreOffice read our workbook back and
# compare every cell with the CSV export (VERIFY=0 skips this slow step).
#
#   bench/xlsx_bench.sh [RECORDS]      (VK_BUILD_DIR: build folder, default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-200000}
PY=/usr/bin/python3  # Debian's python3 carries openpyxl
build=${VK_BUILD_DIR:-$PWD/build-bench}
[ -n "${VK_BUILD_DIR:-}" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velorand-cli vl_generate >/dev/null
cli="$build/bin/velorand-cli"
command -v soffice >/dev/null || { echo "soffice (LibreOffice) is not installed" >&2; exit 1; }
$PY -c 'import openpyxl' || { echo "python3-openpyxl is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vk-xlsx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VELORAND_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work"
small=$((records / 10))
"$build/bin/vl_generate" --format=txt --records="$records" --seed=7 --out="$work" >/dev/null
mkdir "$work/small"
"$build/bin/vl_generate" --format=txt --records="$small" --seed=7 --out="$work/small" >/dev/null
source="$work/velorand_7_1.txt"
lo=(soffice "-env:UserInstallation=file://$work/lo-profile" --headless --norestore)

# Seconds of wall time of a command; `peak` then gives its peak memory (kB).
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
  cut -d' ' -f1 "$work/time"
}
peak() { cut -d' ' -f2 "$work/time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.1f", a / b }'; }

cat "$source" >/dev/null
"$cli" --format=3 --out="$work/export.csv" "$source"
# The number columns of our workbook, for the peer's cells (from a small export).
"$cli" --format=10 --out="$work/probe.xlsx" "$work/small/velorand_7_1.txt"
numbers=$($PY - "$work/probe.xlsx" <<'EOF'
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
cols = set()
for row in sheet.iter_rows(min_row=2, max_row=200):
    cols |= {i for i, c in enumerate(row) if isinstance(c.value, (int, float)) and not isinstance(c.value, bool)}
print(",".join(map(str, sorted(cols))))
EOF
)
"${lo[@]}" --convert-to xlsx --outdir "$work/warm" "$work/probe.xlsx" >/dev/null 2>&1  # profile made once

t_small=$(measure "$cli" --format=10 --out="$work/small.xlsx" "$work/small/velorand_7_1.txt"); m_small=$(peak)
t_ours=$(measure "$cli" --format=10 --out="$work/ours.xlsx" "$source"); m_ours=$(peak)
t_csv=$(measure "$cli" --format=3 --out="$work/export2.csv" "$source"); m_csv=$(peak)
t_py=$(measure $PY bench/xlsx_peer.py "$work/export.csv" "$work/openpyxl.xlsx" "$numbers"); m_py=$(peak)
t_lo=$(measure "${lo[@]}" --infilter="CSV:59,34,1,1" --convert-to xlsx --outdir "$work/lo" "$work/export.csv"); m_lo=$(peak)

echo "Eingabe: $records Datensätze x 56 Spalten ($(stat -c %s "$source") Bytes)"
printf '%-40s %8ss  %8s kB  %10s Bytes\n' "velorand-cli --format=10" "$t_ours" "$m_ours" "$(stat -c %s "$work/ours.xlsx")"
printf '%-40s %8ss  %8s kB\n' "velorand-cli --format=10 ($small Sätze)" "$t_small" "$m_small"
printf '%-40s %8ss  %8s kB\n' "velorand-cli --format=3 (CSV)" "$t_csv" "$m_csv"
printf '%-40s %8ss  %8s kB  %10s Bytes\n' "openpyxl write-only (aus CSV)" "$t_py" "$m_py" "$(stat -c %s "$work/openpyxl.xlsx")"
printf '%-40s %8ss  %8s kB  %10s Bytes\n' "LibreOffice headless CSV -> xlsx" "$t_lo" "$m_lo" "$(stat -c %s "$work/lo/export.xlsx")"
echo "openpyxl / Export:     $(ratio "$t_py" "$t_ours")x   (Ziel: > 1)"
echo "LibreOffice / Export:  $(ratio "$t_lo" "$t_ours")x   (Ziel: > 1)"
echo "Speicher $records / $small Sätze: $(ratio "$m_ours" "$m_small")x   (Ziel: flach, ~1)"

if [ "${VERIFY:-1}" != 0 ]; then
  echo "openpyxl liest zurück:    $($PY tests/export/read_xlsx.py compare "$work/ours.xlsx" "$work/export.csv")"
  "${lo[@]}" --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false' --outdir "$work/back" \
    "$work/ours.xlsx" >/dev/null 2>&1
  echo "LibreOffice liest zurück: $($PY tests/export/read_xlsx.py compare-lo "$work/back/ours.csv" "$work/export.csv")"
fi
