#!/bin/sh
# Builds the game for the browser (make web): the emoji atlas with the native kavro_emoji_atlas
# tool (built in $BUILD, default build/), then the WebAssembly program, its data files and the page
# with Debian's emscripten in build-web/, and the font subsets; scripts/web-site.mjs then finishes
# the folder that is served, build-web/site/, which holds only what the game needs (each file also
# compressed, the offline worker's file list). Needs what `scripts/install-deps.sh --web` installs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BUILD:-build}
jobs=${JOBS:-$(nproc)}
out=build-web
site=$out/site

cmake -S . -B "$build" ${CMAKE_FLAGS:-}
cmake --build "$build" -j "$jobs" --target kavro_emoji_atlas

# The atlas is remade each time (it takes a moment) but replaces the old one only when it changed,
# so the program is not linked again for nothing. Each picture is halved once, to 68 x 64: a busy
# kitchen draws half of its pictures at most 38 pixels of the 854 x 480 screen and nine in ten at
# most 70 (the largest 112); the full size would make the atlas twice as large, and it is most of
# a first visit's download.
# The installed game's icons come with it.
mkdir -p "$site"
"$build/kavro_emoji_atlas" assets "$out/emoji-atlas.new.webp" "$out/emoji-atlas.new.json" 1 82 "$site"
for f in webp json; do
    if cmp -s "$out/emoji-atlas.new.$f" "$out/emoji-atlas.$f"; then rm "$out/emoji-atlas.new.$f"
    else mv "$out/emoji-atlas.new.$f" "$out/emoji-atlas.$f"; fi
done

# The texts' fonts, cut to the letters the game's texts use (every letter of the assets' JSON
# files and of the code, beside printable ASCII, Latin-1 and Latin Extended-A and the common
# punctuation), as WOFF2. The CJK subsets, one per language, are already cut
# (scripts/make-cjk-font.sh); they are only repacked.
/usr/bin/python3 -c "import fontTools.subset, brotli" 2>/dev/null || {
    echo "build-web: fonttools or brotli for Python is missing: apt-get install -y python3-fonttools python3-brotli" >&2; exit 2; }
letters=$(find assets src -name '*.json' -o -name '*.cpp' -o -name '*.h' | xargs cat | /usr/bin/python3 -c '
import sys
s = sys.stdin.read()
print("".join(sorted({c for c in s if 0x80 <= ord(c) < 0x2E80})))')
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --text="$letters" \
    --unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC --layout-features='*' --no-hinting \
    --flavor=woff2 --output-file="$site/text.woff2"
for cjk in zh:sc ja:jp ko:kr; do
    /usr/bin/python3 -m fontTools.subset "assets/fonts/NotoSansCJK${cjk#*:}-Bold-subset.otf" --unicodes='*' \
        --layout-features='*' --no-hinting --flavor=woff2 --output-file="$site/text-${cjk%%:*}.woff2"
done

. "$root/scripts/emscripten-env.sh"

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release ${CMAKE_FLAGS:-}
cmake --build "$out" -j "$jobs"

node scripts/web-site.mjs "$site"

cat <<MSG

The browser build is in $site/. To play it, serve that folder:
    make serve
and open http://localhost:8000/ here, or http://<this machine's address>:8000/ on a phone on the
same network (find the address with: hostname -I). Hold the phone sideways.
MSG
