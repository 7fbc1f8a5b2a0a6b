#!/usr/bin/env bash
# Fetches Debian's source package of libadplug into DEST with apt-get, for builds (the browser's)
# where the library cannot be linked as installed. Nothing from it is kept in the repository.
#   tools/fetch_adplug_source.sh DEST
# Leaves the unpacked sources in DEST/adplug; does nothing when they are already there.
set -euo pipefail
dest=$1
[ -f "$dest/adplug/src/nukedopl.c" ] && exit 0

# The machine's apt configuration names binary archives only: the same archives, asked for
# sources through a private list and state directory, leave the system's own untouched.
state="$dest/apt"
rm -rf "$state/sources"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources"
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$list" >"$state/sources/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$list" >"$state/sources/$(basename "$list").list"
done
apt_options=(
    -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources"
    -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
    -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${apt_options[@]}" update -qq
# The same release as the installed library, so both builds synthesise alike.
version=$(dpkg-query -W -f='${source:Version}' libadplug-dev 2>/dev/null || true)
rm -rf "$dest/download"
mkdir -p "$dest/download"
(cd "$dest/download" && apt-get "${apt_options[@]}" source -qq "adplug${version:+=$version}")
unpacked=$(find "$dest/download" -mindepth 1 -maxdepth 1 -type d -name 'adplug-*' | head -n 1)
[ -n "$unpacked" ] || { echo "error: apt-get source adplug unpacked nothing" >&2; exit 1; }
rm -rf "$dest/adplug"
mv "$unpacked" "$dest/adplug"
rm -rf "$dest/download"
