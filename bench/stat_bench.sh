#!/usr/bin/env bash
# velorand-cli --stat against gawk on the same deliveries, in one run.
#
#   bench/stat_bench.sh [BUILD_DIR] [RECORDS]
#
# Generates RECORDS records (default 200000; about 318 MB fixed-width) as fixed-width, delimited
# and XML files in a temporary folder, checks that both programs count the same, times each
# (best of 3 runs, wall clock and CPU time), prints the ratios, and measures the peak memory of
# velorand-cli on a file of RECORDS/4 records and on the same records four times over (same
# distinct values, four times the file), so that only the file size differs. The generated files
# are removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RECORDS=${2:-200000}
SMALL=$((RECORDS / 4))

if [ ! -x "$BUILD/bin/velorand-cli" ] || [ ! -x "$BUILD/bin/vl_generate" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target velorand-cli vl_generate >/dev/null
fi
CLI=$(realpath "$BUILD/bin/velorand-cli")
GEN=$(realpath "$BUILD/bin/vl_generate")
PEER=$(realpath bench/stat_peer.awk)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VELORAND_CONFIG_DIR="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

for fmt in txt csv xml; do
  "$GEN" --format=$fmt --records="$RECORDS" --out="$WORK/big" >/dev/null
  "$GEN" --format=$fmt --records="$SMALL" --out="$WORK/small" >/dev/null
done

# Prints "wall cpu" (seconds) of the best of 3 runs of the command; its output goes to $WORK/out.
measure() {
  local best_wall="" best_cpu="" i line wall cpu
  for i in 1 2 3; do
    /usr/bin/time -o "$WORK/time" -f "%e %U %S" "$@" >"$WORK/out" 2>/dev/null
    line=$(tail -1 "$WORK/time")
    wall=$(awk '{print $1}' <<<"$line")
    cpu=$(awk '{print $2 + $3}' <<<"$line")
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then best_wall=$wall; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN{exit !(a < b)}'; then best_cpu=$cpu; fi
  done
  echo "$best_wall $best_cpu"
}

printf "%-5s %10s %10s %10s %10s %9s %9s\n" format "cli wall" "cli cpu" "gawk wall" "gawk cpu" "x wall" "x cpu"
for fmt in txt csv xml; do
  file="$WORK/big/velorand_1_1.$fmt"
  cat "$file" >/dev/null  # both start from a warm page cache
  read -r cw cc < <(measure "$CLI" --stat "$file")
  ours=$(head -1 "$WORK/out" | tr -d '.' | awk '{print $1, $3, $5}')
  read -r gw gc < <(measure gawk -v fmt=$fmt -f "$PEER" "$file")
  peer=$(cat "$WORK/out")
  if [ "$ours" != "$peer" ]; then
    echo "$fmt: counts differ: velorand-cli '$ours', gawk '$peer'" >&2
    exit 1
  fi
  printf "%-5s %10s %10s %10s %10s %9.2f %9.2f\n" $fmt "$cw" "$cc" "$gw" "$gc" \
    "$(awk -v a="$gw" -v b="$cw" 'BEGIN{print a / (b > 0 ? b : 0.001)}')" \
    "$(awk -v a="$gc" -v b="$cc" 'BEGIN{print a / (b > 0 ? b : 0.001)}')"
done
echo "(x = gawk time / velorand-cli time; counts checked equal: records, address attributes, Velorand-IDs)"

echo
# The small file's records four times over, in the same format.
repeat4() {
  local fmt=$1 in=$2 out=$3
  case $fmt in
    txt) cat "$in" "$in" "$in" "$in" >"$out" ;;
    csv) { cat "$in"; for i in 1 2 3; do tail -n +2 "$in"; done; } >"$out" ;;
    xml) awk '
           /^<pos>\r?$/ && !body { body = 1 }
           !body { head = head $0 "\n"; next }
           { block = block $0 "\n" }
           /^<\/pos>\r?$/ { records = records block; block = "" }
           END { printf "%s", head; for (i = 0; i < 4; i++) printf "%s", records; printf "%s", block }
         ' "$in" >"$out" ;;
  esac
}
rss() { /usr/bin/time -v "$CLI" --stat "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/{print $2}'; }
printf "%-5s %16s %16s %8s %8s\n" format "peak KB 1 file" "peak KB 4x file" "MB" "4x MB"
for fmt in txt csv xml; do
  small="$WORK/small/velorand_1_1.$fmt"
  repeat4 $fmt "$small" "$WORK/small/four.$fmt"
  printf "%-5s %16s %16s %8d %8d\n" $fmt "$(rss "$small")" "$(rss "$WORK/small/four.$fmt")" \
    $(( $(stat -c %s "$small") / 1000000 )) $(( $(stat -c %s "$WORK/small/four.$fmt") / 1000000 ))
done
