#!/bin/sh
# The window's CPU per frame in a busy level of each kitchen, on SDL's software renderer: the
# autoplayer plays level LEVEL (default 12) of each kitchen for FRAMES frames (default 1500, 30 s
# at 50 fps) in a window under Xvfb (or on DISPLAY), and the CPU the process used from its first
# presented frame to its last is divided by the frames. Each kitchen is measured twice in a row:
# with the still layer (what stays the same drawn once, the rest over its copy) and drawn in full
# (KV_DRAW_IN_FULL=1), the same machine load for both.
#   bench/window_cpu.sh [BINARY]      (default build-bench/kavro, made by make bench)
# Budget: 1.5 ms CPU a frame with the still layer, in every kitchen.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KAVRO=${1:-$ROOT/build-bench/kavro}
FRAMES=${FRAMES:-1500}
LEVEL=${LEVEL:-12}
[ -x "$KAVRO" ] || { echo "no $KAVRO: run make bench first"; exit 2; }
TMP=$(mktemp -d)
. "$ROOT/bench/window_common.sh"
cleanup() { [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT

use_display "$TMP" || { echo "window: skipped (no DISPLAY and no Xvfb)"; exit 0; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} KV_BENCH_WINDOW=1

status=0
for theme in 1 2 3 4; do
    for how in layer full; do
        if [ "$how" = full ]; then export KV_DRAW_IN_FULL=1; else unset KV_DRAW_IN_FULL; fi
        "$KAVRO" --store :memory: --autoplay --theme "$theme" --levels "$LEVEL-$LEVEL" --renderer software \
            --frames "$FRAMES" 2>"$TMP/log.$how" >/dev/null || true
    done
    layer=$(cpu_per_frame "$TMP/log.layer")
    full=$(cpu_per_frame "$TMP/log.full")
    verdict=$(awk -v v="$layer" 'BEGIN {print (v != "?" && v <= 1.5) ? "within" : "OVER"}')
    [ "$verdict" = within ] || status=1
    echo "theme $theme level $LEVEL, $FRAMES frames: CPU $layer ms a frame with the still layer ($verdict 1.5 ms)," \
         "$full ms drawn in full; load $(cut -d' ' -f1 /proc/loadavg)"
done
exit $status
