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

# One configuration of the test suite: configure, build and test, each step's output in the
# build's suite.log and its time in a line of its own; fails at the first step that fails.
suite() { # dir, cmake args...
    local dir=$1 step started
    local log=$dir/suite.log
    shift
    local args=(-DVELMARO_TESTS=ON -DVELMARO_WERROR=ON -DVELMARO_QUICK_BUILD=ON "$@")
    # Ninja checks an unchanged tree at once (CPack's install step in the tests checks it too);
    # a build directory keeps the generator it was made with.
    if command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ]; then
        args+=(-G Ninja)
    fi
    mkdir -p "$dir"
    : >"$log"
    for step in configure build test; do
        started=$SECONDS
        case $step in
        configure) configure "$dir" "${args[@]}" ;;
        build) cmake --build "$dir" -j "$jobs" ;;
        test)
            (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
                ctest --output-on-failure -j "$jobs")
            ;;
        esac >>"$log" 2>&1 || {
            echo "$dir: $step FAILED after $((SECONDS - started)) s"
            return 1
        }
        echo "$dir: $step took $((SECONDS - started)) s"
    done
    grep -E "tests passed" "$log" | sed "s|^|$dir: |" || true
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
    started=$SECONDS
    echo "Building and testing build/ and build-asan/ side by side (output in each one's suite.log)"
    # The plain and the sanitized configuration build and test side by side, so one's tests
    # run while the other still compiles.
    # The plain one with g++, the programs' compiler, as one unity build (one compiler run per
    # library and test program); the sanitized one with clang, whose sanitizers are the
    # reference, one compiler run per source, so each source is also checked on its own.
    suite build -DVELMARO_WEB_TEST=ON -DCMAKE_UNITY_BUILD=ON &
    plain=$!
    suite build-asan -DVELMARO_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &
    sanitized=$!
    failed=()
    wait "$plain" || failed+=(build)
    wait "$sanitized" || failed+=(build-asan)
    for dir in "${failed[@]}"; do
        echo "---- $dir/suite.log ----"
        cat "$dir/suite.log"
    done
    if [ ${#failed[@]} -eq 0 ]; then
        echo "The suite passed in $((SECONDS - started)) s."
    else
        echo "The suite FAILED (${failed[*]}) in $((SECONDS - started)) s." >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 play [OPTION...] | web | test" >&2
    exit 2
    ;;
esac
