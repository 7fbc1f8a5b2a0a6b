#!/usr/bin/env bash
# ./build.sh play  - install what is missing, build, and start the game from its data directory
# ./build.sh test  - install what is missing, build, and run every test (plain and sanitized)
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

tools/install-deps.sh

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
    build build -DVELMARO_WERROR=ON
    (cd build && ctest --output-on-failure -j "$jobs")
    build build-asan -DVELMARO_WERROR=ON -DVELMARO_SANITIZE=ON
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
