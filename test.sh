#!/usr/bin/env bash
# Installs the missing Debian packages, builds and runs every test: once in Release,
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
# The package check (tests/package) needs dpkg-dev, file, desktop-file-utils, appstream,
# shared-mime-info, man-db and bash-completion.
vk_install $VK_BASE_PACKAGES clang libclang-rt-14-dev gawk python3 python3-dbfread python3-xlrd python3-openpyxl libreoffice-calc-nogui \
  dpkg-dev file desktop-file-utils appstream shared-mime-info man-db bash-completion
FUZZ_SECONDS=${FUZZ_SECONDS:-30}

echo "== Release build and tests"
# run.sh builds the same folder without tests and benchmarks.
vk_build build -DVK_TESTS=ON -DVK_BENCH=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
vk_build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_TESTS=ON -DVK_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

echo "== Fuzz targets, ${FUZZ_SECONDS} s each"
vk_build build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_FUZZ=ON -DVK_TESTS=OFF -DVK_BENCH=OFF
scripts/run-fuzzers.sh build-fuzz "$FUZZ_SECONDS"
