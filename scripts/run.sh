#!/usr/bin/env bash
# Sets up the machine, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Only the program and what it loads; ./scripts/test.sh builds the tests and benchmarks too.
./scripts/build.sh --target vyx_program
exec "${VYX_BUILD_DIR:-build}/bin/VyxGroupTessaro" "$@"
