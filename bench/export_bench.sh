#!/usr/bin/env bash
# Export benchmark: 200,000 fixed-width records exported unattended with the default fields and
# the default sort order, against two peers measured in the same run on the same file:
#   gawk    cutting, trimming, quoting and joining the same 56 fields (bench/export_peer.awk),
#   cat     `cat FILE | wc -c`, the cost of reading the file at all.
# Goals: at least 10x faster than gawk, within 5x of cat. Also formats 2, 4 and 9 and the peak
# memory of every export.
#
#   bench/export_bench.sh [RECORDS]      (VK_BUILD_DIR: build folder, default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-200000}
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

# Seconds of wall time of a command; `peak` then gives its peak memory (kB).
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cut -d' ' -f1 "$work/time"
}
peak() { cut -d' ' -f2 "$work/time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.1f", a / b }'; }

cat "$source" >/dev/null  # the file in the page cache for every contender
# The configuration of the unattended run (this first export also warms up).
"$cli" --format=1 --out="$work/out1.txt" --save-cfg="$work/bench.cfg" "$source"
t_export=$(measure "$cli" "/CFG=$work/bench.cfg" /EXECUTE); m_export=$(peak)
t_gawk=$(measure env LC_ALL=C gawk -f bench/export_peer.awk "$source"); m_gawk=$(peak)
t_cat=$(measure sh -c "cat '$source' | wc -c")

size=$(stat -c %s "$source")
echo "Eingabe: $records Datensätze, $size Bytes"
printf '%-34s %8ss  %8s kB\n' "Export Format 1 (/CFG= /EXECUTE)" "$t_export" "$m_export"
printf '%-34s %8ss  %8s kB\n' "gawk (export_peer.awk)" "$t_gawk" "$m_gawk"
printf '%-34s %8ss\n' "cat | wc -c" "$t_cat"
echo "gawk / Export:  $(ratio "$t_gawk" "$t_export")x   (Ziel: >= 10)"
echo "Export / cat:   $(ratio "$t_export" "$t_cat")x   (Ziel: <= 5)"
for format in 2 4 9; do
  ext=txt; [ $format = 4 ] && ext=dbf; [ $format = 9 ] && ext=xml
  t=$(measure "$cli" --format=$format --out="$work/out$format.$ext" "$source")
  printf '%-34s %8ss  %8s kB   (%s Bytes)\n' "Export Format $format" "$t" "$(peak)" "$(stat -c %s "$work/out$format.$ext")"
done
