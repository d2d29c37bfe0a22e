#!/usr/bin/env bash
# The soak: monkeys of ever new seeds, several at once, under the sanitizer build, for a set wall
# time. Prints the simulated player-hours covered and every failure (its log, and the recording
# that replays it). Exit status 1 when any run failed.
#
#   scripts/soak.sh [KAVRO_BINARY]       SOAK_SECONDS (1800), SOAK_JOBS (cores), SOAK_RUN_MINUTES (120)
set -uo pipefail
bin=$(realpath "${1:-build-sanitize/kavro}")
seconds=${SOAK_SECONDS:-1800}
jobs=${SOAK_JOBS:-$(nproc)}
minutes=${SOAK_RUN_MINUTES:-120}
[ -x "$bin" ] || { echo "soak: no binary at $bin (make test-sanitize builds it)" >&2; exit 2; }
work=$(mktemp -d /tmp/kavro-soak-XXXXXX)
# Undefined behaviour stops a run as a leak or a bad access does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
start=$SECONDS
end=$((start + seconds))

worker() {
    local seed=$(( $1 * 1000000 ))
    cd "$work" || exit 2
    while [ "$SECONDS" -lt "$end" ]; do
        seed=$((seed + 1))
        # A breach leaves its recording here as monkey-SEED.kvr.
        if ! "$bin" --headless --monkey --seed "$seed" --minutes "$minutes" > "run-$seed.log" 2>&1; then
            echo "$seed" >> failures
        else
            rm -f "run-$seed.log"
            echo "$minutes" >> minutes-$1
        fi
    done
}

echo "soak: $jobs monkeys at once for $seconds s, $minutes simulated minutes a run, under $bin"
for j in $(seq 1 "$jobs"); do worker "$j" & done
wait
covered=$(cat "$work"/minutes-* 2>/dev/null | awk '{m += $1} END {printf "%.1f", m / 60}')
failed=$(cat "$work/failures" 2>/dev/null | wc -l)
echo "soak: $covered simulated player-hours in $((SECONDS - start)) s, $failed failed runs"
if [ "$failed" -gt 0 ]; then
    for seed in $(cat "$work/failures"); do
        echo "== seed $seed"
        tail -n 60 "$work/run-$seed.log"
        [ -f "$work/monkey-$seed.kvr" ] && echo "recording: $work/monkey-$seed.kvr"
    done
    exit 1
fi
rm -rf "$work"
