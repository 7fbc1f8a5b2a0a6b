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
# Ninja where it is installed: it checks an unchanged tree at once, and CPack builds nothing of a
# Ninja tree, so the package test can run beside the build. A build directory keeps its generator.
[ -n "${CMAKE_GENERATOR:-}" ] || ! command -v ninja >/dev/null || export CMAKE_GENERATOR=Ninja

configure() { # dir, cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# An empty suite.log in the directory, made if need be.
fresh_log() { # dir
    mkdir -p "$1"
    : >"$1/suite.log"
}

# A step of a test build: its output goes to the build's suite.log, its time to a line of its
# own; answers whether it succeeded.
step() { # dir, step name, command...
    local dir=$1 name=$2 started=$SECONDS
    shift 2
    if "$@" >>"$dir/suite.log" 2>&1; then
        echo "$dir: $name took $((SECONDS - started)) s"
    else
        echo "$dir: $name FAILED after $((SECONDS - started)) s"
        return 1
    fi
}

configure_suite() { # dir, cmake args...
    local dir=$1
    shift
    fresh_log "$dir"
    step "$dir" configure configure "$dir" -DVELMARO_TESTS=ON -DVELMARO_WERROR=ON \
        -DVELMARO_QUICK_BUILD=ON "$@"
}

run_tests() { # log dir, build dir, ctest args...
    local log=$1 dir=$2
    shift 2
    step "$log" test env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" || return 1
    grep -E "tests passed" "$log/suite.log" | sed "s|^|$log: |" || true
}

# Builds and tests a configured build at the niceness given: the tests that mostly wait (on a
# window, on other programs) first, run (log in DIR/early) while the rest builds; the others
# once all is built.
build_and_test() { # dir, niceness, ctest args for the others...
    local dir=$1 niceness=$2 early failed=
    shift 2
    step "$dir" "build of the early tests" nice -n "$niceness" \
        cmake --build "$dir" -j "$jobs" --target early_tests || return 1
    fresh_log "$dir/early"
    run_tests "$dir/early" "$dir" -L early &
    early=$!
    # CPack (in the package test) builds a Makefile tree whole before packing, which must not
    # run beside its build; a Ninja tree it leaves alone.
    if [ ! -f "$dir/build.ninja" ]; then
        wait "$early" || failed=1
        early=
    fi
    step "$dir" build nice -n "$niceness" cmake --build "$dir" -j "$jobs" &&
        run_tests "$dir" "$dir" -LE early "$@" || failed=1
    [ -z "$early" ] || wait "$early" || failed=1
    [ -z "$failed" ]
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
    exec python3 web/serve.py --port "$port" --directory build-web/site
    ;;
test)
    tools/install-deps.sh test
    tools/check_format.sh
    # clang (the sanitized build's compiler, and Emscripten's) allocates through glibc's malloc
    # and compiles a fifth faster on huge pages, where the system gives them on request.
    export GLIBC_TUNABLES=glibc.malloc.hugetlb=1${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}
    started=$SECONDS
    echo "Building and testing build/ and build-asan/ side by side (output in each one's suite.log)"
    # The sanitized build with clang, whose sanitizers are the reference; it gives way to the
    # plain one whenever both want a core.
    (configure_suite build-asan -DVELMARO_SANITIZE=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
        build_and_test build-asan 10) &
    sanitized=$!
    # The plain build with g++, the programs' compiler. What the browser page's test needs of it
    # comes first, so that the page's build and its test, the longest, run beside the rest.
    (
        configure_suite build -DVELMARO_WEB_TEST=ON || exit 1
        step build "build of what the page needs" cmake --build build -j "$jobs" \
            --target assets window_icon web_reference_test || exit 1
        fresh_log build/web
        step build/web "build and test" tests/web/run_web_test.sh build &
        page=$!
        build_and_test build 5 -E web_page || failed=1
        wait "$page" || failed=1
        [ -z "${failed:-}" ]
    ) &
    plain=$!
    failed=()
    wait "$plain" || failed+=(build)
    wait "$sanitized" || failed+=(build-asan)
    for dir in "${failed[@]}"; do
        for log in "$dir/suite.log" "$dir/early/suite.log" "$dir/web/suite.log"; do
            [ -s "$log" ] && echo "---- $log ----" && cat "$log"
        done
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
