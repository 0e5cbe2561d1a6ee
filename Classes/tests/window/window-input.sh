#!/usr/bin/env bash
# The desktop window's input on a virtual X server of its own (Xvfb): a click on the nickname
# dialog's field gives it the focus, a name typed with the keyboard and Return reach the field
# (its picture equal to the headless run's that tapped the field and typed the same name with
# -tap and -type); closing the window ends its run with exit 0 and without a word of frames
# running out. Skips (77) without Xvfb or xdotool.
# Arguments: tarnwick, a work folder, the sample tool's folder, the window-close helper, the
# window-grab helper.
set -euo pipefail
tarnwick=$1 work=$2 sample_folder=$3 window_close=$4 window_grab=$5
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
differ() { python3 "$here/pngdiff.py" "$@" || fail "pictures: $*"; }
# Grabs the window into $2 once its picture has stopped changing (two grabs alike) and, when a
# picture and a rectangle are given, differs from that picture there (up to $3 seconds).
grab_still() { # window, out, seconds, what[, other picture, rectangle]
  local id=$1 out=$2 seconds=$3 what=$4 other=${5:-} rect=${6:-} deadline=$((SECONDS + $3))
  "$window_grab" "$id" "$out.a" || fail "no picture of the window"
  while :; do
    sleep 0.2
    "$window_grab" "$id" "$out" || fail "no picture of the window"
    if [ "$(differ "$out.a" "$out")" -eq 0 ] &&
      { [ -z "$other" ] || [ "$(differ "$other" "$out" "$rect")" -gt 0 ]; }; then
      rm -f "$out.a"
      return
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "$what: not within $seconds s"
    mv "$out" "$out.a"
  done
}
# Closes the window of a run and checks its end: exit 0, the close seen, nothing ran out, no
# thread left running after the shut-down.
close_run() { # window, run's name
  local id=$1 name=$2
  "$window_close" "$id" || fail "the close request could not be sent"
  wait_for "$work/$name-exit" 600 'exit' "end of $name after the close"
  grep -qx 'exit 0' "$work/$name-exit" || fail "closing $name: $(cat "$work/$name-exit")"
  grep -q '^window: closed$' "$work/$name-stdout.txt" || fail "$name: the close was not seen"
  ! grep -q 'frames ran out' "$work/$name-stderr.txt" ||
    fail "$name: a closed window's run said its frames ran out"
  grep -qx 'window: shut down, no other thread left' "$work/$name-stdout.txt" ||
    fail "$name: threads ran on after the close: $(grep '^window: shut down' "$work/$name-stdout.txt")"
}
# Starts a window's run of the given name in the background.
window_run() { # name, options...
  local name=$1
  shift
  (cd "$work" && "$tarnwick" -window -settled -datafolder sample -documentsfolder "$work/$name-docs" \
    "$@" >"$work/$name-stdout.txt" 2>"$work/$name-stderr.txt"; echo "exit $?" >"$work/$name-exit") &
  pids+=($!)
}
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 3>"$work/display" >"$work/xvfb-stderr.txt" 2>&1 &
pids+=($!)
wait_for "$work/display" 60 '^[0-9]' "display from Xvfb"
export DISPLAY=":$(head -1 "$work/display")"

to_nickname=(-command HomeUIState:NavigateToMoreMenu@10 -command MoreMenuUIState:NavigateToSettings@10
  -command SettingsUIState:ShowChangeNickname@10)
field=667,328 field_rect=421,295,492,67 name=Owl_Watcher
# The headless run: a tap on the field, the name typed into it; its picture 180 frames after the
# typing was reported (the dialog's slide long over, as in the window's still picture).
(cd "$work" && "$tarnwick" -settled -datafolder sample -documentsfolder "$work/headless-docs" \
  -frames 3000 "${to_nickname[@]}" -tap "NicknameUIState:$field@40" \
  -type "NicknameUIState:$name@5" -await "$work/headless-stdout.txt=typed: $name" \
  -until NicknameUIState@180 -screenshot headless.png \
  >"$work/headless-stdout.txt" 2>"$work/headless-stderr.txt") ||
  fail "the headless run could not type into the nickname's field: exit $?"

# The window: a click on the field, the name typed on the keyboard, Return.
window_run nickname "${to_nickname[@]}"
wait_for "$work/nickname-stdout.txt" 600 '^command: ShowChangeNickname$' "nickname dialog"
id=$(xdotool search --sync --name '^Tarnwick$' | head -1)
grab_still "$id" "$work/nickname-open.ppm" 600 "the nickname dialog at rest"
xdotool mousemove --window "$id" ${field/,/ } click 1
wait_for "$work/nickname-stdout.txt" 600 '^window: typing into a text field$' "focus from the click"
xdotool windowfocus --sync "$id"
xdotool type --delay 30 "$name"
xdotool key Return
wait_for "$work/nickname-stdout.txt" 600 '^window: typing ended$' "end of the typing on Return"
# The glyphs' edges may round a shade apart between the two runs: a few pixels may differ from
# the headless field, while the typed name itself changes hundreds.
deadline=$((SECONDS + 600))
until "$window_grab" "$id" "$work/nickname-typed.ppm" &&
  [ "$(differ "$work/headless.png" "$work/nickname-typed.ppm" "$field_rect")" -le 10 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the field does not show the typed name as headless does" \
    "($(differ "$work/headless.png" "$work/nickname-typed.ppm" "$field_rect") pixels differ)"
  sleep 0.2
done
typed=$(differ "$work/nickname-open.ppm" "$work/nickname-typed.ppm" "$field_rect")
[ "$typed" -gt 200 ] || fail "the field barely changed with the typing ($typed pixels)"
close_run "$id" nickname
echo "typing into the nickname's field: ok"

echo "window input: ok"
