#!/usr/bin/env bash
# XML deliveries against xmllint, in one run: velorand-cli --stat and the export to CSV of one
# XML delivery, each beside `xmllint --stream --noout` on the same file.
#
#   bench/xml_bench.sh [BUILD_DIR] [RECORDS] [ROUNDS]
#
# Generates RECORDS records (default 200000, about 245 MB) as XML, then runs the three commands
# in turn ROUNDS times (default 5) from a warm page cache and prints, per command, the median wall
# and CPU time with their range, and the ratios beside their goals: --stat at least 2x faster than
# xmllint, the export at least as fast. The export's CSV is checked against the export of the same
# records generated as CSV. The generated files are removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
RECORDS=${2:-200000}
ROUNDS=${3:-5}

if [ ! -x "$BUILD/bin/velorand-cli" ] || [ ! -x "$BUILD/bin/vl_generate" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target velorand-cli vl_generate >/dev/null
fi
command -v xmllint >/dev/null || { echo "xmllint fehlt (Debian-Paket libxml2-utils)" >&2; exit 1; }
CLI=$(realpath "$BUILD/bin/velorand-cli")
GEN=$(realpath "$BUILD/bin/vl_generate")

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VELORAND_CONFIG_DIR="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$GEN" --format=xml --records="$RECORDS" --out="$WORK/xml" >/dev/null
"$GEN" --format=csv --records="$RECORDS" --out="$WORK/csv" >/dev/null
XML="$WORK/xml/velorand_1_1.xml"
cat "$XML" >/dev/null

# One timed run: appends "wall cpu" to $WORK/<name>.times.
run() {
  local name=$1; shift
  /usr/bin/time -o "$WORK/time" -f "%e %U %S" "$@" >/dev/null 2>&1
  awk '{print $1, $2 + $3}' "$WORK/time" >>"$WORK/$name.times"
}
for _ in $(seq "$ROUNDS"); do
  run xmllint xmllint --stream --noout "$XML"
  run stat "$CLI" --stat "$XML"
  run export "$CLI" --format=3 --out="$WORK/out.csv" "$XML"
done

"$CLI" --format=3 --out="$WORK/from_csv.csv" "$WORK/csv/velorand_1_1.csv" >/dev/null
cmp -s "$WORK/out.csv" "$WORK/from_csv.csv" || { echo "Die CSV-Ausgaben der XML- und der CSV-Lieferung unterscheiden sich." >&2; exit 1; }

# "median (min-max)" of column COL of a times file.
summary() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {printf "%.2f (%.2f-%.2f)", v[int((NR + 1) / 2)], v[1], v[NR]}'
}
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR] = $c} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$(median "$WORK/$1.times" "$3")" -v b="$(median "$WORK/$2.times" "$3")" 'BEGIN{printf "%.2f", a / (b > 0 ? b : 0.001)}'; }

echo "$RECORDS records, $(( $(stat -c %s "$XML") / 1000000 )) MB XML, $ROUNDS rounds; seconds as median (range)"
printf "%-28s %-22s %-22s\n" command wall cpu
for name in xmllint stat export; do
  case $name in
    xmllint) label="xmllint --stream --noout" ;;
    stat) label="velorand-cli --stat" ;;
    export) label="velorand-cli export to CSV" ;;
  esac
  printf "%-28s %-22s %-22s\n" "$label" "$(summary "$WORK/$name.times" 1)" "$(summary "$WORK/$name.times" 2)"
done
echo
printf "%-34s %8s %8s %s\n" ratio wall cpu goal
printf "%-34s %8s %8s %s\n" "xmllint / --stat" "$(ratio xmllint stat 1)" "$(ratio xmllint stat 2)" ">= 2"
printf "%-34s %8s %8s %s\n" "xmllint / export" "$(ratio xmllint export 1)" "$(ratio xmllint export 2)" ">= 1"
