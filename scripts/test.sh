#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
cd "${VYX_BUILD_DIR:-build}"
# Two tests per core: many of them wait most of their time for a child process, a device
# simulator or the disk, and on a machine of two cores one test per core leaves the cores idle
# half the time (8m55s against 5m09s for the whole suite).
ctest --output-on-failure -j "$(( $(nproc) * 2 ))"
