#!/usr/bin/env bash
# ./build.sh play  - install what is missing, build, and start the game from its data directory
# ./build.sh test  - install what is missing, build, and run every test (plain and sanitized,
#                   and the browser build in headless Chromium)
# ./build.sh web   - install what is missing, build the game for the browser and serve it
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
test | web) tools/install-deps.sh web ;;
*) tools/install-deps.sh ;;
esac

build() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
play)
    build build
    cd build/data
    exec ../bin/velmaro
    ;;
test)
    build build -DVELMARO_WERROR=ON -DVELMARO_WEB_TEST=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    build build-asan -DVELMARO_WERROR=ON -DVELMARO_SANITIZE=ON
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs")
    ;;
web)
    # The page packs the data files that the native build's asset pipeline makes.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs" --target assets
    web/build.sh build build-web
    port=${VELMARO_WEB_PORT:-8000}
    echo "Open http://127.0.0.1:$port/ in a browser to play (Ctrl+C stops the server)."
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
    ;;
*)
    echo "usage: $0 play|test|web" >&2
    exit 2
    ;;
esac
