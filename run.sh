#!/usr/bin/env bash
# Installs the missing Debian packages, builds in Release into build/, then runs the main job.
# Without arguments: the example of examples/ (a configuration made for this folder, then its
# unattended run); with --gui [ARGS]: the window program velorand-konverter; with --package: the
# Debian package build/velorand-konverter_<version>_<arch>.deb, whose path it prints; with other
# arguments: velorand-cli with them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
if [ "${1:-}" = "--package" ]; then
  # dpkg-shlibdeps (dpkg-dev) computes the dependencies; it needs file to find the programs.
  vk_install $VK_BASE_PACKAGES dpkg-dev file
else
  vk_install $VK_BASE_PACKAGES
fi
vk_build build -DVK_TESTS=OFF -DVK_BENCH=OFF >&2
if [ "${1:-}" = "--package" ]; then
  (cd build && cpack -G DEB) >build/cpack.log 2>&1 || { cat build/cpack.log >&2; exit 1; }
  sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' build/cpack.log
  exit 0
fi
if [ "${1:-}" = "--gui" ]; then
  shift
  exec build/bin/velorand-konverter "$@"
fi
if [ $# -gt 0 ]; then
  exec build/bin/velorand-cli "$@"
fi

# A configuration file stores absolute paths, so the example's is made anew for this folder.
out="$PWD/examples/ausgabe"
mkdir -p "$out"
build/bin/velorand-cli --format=1 --description --out="$out/beispiel.txt" \
  --save-cfg="$out/beispiel.cfg" "$PWD/examples/lieferung/velorand_beispiel.txt"
rm -f "$out/beispiel.txt" "$out/beispiel-descr.txt"
build/bin/velorand-cli "/CFG=$out/beispiel.cfg" /EXECUTE
echo "Konfiguration: $out/beispiel.cfg"
echo "Ergebnis:      $out/beispiel.txt ($(($(wc -l < "$out/beispiel.txt") - 1)) Datensätze)"
echo "Beschreibung:  $out/beispiel-descr.txt"
