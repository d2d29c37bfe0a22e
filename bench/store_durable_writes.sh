#!/bin/sh
# Durable writes (fsync and fdatasync calls, counted by strace) the game makes on a file store:
#   per level: the autoplayer plays levels 1-30 of each kitchen on a fresh store;
#   on the theme screen: FRAMES frames (default 500) of "SelectTheme" on a store that has played.
#   bench/store_durable_writes.sh [BINARY]      (default build-bench/kavro, made by make bench)
# Budget: at most 3 durable writes per level; none on a screen where nothing changes.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KAVRO=${1:-$ROOT/build-bench/kavro}
FRAMES=${FRAMES:-500}
[ -x "$KAVRO" ] || { echo "no $KAVRO: run make bench first"; exit 2; }
command -v strace >/dev/null || { echo "needs strace (apt-get install strace)"; exit 2; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The durable writes of one run of the binary with the given arguments.
syncs() {
    strace -f -qq -c -e trace=fsync,fdatasync -o "$TMP/count" "$KAVRO" --headless "$@" >/dev/null 2>&1
    awk '$NF == "total" {print $(NF-1); found = 1} END {if (!found) print 0}' "$TMP/count"
}

for theme in 1 2 3 4; do
    rm -f "$TMP"/settings.db*
    n=$(syncs --autoplay --theme "$theme" --levels 1-30 --store "$TMP/settings.db")
    awk -v t="$theme" -v n="$n" 'BEGIN {printf "theme %d: %d durable writes in 30 levels, %.2f per level\n", t, n, n / 30}'
done
n=$(syncs --scene SelectTheme --frames "$FRAMES" --store "$TMP/settings.db")
echo "theme screen: $n durable writes in $FRAMES frames"
