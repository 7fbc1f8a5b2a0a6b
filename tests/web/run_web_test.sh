#!/usr/bin/env bash
# The browser build's acceptance test, for a native build directory that has its data files
# and web_reference_test: builds the page into BUILD/web, writes the native reference frames,
# installs the test's npm packages (package-lock.json) and plays the page in headless Chromium.
#   tests/web/run_web_test.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)

# The test's npm packages install while the page builds.
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
    [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) &
    packages=$!
    # Never left writing node_modules after a failed build.
    trap 'wait' EXIT
fi
"$here/../../web/build.sh" "$build" "$build/web"
# Its own reference directory: ctest may run web_reference_test itself at the same time.
export VELMARO_WEB_REFERENCE="$build/web/reference"
(cd "$build/tests" && ./web_reference_test --gtest_brief=1)
[ -z "${packages:-}" ] || wait "$packages"
VELMARO_WEB_SITE="$build/web/site" node --test "$here/play.test.mjs"
