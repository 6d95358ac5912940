#!/usr/bin/env bash
# The filter dialog's tick operations on a filter with many values: "clear" and "select all" on
# 100,000 values, with the repaint after each, on the offscreen platform. Goal: under 1,000 ms.
#   bench/filter_dialog_bench.sh [VALUES]      (VK_BUILD_DIR: build folder, default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
values=${1:-100000}
build=${VK_BUILD_DIR:-$PWD/build-bench}
[ -n "${VK_BUILD_DIR:-}" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vk_filter_dialog_ticks >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/vk-filter-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VELORAND_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen
status=0
"$build/bin/vk_filter_dialog_ticks" "$values" 2>/dev/null || status=$?
case $status in
  0) echo "Ziel (< 1000 ms) erreicht" ;;
  1) echo "Ziel (< 1000 ms) verfehlt" ;;
  *) exit "$status" ;;
esac
