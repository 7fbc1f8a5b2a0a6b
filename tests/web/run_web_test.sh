#!/usr/bin/env bash
# The browser build's acceptance test, for a native build directory that has its data files
# and web_reference_test: builds the page into BUILD/web, installs the test's npm packages
# (package-lock.json), writes the native reference frames and plays the page in headless
# Chromium.
#   tests/web/run_web_test.sh BUILD
#   tests/web/run_web_test.sh --prepare BUILD   only the page and the packages, which need no
#                                               more of BUILD than its data files and icon
set -euo pipefail
prepare_only=false
if [ "${1:-}" = --prepare ]; then
    prepare_only=true
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)

"$here/../../web/build.sh" "$build" "$build/web"
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
    [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
$prepare_only && exit 0

# Its own reference directory: ctest may run web_reference_test itself at the same time.
export VELMARO_WEB_REFERENCE="$build/web/reference"
(cd "$build/tests" && ./web_reference_test --gtest_brief=1)
VELMARO_WEB_SITE="$build/web/site" node --test "$here/play.test.mjs"
