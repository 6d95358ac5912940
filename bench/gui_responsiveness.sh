#!/usr/bin/env bash
# Responsiveness of the window program: 200,000 fixed-width records, statistics and export
# (format 1) through the main window on the offscreen platform. Prints the longest gap between two
# turns of the event loop (goal: at most 100 ms) and the peak memory of velorand-konverter beside
# velorand-cli on the same unattended export.
#   bench/gui_responsiveness.sh [RECORDS]      (VK_BUILD_DIR: build folder, default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
records=${1:-200000}
build=${VK_BUILD_DIR:-$PWD/build-bench}
[ -n "${VK_BUILD_DIR:-}" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vk_gui_responsiveness velorand-konverter velorand-cli vl_generate >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/vk-gui-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VELORAND_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
"$build/bin/vl_generate" --format=txt --records="$records" --seed=7 --out="$work" >/dev/null
source="$work/velorand_7_1.txt"
cat "$source" >/dev/null

echo "Eingabe: $records Datensätze, $(stat -c %s "$source") Bytes"
status=0
"$build/bin/vk_gui_responsiveness" "$source" "$work/gui.txt" 2>/dev/null || status=$?

# Peak memory of the same unattended export in both programs.
"$build/bin/velorand-cli" --format=1 --out="$work/out.txt" --save-cfg="$work/bench.cfg" "$source" >/dev/null
peak() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
  read -r seconds kb < "$work/time"
  printf '%-34s %8ss  %8s kB\n' "$1" "$seconds" "$kb"
  echo "$kb" > "$work/last"
}
peak "$build/bin/velorand-konverter" "/CFG=$work/bench.cfg" /EXECUTE
gui_kb=$(cat "$work/last")
peak "$build/bin/velorand-cli" "/CFG=$work/bench.cfg" /EXECUTE
cli_kb=$(cat "$work/last")
awk -v g="$gui_kb" -v c="$cli_kb" 'BEGIN { printf "Spitzenspeicher velorand-konverter / velorand-cli: %.1fx\n", g / (c > 0 ? c : 1) }'
[ $status -eq 0 ] && echo "Ziel (<= 100 ms) erreicht" || echo "Ziel (<= 100 ms) verfehlt"
