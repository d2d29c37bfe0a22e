#!/bin/sh
# The game in a real window: starts Xvfb, runs kavro on a scene, photographs the window with
# ImageMagick's import, checks the picture is not blank, then clicks the scene's quit button with
# xdotool and expects the game to end by itself with status 0 (the click went through the window,
# the input layer and the camera ray to the button).
#
#   xvfb_window_test.sh KAVRO_BINARY SCENE OUT_DIR [CLICK_X CLICK_Y]
# OUT_DIR is the caller's own (private) directory: the picture, the logs and the store go there.
# Exits 77 (skipped) when Xvfb, xdotool or import is not installed.
set -u
KAVRO=$1
SCENE=$2
OUT=$3
CLICK_X=${4:-235}
CLICK_Y=${5:-336}

for tool in Xvfb xdotool import identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (apt-get install xvfb xdotool imagemagick)"
        exit 77
    fi
done

# Xvfb picks a free display itself and writes its number (no race with other runs for a lock).
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
GAME=
cleanup() {
    [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
    kill "$XVFB" 2>/dev/null
}
trap cleanup EXIT
i=0
until [ -s "$OUT/display" ] && DISPLAY=":$(cat "$OUT/display")" xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; cat "$OUT/xvfb.log"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$OUT/display")"

STORE="$OUT/xvfb_store.db"
rm -f "$STORE"
SDL_AUDIODRIVER=dummy "$KAVRO" --store "$STORE" --scene "$SCENE" >"$OUT/xvfb_game.log" 2>&1 &
GAME=$!

WID=
i=0
while [ -z "$WID" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "no window titled 'Kavro Restaurant'"; cat "$OUT/xvfb_game.log"; exit 1; }
    sleep 0.1
    WID=$(xdotool search --name 'Kavro Restaurant' 2>/dev/null | head -n 1)
done
# Photographed until the first frame has been drawn (a window that stays blank for 20 s fails).
SHOT="$OUT/xvfb_window.png"
COLOURS=0
i=0
while :; do
    import -window "$WID" "$SHOT" 2>/dev/null && COLOURS=$(identify -format '%k' "$SHOT" 2>/dev/null || echo 0)
    [ "${COLOURS:-0}" -ge 50 ] && break
    i=$((i + 1)); [ $i -gt 100 ] && { echo "the window looks blank ($COLOURS colours after 20 s)"; cat "$OUT/xvfb_game.log"; exit 1; }
    sleep 0.2
done
SIZE=$(identify -format '%w x %h' "$SHOT")
echo "window $WID: $SIZE, $COLOURS colours, picture $SHOT"

xdotool mousemove --window "$WID" "$CLICK_X" "$CLICK_Y" click 1
i=0
while kill -0 "$GAME" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "the click did not end the game"; cat "$OUT/xvfb_game.log"; exit 1; }
    sleep 0.1
done
wait "$GAME"
STATUS=$?
GAME=
if [ "$STATUS" -ne 0 ]; then
    echo "the game ended with status $STATUS"
    cat "$OUT/xvfb_game.log"
    exit 1
fi
echo "clicked the quit button: the game ended with status 0"
exit 0
