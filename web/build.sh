#!/usr/bin/env bash
# Builds the browser page from a native build's data files:
#   web/build.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [TARGET...]
# The page lands in WEB_BUILD_DIR/site (target web_page, the default); the browser benchmarks
# are the targets asyncify_cost, asyncify_cost_plain and song_render. The native build must
# have made its data files and window icon (its `assets` and `window_icon` targets).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "$1" && pwd)
web=$2
shift 2
targets=("${@:-web_page}")
jobs=${VELMARO_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Emscripten's optimiser runs on the system's Node with Debian's acorn, and its driver on the
# system's Python: a python3 found first on the PATH (a version manager's shim) can cost more
# than the compiler run it starts.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
# Ninja where it is installed; a build directory keeps the generator it was made with.
[ -n "${CMAKE_GENERATOR:-}" ] || ! command -v ninja >/dev/null || export CMAKE_GENERATOR=Ninja
emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release \
    -DVELMARO_NATIVE_BUILD_DIR="$native" >/dev/null
cmake --build "$web" -j "$jobs" --target "${targets[@]}"
