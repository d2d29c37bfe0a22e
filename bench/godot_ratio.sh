#!/bin/sh
# The engine frame side by side with the Godot 3 peer, in one run: bench_frame's BM_Frame (1,000
# components, 200 routines, 20 raycasts into 200 colliders) and the peer's run.sh on the same
# workload, alternated REPS times (default 3), medians and their ratio printed.
#   bench/godot_ratio.sh             (after make bench; GODOT_PEER=DIR if the peer is elsewhere)
# Exits 77 (skipped) when the peer or godot3-server is missing.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-$ROOT/build-bench/bench_frame}
PEER=${GODOT_PEER:-$ROOT/../shared/peers/godot3}
# A worktree under /work/wt/ has the shared folder two levels up.
[ -x "$PEER/run.sh" ] || [ -n "${GODOT_PEER:-}" ] || PEER=$ROOT/../../shared/peers/godot3
REPS=${REPS:-3}
[ -x "$BENCH" ] || { echo "no $BENCH: run make bench first"; exit 2; }
if [ ! -x "$PEER/run.sh" ] || ! command -v godot3-server >/dev/null 2>&1; then
    echo "skipped: no Godot 3 peer at $PEER (set GODOT_PEER) or no godot3-server (apt-get install godot3-server)"
    exit 77
fi

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ours=""
theirs=""
i=0
while [ "$i" -lt "$REPS" ]; do
    o=$("$BENCH" --benchmark_filter='^BM_Frame/' --benchmark_min_time=0.2 2>/dev/null |
        awk '$1 ~ /^BM_Frame.*_median$/ {print $2}')
    t=$("$PEER/run.sh" 1000 200 20 200 600 | sed -n 's/.* median_us=\([0-9.]*\).*/\1/p')
    echo "run $((i + 1)): kavro ${o} us, godot3 ${t} us"
    ours="$ours $o"
    theirs="$theirs $t"
    i=$((i + 1))
done
o=$(printf '%s\n' $ours | median)
t=$(printf '%s\n' $theirs | median)
awk -v o="$o" -v t="$t" 'BEGIN {printf "engine frame: kavro %.2f us, godot3 %.1f us: %.0fx faster (budget: 5 us and 50x)\n", o, t, t / o}'
