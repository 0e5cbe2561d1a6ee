# Sourced by the player's headless runs (tests/run-headless.sh and tests/headless/*.sh), each a
# test of its own so that they run side by side: a fresh work folder with its own copy of the
# sample tool's folder (written once by the setup test, tarnwick_headless_sample; a run may
# change its copy), and the checks the runs share.
# Arguments: tarnwick, a work folder, the sample tool's folder.
tarnwick=$1 work=$2 sample_folder=$3
# With TARNWICK_LAYOUT_DIR set (the layout check's runs, tools/layout-check), each player run
# also records its drawn widgets (-layoutcheck) and keeps its standard error beside them, as
# DIR/<work folder>.<n>.log and .log.layout; its standard error still goes where the caller sends it,
# as it is written.
# `grep -q` at the end of a pipeline, but reading its whole input: `grep -q` leaves at the first
# match, so a writer still writing takes a SIGPIPE, which pipefail reports as the pipeline's
# failure (a check that fails when its match comes early, and under `!` one that passes).
has() { grep "$@" >/dev/null; }
with_layout_record() {
  if [ -z "${TARNWICK_LAYOUT_DIR:-}" ]; then
    "$@"
    return
  fi
  local log statuses=()
  mkdir -p "$TARNWICK_LAYOUT_DIR"
  log=$(mktemp --suffix=.log "$TARNWICK_LAYOUT_DIR/$(basename "$work").XXXXXX")
  # Standard error goes on to the caller as it is written (a step may await a line of it), with
  # a copy into the log; the pipeline ends once both have, standard output going straight on.
  { "$1" -layoutcheck "$log.layout" "${@:2}" 2>&1 >&3 3>&- | tee "$log" >&2 3>&-
    statuses=("${PIPESTATUS[@]}"); } 3>&1 || true
  return "${statuses[0]:-1}"
}
# Every run goes through "$player": tarnwick drawing one frame in sixty (and every captured one,
# the frame after each screen state has shown and the last), which spares most of the software
# rasteriser's time while every screen a run passes through is still drawn. A pooled render
# texture unused for 15 frames is released and made again at the next draw: a few allocations.
# Headless time is virtual: each frame moves the engine's clock on by 1/60 s whatever it costs
# and the next frame follows at once, so a step's frame count is the same game time (a dialog's
# slide, a ribbon's stay) on any machine, and an undrawn frame takes only its own time. Offline,
# the rules' date (builds, crafts, countdowns, the new player's seed) moves with it, from a fixed
# start carried on from run to run of a documents folder; online, each frame starts once the
# backend has answered what the frames before sent, and has logged it (an -await on its log).
# A run still waiting for a step or its final state after 20 minutes (the frames, not the wall
# clock, normally end a run that goes wrong) says what it waited for and what it saw, and fails.
# With TARNWICK_REST_CHECK=FRAMES (scripts/screens) a run that takes its last frame's picture
# takes it again FRAMES frames later (-restcheck), beside it as NAME.rest.png.
run_player() {
  local rest=() arg previous=""
  if [ -n "${TARNWICK_REST_CHECK:-}" ]; then
    for arg in "$@"; do
      if [ "$previous" = -screenshot ] && [[ $arg != *@* ]]; then
        rest=(-restcheck "$TARNWICK_REST_CHECK")
      fi
      previous=$arg
    done
  fi
  with_layout_record "$tarnwick" -drawevery 60 -timeout 1200 ${rest[@]+"${rest[@]}"} "$@"
}
player=run_player
rm -rf "$work"
mkdir -p "$work"
# A run that passed leaves no work folder behind (the test tree stays small); one that failed keeps
# it to look at, and TARNWICK_KEEP_WORK=1 keeps it anyway (scripts/screens takes its pictures).
# A script's own steps at the exit (stopping the backend) go in exit_steps, run first.
exit_steps=()
run_exit_steps() {
  local status=$? step
  for step in ${exit_steps[@]+"${exit_steps[@]}"}; do "$step" || true; done
  if [ "$status" -eq 0 ] && [ -z "${TARNWICK_KEEP_WORK:-}" ]; then rm -rf "$work" || true; fi
}
trap run_exit_steps EXIT
cp -r "$sample_folder" "$work/sample"
# The player's caches and temporary files (downloaded references, logs, compiled shaders) stay in
# the work folder: groups run side by side, and under the user's cache folder each would read and
# write what another group's backend served.
export ONDRA_CACHES_FOLDER="$work/caches" ONDRA_TEMPORARY_FOLDER="$work/tmp"
fail() {
  echo "FAILED: $*"
  # The last player run's output (the screens it showed, the commands it ran) places what
  # stderr says.
  local last="" out
  for out in "$work"/*-stdout.txt; do
    case $out in */backend-stdout.txt) continue ;; esac
    [ -e "$out" ] || continue
    if [ -z "$last" ] || [ "$out" -nt "$last" ]; then last=$out; fi
  done
  if [ -n "$last" ]; then
    echo "--- $(basename "$last")"
    cat "$last"
  fi
  echo "--- stderr"
  cat "$work/stderr.txt"
  exit 1
}
# The step that ends a run whose last step is a tap on its final state, after which no state
# shows: a wait for a line of the run's output naming that state (the line that reported it,
# written already, so it is taken at once) stands on it, its frames let the tap's effect play
# out, then the -until frames count.
settle_on() { # the run's name, its final state, the frames
  echo -await "$work/$1-stdout.txt=$2@$3"
}
# Screens whose commands take the key of a record, each in a run of its own that ends once the
# screen has shown, with its picture: a new player's start, then the commands given.
open_screen() { # name, final state (STATE[@FRAMES]), the -command options
  local name=$1 final=$2 until=${2%@*} status=0
  shift 2
  mkdir -p "$work/$name-documents"
  (cd "$work" && "$player" -datafolder sample -documentsfolder "$work/$name-documents" \
    -frames 3000 -tap FactionSelectionUIState:667,151@30 "$@" -until "$final" \
    -screenshot "$name.png" >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: $until did not show: exit $status"
  grep -q "^screen: $until\$" "$work/$name-stdout.txt" || fail "$name: no screen: $until"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "opening $until raised"
}
# The level-up dialog the rules queue for the new player's agent opens over the first screen
# after home: each run below opens the bank first and closes that dialog with its button, then
# (a step on the same state follows it) runs the command of the screen it ends on.
after_level_up() { # the first screen's command, the last command
  echo -command "HomeUIState:$1@10" -tap AgentLvlUpNotificationUIState:667,567@30 \
    -command "AgentLvlUpNotificationUIState:$2@40"
}
# A key that names no record ends the run with 4 and says so: a help topic without a text, a
# structure while the offline player has no bastion (no alliance); a command of that set without
# its key, or a key to a command that takes none, is refused before the start (2).
refused() { # expected exit code, expected text, the player's options
  local code=$1 text=$2 status=0
  shift 2
  mkdir -p "$work/refused-documents"
  (cd "$work" && "$player" -datafolder sample -documentsfolder "$work/refused-documents" \
    -frames 3000 -tap FactionSelectionUIState:667,151@30 "$@" >"$work/refused-stdout.txt" \
    2>"$work/stderr.txt") || status=$?
  [ "$status" -eq "$code" ] && grep -q -- "$text" "$work/stderr.txt" ||
    fail "$*: exit $status, not $code with \"$text\""
}
