#!/usr/bin/env bash
# Export benchmark: 200,000 fixed-width records exported unattended (format 1, /CFG= /EXECUTE) with
# the default fields and the default sort order, against two peers measured in the same run on the
# same file:
#   gawk    cutting, trimming, quoting and joining the same 56 fields (bench/export_peer.awk),
#   cat     `cat FILE | wc -c`, the cost of reading the file at all.
# Goals: at least 10x faster than gawk, within 5x of cat. The three are measured ROUNDS times in
# turn (the machine may be shared: compare the ratios of one round, and their median). Then the
# other formats on the same input: 2, 4, 9, 10 (when the program knows it) and 6 on the first
# 65,535 records (one Excel 97 sheet), each with time, peak memory, size and md5 of the file.
#
#   bench/export_bench.sh [RECORDS]
#     VK_BUILD_DIR     build folder (default build-bench, made in Release)
#     VK_BENCH_ROUNDS  rounds of format 1 / gawk / cat (default 3)
#     VK_BENCH_FALLBACK=1  also export format 1 with io_uring refused (needs strace) and compare
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-200000}
rounds=${VK_BENCH_ROUNDS:-3}
# A given build folder is used as it is configured; the default one is made in Release.
build=${VK_BUILD_DIR:-$PWD/build-bench}
[ -n "${VK_BUILD_DIR:-}" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velorand-cli vl_generate >/dev/null
cli="$build/bin/velorand-cli"

work=$(mktemp -d "${TMPDIR:-/tmp}/vk-export-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VELORAND_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work"
"$build/bin/vl_generate" --format=txt --records="$records" --seed=7 --out="$work" >/dev/null
source="$work/velorand_7_1.txt"
sheet_records=$(( records < 65535 ? records : 65535 ))
sheet="$work/velorand_sheet.txt"
head -c $(( sheet_records * 1589 )) "$source" >"$sheet"

# Seconds of wall time of a command; `peak` then gives its peak memory (kB).
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cut -d' ' -f1 "$work/time"
}
peak() { cut -d' ' -f2 "$work/time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.1f", a / b }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
md5() { md5sum "$1" | cut -d' ' -f1; }

cat "$source" "$sheet" >/dev/null  # the files in the page cache for every contender
# The configuration of the unattended run (this first export also warms up).
"$cli" --format=1 --out="$work/out1.txt" --save-cfg="$work/bench.cfg" "$source"

size=$(stat -c %s "$source")
echo "Eingabe: $records Datensätze, $size Bytes"
gawk_ratios=() cat_ratios=()
for round in $(seq "$rounds"); do
  t_export=$(measure "$cli" "/CFG=$work/bench.cfg" /EXECUTE); m_export=$(peak)
  t_gawk=$(measure env LC_ALL=C gawk -f bench/export_peer.awk "$source"); m_gawk=$(peak)
  t_cat=$(measure sh -c "cat '$source' | wc -c")
  gawk_ratios+=("$(ratio "$t_gawk" "$t_export")") cat_ratios+=("$(ratio "$t_export" "$t_cat")")
  echo "Runde $round:"
  printf '  %-34s %8ss  %8s kB\n' "Export Format 1 (/CFG= /EXECUTE)" "$t_export" "$m_export"
  printf '  %-34s %8ss  %8s kB\n' "gawk (export_peer.awk)" "$t_gawk" "$m_gawk"
  printf '  %-34s %8ss\n' "cat | wc -c" "$t_cat"
  echo "  gawk / Export:  ${gawk_ratios[-1]}x   Export / cat: ${cat_ratios[-1]}x"
done
echo "Median über $rounds Runden:"
echo "  gawk / Export:  $(median "${gawk_ratios[@]}")x   (Ziel: >= 10)"
echo "  Export / cat:   $(median "${cat_ratios[@]}")x   (Ziel: <= 5)"

printf '%-22s %8s  %10s  %12s  %s\n' "Format" "Zeit" "Speicher" "Bytes" "md5"
report() {  # FORMAT LABEL FILE SOURCE
  local t
  rm -f "$3"
  t=$(measure "$cli" --format="$1" --out="$3" "$4" 2>/dev/null || true)
  if [ ! -f "$3" ]; then
    printf '%-22s %s\n' "$2" "nicht vorhanden (das Programm kennt dieses Format nicht)"
    return
  fi
  printf '%-22s %7ss  %7s kB  %12s  %s\n' "$2" "$t" "$(peak)" "$(stat -c %s "$3")" "$(md5 "$3")"
}
printf '%-22s %8s  %10s  %12s  %s\n' "1 (Text, Trennzeichen)" "" "" "$(stat -c %s "$work/out1.txt")" "$(md5 "$work/out1.txt")"
report 2 "2 (Text, feste Breite)" "$work/out2.txt" "$source"
report 4 "4 (dBase)" "$work/out4.dbf" "$source"
report 6 "6 (Excel 97, $sheet_records)" "$work/out6.xls" "$sheet"
report 9 "9 (XML)" "$work/out9.xml" "$source"
report 10 "10 (XLSX)" "$work/out10.xlsx" "$source"

# The read-ahead's other way: io_uring refused as a container's seccomp filter would refuse it.
if [ "${VK_BENCH_FALLBACK:-0}" = 1 ] && command -v strace >/dev/null; then
  t=$(measure strace -f -qq --seccomp-bpf -o /dev/null -e trace=io_uring_setup -e inject=io_uring_setup:error=EPERM \
        "$cli" --format=1 --out="$work/out1-pread.txt" "$source")
  same=verschieden; cmp -s "$work/out1.txt" "$work/out1-pread.txt" && same=gleich
  printf '%-22s %7ss  (unter strace)  Ausgabe %s\n' "1 ohne io_uring" "$t" "$same"
fi
