#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, seeded from tests/*/corpus/<target>/.
# tests/*/corpus/<target>.flags, when present, holds further libFuzzer flags for that target
# (e.g. a larger -max_len than the default of 4096 bytes).
set -euo pipefail
builddir=$1 seconds=$2
status=0 count=0
for bin in "$builddir"/bin/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  work=$(mktemp -d)
  seeds=()
  for d in tests/*/corpus/"$name"; do [ -d "$d" ] && seeds+=("$d"); done
  flags=()
  for f in tests/*/corpus/"$name".flags; do [ -f "$f" ] && read -ra flags <"$f"; done
  echo "-- $name"
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 ${flags[@]+"${flags[@]}"} \
        "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    echo "FAILED: $name"
    status=1
  fi
  rm -rf "$work" "$work.log"
  count=$((count + 1))
done
echo "fuzz targets run: $count"
exit $status
