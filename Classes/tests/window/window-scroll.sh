#!/usr/bin/env bash
# A list scrolled in the desktop window on a virtual X server of its own (Xvfb): in the special
# store's list of offers a drag with the left button on a row (pressed, moved up in steps, released)
# moves the rows up, and the wheel turned down over the list moves them up further; then a drag
# on the More menu's tiles moves them up. What moved is
# read from the player's layout records (-layoutcheck): the screen's record once the specials have
# settled, then the window's own record once each drag has ended and the list has settled. Each
# step of the mouse waits for the window to have fed the one before into a frame of its own (its
# "window: touch ..." line). Closing the window ends the run (exit 0), the shut-down stopping
# every thread of the player before its main function returns. Skips (77) without Xvfb or
# xdotool.
# Arguments: tarnwick, a work folder, the sample tool's folder, the window-close helper.
set -euo pipefail
tarnwick=$1 work=$2 sample_folder=$3 window_close=$4
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$work/display" >"$work/xvfb-stderr.txt" 2>&1 &
pids+=($!)
wait_for "$work/display" 60 '^[0-9]' "display from Xvfb"
export DISPLAY=":$(head -1 "$work/display")"

out=$work/specials-stdout.txt layouts=$work/layouts.txt
# The first offer's fill button: its row's top line.
row=ItemsRoot/00/FillButton
top() { python3 "$here/widgettop.py" "$layouts" "$1" "$row" || fail "no place of the first row in $1"; }

(cd "$work" && "$tarnwick" -window -settled -datafolder sample -documentsfolder "$work/specials-docs" \
  -command HomeUIState:NavigateToShopBank=None@10 -command StoreUIState:NavigateToSpecialStore@40 \
  -layoutcheck "$layouts" \
  >"$out" 2>"$work/specials-stderr.txt"; echo "exit $?" >"$work/specials-exit") &
pids+=($!)
# The specials show under the store's frame, their state last: its record is the list at rest.
wait_for "$out" 600 '^screen: SpecialStoreUIState$' "the specials"
wait_for "$layouts" 600 $'^state\t-\tSpecialStoreUIState\t' "the specials' layout record"
id=$(xdotool search --sync --name '^Tarnwick$' | head -1)
before=$(top SpecialStoreUIState)

# The drag: pressed on the first row away from its buttons, moved up 200 pixels in five steps,
# released where it stopped.
x=900 y=450
xdotool mousemove --window "$id" "$x" "$y" mousedown 1
wait_for "$out" 600 "^window: touch began at $x,$y\$" "the press"
for _ in 1 2 3 4 5; do
  y=$((y - 40))
  xdotool mousemove --window "$id" "$x" "$y"
  wait_for "$out" 600 "^window: touch moved at $x,$y\$" "the move to $x,$y"
done
xdotool mouseup 1
wait_for "$out" 600 "^window: touch ended at $x,$y\$" "the release"
wait_for "$out" 600 '^window: layout recorded: window touch 1, ' "the record after the drag"
dragged=$(top "window touch 1")
echo "the first row's top: $before at rest, $dragged after the drag"
# The rows follow the finger up to the list's end (its four offers overflow the window of three
# by one row of 120 units).
[ $((before - dragged)) -ge 100 ] ||
  fail "the drag of 200 pixels up moved the first row from $before to $dragged"

# The wheel: three notches up over the list drag its content down again, from the list's end.
xdotool mousemove --window "$id" 900 400 click 4 click 4 click 4
wait_for "$out" 600 '^window: wheel ended at ' "the end of the wheel's drag"
wait_for "$out" 600 '^window: layout recorded: window wheel 2, ' "the record after the wheel"
wheeled=$(top "window wheel 2")
echo "the first row's top after the wheel: $wheeled"
[ $((wheeled - dragged)) -ge 30 ] ||
  fail "three notches of the wheel moved the first row from $dragged to $wheeled"

"$window_close" "$id" || fail "the close request could not be sent"
wait_for "$work/specials-exit" 600 'exit' "end after the close"
grep -qx 'exit 0' "$work/specials-exit" || fail "closing the window: $(cat "$work/specials-exit")"
grep -qx 'window: shut down, no other thread left' "$out" ||
  fail "threads still ran after the shut-down: $(grep '^window: shut down' "$out" || echo 'no report')"

# The More menu's tiles, three rows of which the third overflows the menu's window: a drag on the
# first tile (pressed in its middle, as its record places it, moved up 200 pixels in five steps)
# moves the rows up, bringing the third row into the window.
out=$work/more-stdout.txt layouts=$work/more-layouts.txt
(cd "$work" && "$tarnwick" -window -settled -datafolder sample -documentsfolder "$work/more-docs" \
  -command HomeUIState:NavigateToMoreMenu@10 -layoutcheck "$layouts" \
  >"$out" 2>"$work/more-stderr.txt"; echo "exit $?" >"$work/more-exit") &
pids+=($!)
wait_for "$out" 600 '^screen: MoreMenuUIState$' "the More menu"
wait_for "$layouts" 600 $'^state\t-\tMoreMenuUIState\t' "the More menu's layout record"
id=$(xdotool search --sync --name '^Tarnwick$' | head -1)
tile=ItemsGrid/00/Button third=ItemsGrid/06/Button
tile_top() { python3 "$here/widgettop.py" "$layouts" "$1" "$2" || fail "no place of $2 in $1"; }
read -r x y < <(awk -F'\t' -v end="$tile" '$1 == "state" { shown = ($3 == "MoreMenuUIState") }
  shown && $1 == "button" && substr($2, length($2) - length(end) + 1) == end {
    split($4, r, " "); x = int((r[1] + r[3]) / 2); y = int((r[2] + r[4]) / 2) }
  END { print x, y }' "$layouts")
[ -n "$x" ] || fail "no place of $tile in the More menu's record"
before=$(tile_top MoreMenuUIState "$tile") third_before=$(tile_top MoreMenuUIState "$third")
xdotool mousemove --window "$id" "$x" "$y" mousedown 1
wait_for "$out" 600 "^window: touch began at $x,$y\$" "the press on the More menu"
for _ in 1 2 3 4 5; do
  y=$((y - 40))
  xdotool mousemove --window "$id" "$x" "$y"
  wait_for "$out" 600 "^window: touch moved at $x,$y\$" "the move to $x,$y"
done
xdotool mouseup 1
wait_for "$out" 600 "^window: touch ended at $x,$y\$" "the release on the More menu"
wait_for "$out" 600 '^window: layout recorded: window touch 1, ' "the record after the More drag"
dragged=$(tile_top "window touch 1" "$tile") third_dragged=$(tile_top "window touch 1" "$third")
echo "the More menu's first tile's top: $before at rest, $dragged after the drag"
[ $((before - dragged)) -ge 100 ] && [ $((third_before - third_dragged)) -ge 100 ] ||
  fail "the drag of 200 pixels up moved the tiles from $before to $dragged ($third_before to $third_dragged)"
"$window_close" "$id" || fail "the close request could not be sent"
wait_for "$work/more-exit" 600 'exit' "end after the More menu's close"
grep -qx 'exit 0' "$work/more-exit" || fail "closing the window: $(cat "$work/more-exit")"
echo "window scroll: ok"
