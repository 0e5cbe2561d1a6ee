#!/usr/bin/env bash
# The player in a desktop window on a virtual X server of its own (Xvfb on a display number the
# server picks): the first faction's choose button clicked with a synthesised mouse click, home
# reached and the window's picture equal to the headless picture of the same frame; a resize
# gives the game a new screen size of its aspect, letterboxed (home whole between two black bars,
# not cut at its edges); closing the window quits through the player's quit path
# (exit 0, the frame summary of the shut-down printed); either end stops every thread of the
# player before its main function returns. Skips (77) without Xvfb or xdotool.
# Arguments: tarnwick, a work folder, the sample tool's folder, the window-close helper.
set -euo pipefail
tarnwick=$1 work=$2 sample_folder=$3 window_close=$4 window_grab=$5
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$work/display" >"$work/xvfb-stderr.txt" 2>&1 &
pids+=($!)
wait_for "$work/display" 60 '^[0-9]' "display from Xvfb"
export DISPLAY=":$(head -1 "$work/display")"

first_card=667,151
# Home's first frames still run two timed elements (the money counter counting up, the alliance
# war plate sliding in): both pictures are taken once home has settled, 180 frames after it showed.
settled=180
# The headless picture of settled home.
(cd "$work" && "$tarnwick" -datafolder sample -documentsfolder "$work/headless-docs" -frames 3000 \
  -tap "FactionSelectionUIState:$first_card@30" -until "HomeUIState@$settled" \
  -screenshot headless.png \
  >"$work/headless-stdout.txt" 2>"$work/headless-stderr.txt") || fail "the headless run failed"

# The window: a real click on the first card's button, home, its own picture of that frame.
(cd "$work" && "$tarnwick" -window -datafolder sample -documentsfolder "$work/window-docs" \
  -frames 3000 -until "HomeUIState@$settled" -screenshot window.png \
  >"$work/window-stdout.txt" 2>"$work/window-stderr.txt"; echo "exit $?" >"$work/window-exit") &
pids+=($!)
wait_for "$work/window-stdout.txt" 600 '^screen: FactionSelectionUIState$' "faction choice"
id=$(xdotool search --sync --name '^Tarnwick$' | head -1)
xdotool mousemove --window "$id" ${first_card/,/ } click 1
wait_for "$work/window-stdout.txt" 600 '^screen: HomeUIState$' "home after the click"
wait_for "$work/window-exit" 600 'exit' "end of the window's run"
grep -qx 'exit 0' "$work/window-exit" || fail "the window's run: $(cat "$work/window-exit")"
grep -q '^window: OpenGL ES [23].0' "$work/window-stdout.txt" || fail "no window context"
grep -qx 'window: shut down, no other thread left' "$work/window-stdout.txt" ||
  fail "threads ran on after the shut-down: $(grep '^window: shut down' "$work/window-stdout.txt")"
differ=$(python3 "$here/pngdiff.py" "$work/headless.png" "$work/window.png") ||
  fail "pictures: $differ"
# The class shop tile's "Class:" label is left out: it names whichever class a new player's class
# table yields first, which is not the same from one process to the next (a fault of the game's,
# listed in docs/LIMITS.md), and the two pictures come from two runs.
class_label=$(python3 "$here/pngdiff.py" "$work/headless.png" "$work/window.png" 460,490,200,35) ||
  fail "pictures: $class_label"
differ=$((differ - class_label))
echo "pixels differing from the headless picture, the class label left out: $differ"
# A different class's letters also join the font's glyph atlas in another order, which can move
# another label's glyphs in the atlas and change a few of their edge pixels (some 20 on the
# "Protect" caption); anything more is a real difference.
[ "$differ" -le 40 ] || fail "the window's picture differs from the headless one in $differ pixels"

# Resize and close: the game's screen follows the window; the close runs the quit path.
(cd "$work" && "$tarnwick" -window -datafolder sample -documentsfolder "$work/close-docs" \
  -tap "FactionSelectionUIState:$first_card@30" \
  >"$work/close-stdout.txt" 2>"$work/close-stderr.txt"; echo "exit $?" >"$work/close-exit") &
pids+=($!)
wait_for "$work/close-stdout.txt" 600 '^screen: HomeUIState$' "home in the second window"
id=$(xdotool search --sync --name '^Tarnwick$' | head -1)
# 1000 x 600 is narrower than the game's 1334 x 750: the game's screen is 1000 x 562,
# centred between bars of 19 pixels above and below.
xdotool windowsize "$id" 1000 600
wait_for "$work/close-stdout.txt" 600 '^window: screen 1000x562$' "screen size after the resize"
# The window's picture once the resized frame has come: the bars black across, home's main bar
# (its top strip, its left edge with the player's frame) drawn just inside them. The picture is
# read again until it shows that or the bound runs out: a slow frame (a sanitized player on a
# loaded machine) leaves the window's old picture for a while, and two grabs alike say only that
# no frame came between them.
letterboxed() {
  python3 - "$1" <<'PY'
import sys

data = open(sys.argv[1], 'rb').read()
header = data.split(b'\n', 3)
width, height = (int(v) for v in header[1].split())
pixels = header[3]
assert (width, height) == (1000, 600), (width, height)
light = lambda x, y: sum(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
bars = [(x, y) for y in list(range(0, 19)) + list(range(581, 600)) for x in range(0, width, 25)
        if light(x, y) > 30]
if bars:
    sys.exit('the bars are not black at %d places, the first %s' % (len(bars), bars[0]))
# Inside them the game's picture: its top strip and left edge are not black.
inside = sum(1 for y in range(20, 100) for x in range(0, 60) if light(x, y) > 60)
if inside < 200:
    sys.exit('home\'s left edge is not drawn inside the bars (%d lit pixels)' % inside)
PY
}
deadline=$((SECONDS + 600))
while :; do
  "$window_grab" "$id" "$work/resized.ppm" || fail "no picture of the resized window"
  letterboxed "$work/resized.ppm" 2>"$work/resized-check.txt" && break
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "the resized window is not letterboxed to the game's aspect: $(cat "$work/resized-check.txt")"
  sleep 0.5
done
"$window_close" "$id" || fail "the close request could not be sent"
wait_for "$work/close-exit" 600 'exit' "end after the close"
grep -qx 'exit 0' "$work/close-exit" || fail "closing the window: $(cat "$work/close-exit")"
grep -q '^window: closed$' "$work/close-stdout.txt" || fail "the close was not seen"
grep -q '^Frames: ' "$work/close-stdout.txt" || fail "the shut-down's summary is missing"
grep -qx 'window: shut down, no other thread left' "$work/close-stdout.txt" ||
  fail "threads ran on after the close: $(grep '^window: shut down' "$work/close-stdout.txt")"
echo "window run: ok"
