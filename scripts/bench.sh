#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
status=0
for bench in "${VYX_BUILD_DIR:-build}"/bin/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench" "$@" || status=1
done
exit $status
