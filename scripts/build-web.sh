#!/bin/sh
# Builds the game for the browser into build-web/ (make web): the emoji atlas with the native
# kavro_emoji_atlas tool (built in $BUILD, default build/), then the WebAssembly program, its data
# files and the page with Debian's emscripten. Needs what `scripts/install-deps.sh --web` installs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD:-build}
jobs=${JOBS:-$(nproc)}
out=build-web

cmake -S . -B "$build" ${CMAKE_FLAGS:-}
cmake --build "$build" -j "$jobs" --target kavro_emoji_atlas

# The atlas is remade each time (it takes a moment) but replaces the old one only when it changed,
# so the program is not linked again for nothing.
mkdir -p "$out"
"$build/kavro_emoji_atlas" assets "$out/emoji-atlas.new.png" "$out/emoji-atlas.new.json" 0
for f in png json; do
    if cmp -s "$out/emoji-atlas.new.$f" "$out/emoji-atlas.$f"; then rm "$out/emoji-atlas.new.$f"
    else mv "$out/emoji-atlas.new.$f" "$out/emoji-atlas.$f"; fi
done

. "$root/scripts/emscripten-env.sh"

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release ${CMAKE_FLAGS:-}
cmake --build "$out" -j "$jobs"

cat <<MSG

The browser build is in $out/. To play it, serve that folder:
    python3 -m http.server 8000 --directory $out
and open http://localhost:8000/ here, or http://<this machine's address>:8000/ on a phone on the
same network (find the address with: hostname -I). Hold the phone sideways.
MSG
