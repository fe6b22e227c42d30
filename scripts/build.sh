#!/usr/bin/env bash
# Configures (once) and builds the project into build/ with Ninja. Extra configure options
# (for instance -DVYX_PRECOMPILED=OFF) come from VYX_CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VYX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${VYX_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" "$@"
