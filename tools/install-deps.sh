#!/usr/bin/env bash
# Installs the Debian packages that are missing for playing, for the browser build or for
# running the tests:
#   tools/install-deps.sh play   the compiler and the libraries the three programs use
#   tools/install-deps.sh web    those, and what builds the game for the browser
#   tools/install-deps.sh test   all of those, and what the tests and the packaging need
set -euo pipefail

play_packages=(
    build-essential cmake pkg-config
    libsdl2-dev libx11-dev libadplug-dev libncurses-dev libpng-dev
)
# Emscripten (its optimiser needs acorn), dpkg-dev for libadplug's source package, Python for
# the data packer and the local web server, and Brotli for the page's precompressed files.
web_packages=(
    "${play_packages[@]}"
    emscripten node-acorn dpkg-dev python3 nodejs brotli
)
# The tests: GoogleTest, clang and its sanitizers' runtime, a virtual display (and xcb, through
# which the window tests see when their window is shown), xdotool, tmux, the packaging's checks
# (dpkg-dev, which builds and unpacks the package, is in the web set), and the browser the
# page's test drives.
test_packages=(
    "${web_packages[@]}"
    libgtest-dev clang libclang-rt-dev clang-format git ninja-build
    xvfb xauth tmux xdotool libxcb1-dev
    desktop-file-utils appstream lintian
    chromium
)
# A Node from elsewhere may bring its own npm, which Debian's package would clash with.
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

case "${1:-}" in
play) packages=("${play_packages[@]}") ;;
web) packages=("${web_packages[@]}") ;;
test) packages=("${test_packages[@]}") ;;
*)
    echo "usage: $0 play|web|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
    apt_get=(sudo apt-get)
else
    echo "error: these Debian packages are missing: ${missing[*]}" >&2
    echo "       run as root, or install sudo, or install them by hand with apt-get." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${apt_get[@]}" update -qq || ! "${apt_get[@]}" install -y -qq "${missing[@]}"; then
    echo "error: apt-get could not install: ${missing[*]}" >&2
    exit 1
fi
