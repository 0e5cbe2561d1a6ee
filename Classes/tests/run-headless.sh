#!/usr/bin/env bash
# Runs the player for a few frames on a freshly written sample folder and checks what it
# prints and its exit code; then on the sample tool's folder, where the first scene's level
# start runs the game's composition and the offline start-up, up to home. Arguments: tarnwick,
# data-folder-writer, a work folder, the sample tool's folder (written by the setup test). The
# other runs over the sample tool's folder are the tests of headless/.
set -euo pipefail
writer=$2
# shellcheck source=headless/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/headless/common.sh" "$1" "$3" "$4"
mkdir -p "$work/documents"
"$writer" "$work/app"
status=0
# A relative data folder (the player changes directory during start-up).
(cd "$work" && "$player" -datafolder app -documentsfolder "$work/documents" -frames 5 \
  -screenshot shot.png >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
cat "$work/stdout.txt"
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q '^Engine version: ' "$work/stdout.txt" || fail "no engine version"
grep -Eq '^Level 0 "[^"]+": [1-9][0-9]* objects, [0-9.]+ ms$' "$work/stdout.txt" || fail "no level 0"
grep -q '^Modules not present: ' "$work/stdout.txt" || fail "no module list"
grep -q '^Frames: 5 ' "$work/stdout.txt" || fail "not 5 frames"
grep -q '^FrameTimings sums' "$work/stdout.txt" || fail "no frame timings"
grep -q -- '-> applicationDidFinishLaunching()' "$work/stdout.txt" || fail "no launch line"
# Every global manager comes from the sample folder, none is made from code.
! grep -q 'Loading manager failed' "$work/stdout.txt" "$work/stderr.txt" || fail "a manager made from code"
# The screenshot of the last frame, relative to the directory the player started in.
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no PNG screenshot"
# Help exits 0 with the options; an unknown option exits 2 naming it.
help_status=0
"$player" --help >"$work/help.txt" 2>&1 || help_status=$?
[ "$help_status" -eq 0 ] && grep -q -- '-screenshot PATH\[@FRAME\]' "$work/help.txt" ||
  fail "--help: exit $help_status"
grep -q -- '-online ' "$work/help.txt" || fail "--help does not list -online"
# The one option table, a section a layer: the engine's options are listed under its heading.
sed -n '/^The engine/,$p' "$work/help.txt" | has -- '^  -batchmode ' ||
  fail "--help does not list the engine's -batchmode under the engine"
# The game image's classes all register (a class registered twice stops the run time).
! grep -q 'registered twice\|interface not registered' "$work/stdout.txt" "$work/stderr.txt" ||
  fail "the game image does not register cleanly"
bad_status=0
"$player" -nosuchoption >"$work/bad.txt" 2>&1 || bad_status=$?
[ "$bad_status" -eq 2 ] && grep -q "unknown option '-nosuchoption'" "$work/bad.txt" ||
  fail "unknown option: exit $bad_status"
# The sample tool's folder: the level start composes the game and starts it offline.
mkdir -p "$work/sample-documents"
sample_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 5 >"$work/sample-stdout.txt" 2>"$work/stderr.txt") || sample_status=$?
cat "$work/sample-stdout.txt"
[ "$sample_status" -eq 0 ] || fail "sample folder: exit code $sample_status"
grep -q '^startup: offline$' "$work/sample-stdout.txt" || fail "no offline start-up"
grep -q '^startup: client configuration$' "$work/sample-stdout.txt" ||
  fail "the offline start-up did not read the client configuration"
! grep -q 'registered twice\|interface not registered\|ResolutionException' \
  "$work/sample-stdout.txt" "$work/stderr.txt" || fail "the composition did not resolve"
# The interface's navigation reports the screen states it enters.
grep -q '^screen: StartupUIState$' "$work/sample-stdout.txt" || fail "no screen line"
# A picture of the game's last frame is to show home: too few frames for it exit 3.
early_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 2 -screenshot early.png >"$work/early-stdout.txt" 2>"$work/stderr.txt") ||
  early_status=$?
[ "$early_status" -eq 3 ] && grep -Eq '^tarnwick: the screen state HomeUIState was not reached in [0-9]+ frames$' \
  "$work/stderr.txt" || fail "a game picture without home: exit $early_status"
# The whole offline start: the download dialog, the faction choice by a tap on the first card,
# then home, where the player quits with 0 writing the last frame.
home_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 -screenshot home.png \
  >"$work/home-stdout.txt" 2>"$work/stderr.txt") || home_status=$?
cat "$work/home-stdout.txt"
[ "$home_status" -eq 0 ] || fail "the offline start did not reach home: exit $home_status"
for state in StartupDownloadingDialogUIState FactionSelectionUIState MainBarUIState HomeUIState; do
  grep -q "^screen: $state\$" "$work/home-stdout.txt" || fail "no screen: $state"
done
grep -q '^startup: client loaded$' "$work/home-stdout.txt" || fail "the client did not load"
[ "$(head -c 8 "$work/home.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no PNG of home"
! grep -q 'ResolutionException\|NullReferenceException\|InjectionException' "$work/stderr.txt" ||
  fail "the way home raised"
# The application folder's app-info setting turns the offline emulation off: no offline start.
echo "TarnwickUseOfflineEmulation=false" >>"$work/sample/Info.txt"
online_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 5 >"$work/online-stdout.txt" 2>"$work/stderr.txt") || online_status=$?
[ "$online_status" -eq 0 ] || fail "online setting: exit code $online_status"
! grep -q '^startup: offline$' "$work/online-stdout.txt" || fail "offline despite the setting"
echo "headless run: ok"
