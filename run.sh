#!/usr/bin/env bash
# Installs the missing Debian packages, builds in Release into build/, then runs the main job.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
vk_install $VK_BASE_PACKAGES
vk_build build -DVK_TESTS=OFF -DVK_BENCH=OFF >&2
exec build/bin/velorand-cli "$@"
