#!/bin/sh
# Start-up time, memory and CPU per frame of the binary, medians of RUNS runs (default 11):
#   headless: wall time from exec to the end of the first frame of a play scene, and peak RSS;
#   window (under Xvfb when there is no DISPLAY; skipped without either): the first presented
#   frame from exec (software renderer), then a level played by the autoplayer for FRAMES frames
#   (default 600) at 50 fps: peak RSS and CPU per frame after the first.
#   bench/start_and_memory.sh [BINARY]      (default build-bench/kavro, made by make bench)
# Budgets: headless start 8 ms and 20 MiB; window first frame 250 ms, 60 MiB, 3 ms CPU a frame.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KAVRO=${1:-$ROOT/build-bench/kavro}
RUNS=${RUNS:-11}
FRAMES=${FRAMES:-600}
[ -x "$KAVRO" ] || { echo "no $KAVRO: run make bench first"; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)"; exit 2; }
TMP=$(mktemp -d)
. "$ROOT/bench/window_common.sh"
cleanup() { [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
now_ns() { date +%s%N; }

# Each headless figure is the mean of a batch of 5 runs back to back, so the clock readings around
# the batch (two more processes) weigh a fifth.
i=0
while [ "$i" -lt "$RUNS" ]; do
    s=$(now_ns)
    for j in 1 2 3 4 5; do
        "$KAVRO" --headless --store :memory: --scene ThemeRestaurent --frames 1 >/dev/null 2>&1
    done
    e=$(now_ns)
    echo $(( (e - s) / 5000 )) >>"$TMP/headless_us"
    /usr/bin/time -f %M -o "$TMP/rss" "$KAVRO" --headless --store :memory: --scene ThemeRestaurent --frames 1 >/dev/null 2>&1
    cat "$TMP/rss" >>"$TMP/headless_kb"
    i=$((i + 1))
done
echo "headless: first frame of ThemeRestaurent $(median <"$TMP/headless_us" | awk '{printf "%.1f", $1 / 1000}') ms from exec," \
     "peak RSS $(median <"$TMP/headless_kb" | awk '{printf "%.1f", $1 / 1024}') MiB"

use_display "$TMP" || { echo "window: skipped (no DISPLAY and no Xvfb)"; exit 0; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} KV_BENCH_WINDOW=1
i=0
while [ "$i" -lt "$RUNS" ]; do
    s=$(now_ns)
    "$KAVRO" --store :memory: --scene ThemeRestaurent --renderer software --frames 1 2>"$TMP/log" >/dev/null
    sed -n 's/.*first-frame wall_ns=\([0-9]*\).*/\1/p' "$TMP/log" | awk -v s="$s" '{printf "%.1f\n", ($1 - s) / 1e6}' >>"$TMP/first_ms"
    i=$((i + 1))
done
/usr/bin/time -f %M -o "$TMP/rss" "$KAVRO" --store :memory: --autoplay --theme 1 --levels 2-2 --frames "$FRAMES" \
    2>"$TMP/log" >/dev/null || true
cpu=$(cpu_per_frame "$TMP/log")
renderer=$(sed -n 's/.*renderer=\([a-z0-9]*\).*/\1/p' "$TMP/log" | head -1)
echo "window: first presented frame $(median <"$TMP/first_ms") ms from exec (software renderer);" \
     "a level for $FRAMES frames (${renderer:-?} renderer): peak RSS $(awk '{printf "%.1f", $1 / 1024}' "$TMP/rss") MiB, CPU $cpu ms a frame"
