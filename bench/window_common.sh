# Sourced by the window benchmarks (start_and_memory.sh, window_cpu.sh).

# A display for the window: DISPLAY when it is set, otherwise an Xvfb of the script's own (it picks
# a free display itself and writes its number into the folder $1); XVFB then holds its process id
# for the script's clean-up. Status 1 when there is neither: the caller says what it skips.
XVFB=
use_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    command -v Xvfb >/dev/null || return 1
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    XVFB=$!
    i=0
    while [ ! -s "$1/display" ] && [ "$i" -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    export DISPLAY=":$(cat "$1/display")"
}

# CPU ms per frame after the first, from the kavro-bench lines of a run's log (KV_BENCH_WINDOW=1).
cpu_per_frame() {
    awk '/first-frame/ {for (i = 1; i <= NF; ++i) if ($i ~ /^cpu_s=/) a = substr($i, 7)}
         /end frames=/ {for (i = 1; i <= NF; ++i) {if ($i ~ /^cpu_s=/) b = substr($i, 7); if ($i ~ /^frames=/) n = substr($i, 8)}}
         END {if (n > 1) printf "%.2f", (b - a) * 1000 / (n - 1); else print "?"}' "$1"
}
