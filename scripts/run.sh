#!/usr/bin/env bash
# Sets up the machine, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
exec "${VYX_BUILD_DIR:-build}/bin/VyxGroupTessaro" "$@"
