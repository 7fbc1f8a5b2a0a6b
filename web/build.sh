#!/usr/bin/env bash
# Builds the browser page from a native build's data files:
#   web/build.sh NATIVE_BUILD_DIR WEB_BUILD_DIR     (the page lands in WEB_BUILD_DIR/site)
# The native build must have made its data files and window icon (its `assets` and
# `window_icon` targets).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "$1" && pwd)
web=$2
jobs=${VELMARO_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Emscripten's optimiser runs on the system's Node with Debian's acorn.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release \
    -DVELMARO_NATIVE_BUILD_DIR="$native" >/dev/null
cmake --build "$web" -j "$jobs"
