#!/bin/sh
# Checks that the portable code compiles with the web toolchain (Debian's emscripten 3.1.6, whose
# C++ library is libc++ 13): every .cpp of src/platform/ outside backends/ and the SDL front end,
# and with --all also the game's component directories. Syntax and semantic checks only
# (em++ -fsyntax-only); nothing is linked. Not part of `make test`.
#
#   scripts/check-web-build.sh          the engine seam
#   scripts/check-web-build.sh --all    the engine seam and every game component
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v em++ >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y emscripten
    else
        echo "check-web-build: em++ is missing; install it with: sudo apt-get install -y emscripten" >&2
        exit 2
    fi
fi

. "$root/scripts/emscripten-env.sh"

# nlohmann-json is header-only; its folder is copied on its own so that /usr/include (glibc's
# headers) stays out of the web build.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ ! -d /usr/include/nlohmann ]; then
    echo "check-web-build: nlohmann-json is missing: apt-get install -y nlohmann-json3-dev" >&2
    exit 2
fi
cp -r /usr/include/nlohmann "$tmp/"

dirs="src/platform"
if [ "${1:-}" = "--all" ]; then
    dirs="$dirs src/core src/level src/customers src/kitchen src/themes src/menus src/tutorial src/services"
fi
# Each directory on its own level (src/platform/backends/ is not portable), except the theme
# folders below src/themes/.
files=$(for d in $dirs; do
    depth="-maxdepth 1"; [ "$d" = src/themes ] && depth=""
    [ -d "$d" ] && find "$d" $depth -name '*.cpp' ! -name 'sdl_*'
done | sort)

# The first run fills emscripten's system-library cache; do it once before going parallel.
em++ -std=c++20 -fsyntax-only -x c++ /dev/null 2>/dev/null || true

count=$(echo "$files" | grep -c . || true)
echo "check-web-build: $count files with $(em++ --version | head -n 1)"
failed=$(echo "$files" | xargs -P "$(nproc)" -I{} sh -c \
    'em++ -std=c++20 -fsyntax-only -Wall -Isrc -I"$1" "$2" >"$1/$(echo "$2" | tr / _).log" 2>&1 || echo "$2"' \
    _ "$tmp" {})

if [ -n "$failed" ]; then
    for f in $failed; do
        echo "== $f"
        grep -E 'error' "$tmp/$(echo "$f" | tr / _).log" | grep -v '^em++: ' | head -n 10
    done
    echo "check-web-build: $(echo "$failed" | wc -l) of $count files do not build for the web" >&2
    exit 1
fi
echo "check-web-build: all $count files build for the web"
