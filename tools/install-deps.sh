#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   tools/install-deps.sh        the programs and their native tests
#   tools/install-deps.sh web    also the browser build and its test in headless Chromium
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libgtest-dev
    libsdl2-dev libx11-dev libadplug-dev libncurses-dev
    zlib1g-dev
    xvfb xauth tmux
)
if [ "${1:-}" = web ]; then
    # Emscripten (its optimiser needs acorn), dpkg-dev for libadplug's source package, Python
    # for the data packer and the local web server, Node and npm for the test's driver, and the
    # browser it drives.
    packages+=(emscripten node-acorn dpkg-dev python3 nodejs chromium)
    # A Node from elsewhere may bring its own npm, which Debian's package would clash with.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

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
