#!/usr/bin/env bash
# Screenshots of every window of velorand-konverter, as PNG files in FOLDER (default docs/screenshots).
# Runs on Qt's offscreen platform with a private settings folder, with the example delivery loaded.
#   tools/screenshots.sh [FOLDER]          (VK_BUILD_DIR: build folder, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-docs/screenshots}")
build=${VK_BUILD_DIR:-$PWD/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vk_screenshots velorand-konverter >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/vk-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$folder"
VELORAND_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
  "$build/bin/vk_screenshots" "$folder" "$PWD/examples/lieferung/velorand_beispiel.txt"
