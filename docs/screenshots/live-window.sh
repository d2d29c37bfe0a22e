#!/bin/sh
# The README's pictures of advertisements and sharing, photographed from the game's live window
# under Xvfb while xdotool plays as a person would, with the window's own ad network (every load
# filled) and clipboard:
#   the main menu's Share (the panel, share-panel.png; the clipboard read back with xclip);
#   Play (an interstitial, closed after its countdown), restaurant level 2 on the map, burgers made
#   and served by drags until the level is won; the win panel's video watched to its end
#   (ad-rewarded.png), closed, and its 20 coins counted up on the panel (ad-reward-panel.png);
#   Next: the interstitial during its countdown (ad-interstitial.png) and once its close button is
#   there (ad-interstitial-close.png), then closed.
# The player's store comes from the headless journey (age gate, help pages and the tutorial level
# played through the menus). Everything else is kept in a private temporary directory.
#
#   docs/screenshots/live-window.sh build/kavro docs/screenshots
# Needs Xvfb, xdotool and ImageMagick (xclip to read the clipboard back, if installed).
set -eu
KAVRO=$(realpath "$1")
OUT=$(realpath "$2")
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "needs $tool (apt-get install xvfb xdotool imagemagick)"; exit 2; }
done
WORK=$(mktemp -d)
XVFB=
GAME=
cleanup() {
    [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
i=0
until [ -s "$WORK/display" ] && DISPLAY=":$(cat "$WORK/display")" xdotool getdisplaygeometry >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$WORK/display")"

"$KAVRO" --headless --autoplay --journey --theme 1 --levels 1-1 --store "$WORK/store.db" >"$WORK/journey.log" 2>&1 ||
    { cat "$WORK/journey.log"; exit 1; }
SDL_AUDIODRIVER=dummy "$KAVRO" --store "$WORK/store.db" >"$WORK/game.log" 2>&1 &
GAME=$!
WID=
i=0
while [ -z "$WID" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "no window"; cat "$WORK/game.log"; exit 1; }
    sleep 0.1
    WID=$(xdotool search --name 'Kavro Restaurant' 2>/dev/null | head -n 1)
done

# A finger on the window, in its own 854 x 480 pixels: a tap, and a drag over a few frames.
tap() { xdotool mousemove --window "$WID" "$1" "$2" mousedown 1 sleep 0.12 mouseup 1; sleep 0.25; }
drag() {
    xdotool mousemove --window "$WID" "$1" "$2" mousedown 1 sleep 0.1
    i=1
    while [ $i -le 8 ]; do
        xdotool mousemove --window "$WID" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)) sleep 0.04
        i=$((i + 1))
    done
    xdotool sleep 0.1 mouseup 1
    sleep 0.35
}
shot() { import -window "$WID" "$OUT/$1"; echo "$1"; }
coins() {
    command -v sqlite3 >/dev/null 2>&1 && echo "$1: stored gameCoin $(sqlite3 "$WORK/store.db" "select value from settings where key = 'gameCoin'")"
    return 0
}
pixel() { import -window "$WID" "$WORK/now.png" && convert "$WORK/now.png" -format "%[pixel:p{$1,$2}]" info:; }

# The restaurant kitchen: dispensers on the lower counter, the first grill, the middle plate, seats.
PLATE="427 297"
WOOD="srgb(156,100,60)"   # the counter, where the middle plate holds nothing tall
PANEL="srgb(255,243,220)" # the win panel's card
burger() {
    drag 62 411 $PLATE  # bun
    drag 134 411 62 297 # raw patty onto the grill
    sleep 3.3
    drag 62 297 $PLATE  # the cooked patty onto the bun
    drag 206 411 $PLATE # lettuce
    drag 427 411 $PLATE # sauce
    drag 277 411 $PLATE # top bun
    sleep 0.4
}
# Offered to each seat in turn until someone takes it (an empty plate does not move).
serve() {
    for round in 1 2 3 4 5 6; do
        for x in 139 307 475 643; do
            drag $PLATE $x 170
            [ "$(pixel 427 266)" = "$WOOD" ] && return 0
        done
        sleep 2
    done
    return 1
}

sleep 4.5  # the splash
tap 201 455  # Share
sleep 0.8
shot share-panel.png
command -v xclip >/dev/null 2>&1 && echo "clipboard: $(xclip -o -selection clipboard)"
tap 426 355  # Close

tap 427 250  # Play: an interstitial on the way to the map
sleep 6
tap 817 33
sleep 1.5
tap 228 110  # level 2
sleep 13
for n in 1 2 3 4; do
    [ "$(pixel 250 230)" = "$PANEL" ] && break
    burger
    serve || echo "burger $n found nobody to take it"
done
i=0
until [ "$(pixel 250 230)" = "$PANEL" ]; do
    i=$((i + 1)); [ $i -gt 60 ] && { echo "no win panel"; shot failed.png; exit 1; }
    sleep 1
done
sleep 3  # the panel's count-up
coins "level won"

tap 501 357  # the video
sleep 9
shot ad-rewarded.png
tap 817 33
sleep 2.5
shot ad-reward-panel.png
coins "video watched"

tap 576 357  # Next
sleep 1.2
shot ad-interstitial.png
sleep 5
shot ad-interstitial-close.png
tap 817 33
sleep 1
coins "next level"
