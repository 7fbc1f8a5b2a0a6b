#!/usr/bin/env bash
# ./build.sh play [OPTION...]  - install what is missing, build the three programs and the
#                                game's data, and start the game (the options go to it)
# ./build.sh web               - install what is missing, build the game for the browser and
#                                serve it on this machine
# ./build.sh test              - install what is missing, check the sources' format, build
#                                everything, and run every test (plain and sanitized, and the
#                                browser build in headless Chromium)
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

configure() { # dir, cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

case "${1:-}" in
play)
    tools/install-deps.sh play
    configure build -DVELMARO_TESTS=OFF
    cmake --build build -j "$jobs" --target velmaro setup QUILMOR assets
    exec build/bin/velmaro "${@:2}"
    ;;
web)
    tools/install-deps.sh web
    # The page takes the data files and the icon that the native build's host programs make.
    configure build -DVELMARO_TESTS=OFF
    cmake --build build -j "$jobs" --target assets window_icon
    web/build.sh build build-web
    port=${VELMARO_WEB_PORT:-8000}
    echo "Open http://127.0.0.1:$port/ in a browser to play (Ctrl+C stops the server)."
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
    ;;
test)
    tools/install-deps.sh test
    tools/check_format.sh
    configure build -DVELMARO_TESTS=ON -DVELMARO_WERROR=ON -DVELMARO_WEB_TEST=ON
    cmake --build build -j "$jobs"
    (cd build && ctest --output-on-failure -j "$jobs")
    configure build-asan -DVELMARO_TESTS=ON -DVELMARO_WERROR=ON -DVELMARO_SANITIZE=ON
    cmake --build build-asan -j "$jobs"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: $0 play [OPTION...] | web | test" >&2
    exit 2
    ;;
esac
