#!/usr/bin/env bash
# The player's headless runs over the sample content: a new player's tutorial played as a finger
# plays it, from the faction choice on. Every tap's place is read, as the tap begins, from the
# record of the drawn widgets (-tap STATE:=PATH): the tutorial's arrow (its tip, "^", on what it
# points at), its dialog's box over the screen, a dialog's button. Every step is a tap.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
arrow="TutorialArrow/ArrowSprite/ArrowPicture^"
dialog="TutorialDialog/DialogClickBlocker"
# The journey's steps, in order: each a step of the player's.
home=(-tap "FactionSelectionUIState:=Grid/00/ChooseButton@30")
# Home: the arrow on the missions tile opens the globe, centred on Kingston, where the rules'
# level-up dialog for the new player's agent opens under the tutorial's first dialog (drawn over
# every dialog; a tap anywhere closes it and leaves the arrow on Kingston's spot), then the
# level-up's button closes it.
globe=("${home[@]}" -tap "HomeUIState:=$arrow@60"
  -tap "AgentLvlUpNotificationUIState:=$dialog@40"
  -tap "AgentLvlUpNotificationUIState:=AgentLvlUpNotification(Clone)/ConfirmButton@70")
# The arrow on Kingston's spot opens its map: M's dialog, then the arrow on the first mission; the
# mission's action under the arrow asks for a field kit first (its dialog's buy-all buys it),
# then plays the mission's three steps; the mission closes itself once complete and the map shows
# again, with Sorvane's dialog on the goals.
mission=("${globe[@]}" -tap "AgentLvlUpNotificationUIState:=$arrow@130"
  -tap "MapUIState:=$dialog@90" -tap "MapUIState:=$arrow@30"
  -tap "PveMissionUIState:=$arrow@90"
  -tap "PveGearRequirementUIState:=buyAllRoot/buttonBuyAll@60"
  -tap "PveGearRequirementUIState:=$arrow@60" -tap "PveGearRequirementUIState:=$arrow@300"
  -tap "PveGearRequirementUIState:=$arrow@300")
# The goals' dialog closes on a tap and leaves the arrow on the main bar's goals button (the one
# button of the bar the step keeps open); the goals screen lists the first goal, done, with the
# arrow on its claim button, whose tap claims its gold; the claim's dialog closes on the back
# key (as on a tap anywhere); once it has gone, the arrow moves to the main bar's back button, which leads back to Kingston's map, where the arrow
# stands on the second mission.
goal=("${mission[@]}" -tap "MapUIState:=$dialog@200" -tap "MapUIState:=$arrow@30"
  -tap "ObjectivesUIState:=$arrow@60" -key "ObjectivesUIState:Escape@20")
second=("${goal[@]}" -tap "ObjectivesUIState:=$arrow@300")
# The second mission: the arrow on its marker opens it, the arrow on its action plays the first
# step; the step takes the arrow away (the action's button blinks), so the next two steps are taps
# on the action's button itself; the mission closes itself once complete.
action="PveDialog(Clone)/DoActionButton"
played=("${second[@]}" -tap "MapUIState:=$arrow@90" -tap "PveMissionUIState:=$arrow@90"
  -tap "PveMissionUIState:=$action@300" -tap "PveMissionUIState:=$action@300")
# Back on the map, the arrow on the main bar's home button leads home, where Sorvane's dialog
# stands over the duels tile's arrow: the back key closes the dialog as a tap on it would and
# leaves the screens as they are (a second press, with no dialog up, would leave home), and the
# arrow opens the duels, whose opponent search needs the network: offline it answers no one, and
# the screen says so.
# On the globe the back key, not a tap, closes the tutorial's first dialog: the one on top, not
# the level-up dialog under it, whose button the next step taps.
duels=()
for step in "${played[@]}"; do
  case $step in
  "AgentLvlUpNotificationUIState:=$dialog@40")
    unset 'duels[-1]'
    duels+=(-key "AgentLvlUpNotificationUIState:Escape@40")
    ;;
  *) duels+=("$step") ;;
  esac
done
duels+=(-tap "MapUIState:=$arrow@60" -key "HomeUIState:Escape@60" -tap "HomeUIState:=$arrow@120")
journey() { # name, final state, frames to settle, the steps
  local name=$1 final=$2 frames=$3 status=0
  shift 3
  mkdir -p "$work/$name-documents"
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -datafolder sample \
    -documentsfolder "$work/$name-documents" -frames 6000 "$@" \
    -await "$work/$name-stdout.txt=screen: $final@$frames" -until "$final" \
    -screenshot "$name.png" >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: $final did not show after the taps: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
}
# The catalogue's text of a key.
catalogue_text() { # key
  awk -v key="$1" '$1 == "msgid" && $2 == "\"" key "\"" { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }' \
    "$work/sample/resources/Localization/en.txt"
}
# The drawn widgets of a run's first record of a state (run name, state).
state_record() {
  cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' -v run="$1" -v state="$2" '
    $1 == "state" { if (inside) exit; inside = ($2 == run && $3 == state); next }
    inside && $1 == "widget" { print $3 "\t" $4 "\t" $5 "\t" $NF }'
}
# The drawn widgets of the run's last record (run name): "class<TAB>path<TAB>box<TAB>text".
last_record() {
  cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' -v run="$1" '
    $1 == "state" { inside = ($2 == run); if (inside) { out = "" }; next }
    inside && $1 == "widget" { out = out $3 "\t" $4 "\t" $5 "\t" $NF "\n" }
    END { printf "%s", out }'
}
# The text of the last drawn label whose path ends in the given one.
label_of() { # the record, the path's end
  printf '%s\n' "$1" | awk -F'\t' -v end="$2" '$1 == "UILabel" && substr($2, length($2) - length(end) + 1) == end { text = $4 } END { print text }'
}

# Home as the tutorial leaves it: the arrow's tip on the missions tile (home's first tile, the
# one the tutorial keeps open), the other tiles and the main bar dimmed; pictured once the top
# bar's money has rolled up to its value (1.5 s).
journey tutorial-home HomeUIState 120 "${home[@]}"
record=$(last_record tutorial-home)
printf '%s\n' "$record" | awk -F'\t' '
  $2 ~ /TutorialArrow\/ArrowSprite\/ArrowPicture$/ { split($3, a, " "); x = (a[1] + a[3]) / 2; y = a[4] }
  $2 ~ /HomeView\(Clone\)\/ItemsGrid\/00\/Button$/ { split($3, t, " ") }
  END { exit !(x > t[1] && x < t[3] && y > t[2] && y < t[4]) }' ||
  fail "tutorial-home: the arrow's tip is not on the missions tile"
# The arrow leaves the tile's texts to read: its rectangle meets the text of none of the tile's
# labels (the stage, the progress, the name).
covered=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  $1 == "state" { inside = ($2 == "tutorial-home" && $3 == "HomeUIState"); if (inside) { arrow = ""; n = 0 }; next }
  inside && $1 == "widget" && $4 ~ /TutorialArrow\/ArrowSprite\/ArrowPicture$/ { arrow = $5 }
  inside && $1 == "widget" && $3 == "UILabel" && $4 ~ /HomeView\(Clone\)\/ItemsGrid\/00\// { label[++n] = $4; text[n] = $6 }
  END {
    if (arrow == "") { print "no arrow"; exit }
    split(arrow, a, " ")
    for (i = 1; i <= n; i++) { split(text[i], t, " ")
      if (a[1] < t[3] && t[1] < a[3] && a[2] < t[4] && t[2] < a[4]) print label[i] } }')
[ -z "$covered" ] || fail "tutorial-home: the arrow covers the missions tile's text: $covered"
# The sample's tiles: the missions tile (first) and the duels tile beside it, which the tutorial
# disables. Pixels of the 1334 x 750 picture, inside each tile and off its captions.
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/tutorial-home.png" <<'PY' ||
import sys

from png_rows import rows

picture = rows(sys.argv[1])
light = lambda x, y: sum(picture[y][3 * x:3 * x + 3])
missions, duels = light(450, 280), light(730, 280)
# Dimmed to half by the kit's disabled colour: the duels tile's red face (about 290 enabled)
# reads far darker, the missions tile keeps its green (about 257).
if not (duels < 200 and missions > 230):
    sys.exit('the disabled tile is not dimmed: missions %d, duels %d' % (missions, duels))
PY
  fail "tutorial-home: home's disabled tiles are not drawn disabled"

# The globe's first dialog, then the first mission played and the goals' dialog over the map.
journey tutorial-mission MapUIState 200 "${mission[@]}"
screens=$(sed -n '/^screen: FactionSelectionUIState$/,$s/^screen: //p' "$work/tutorial-mission-stdout.txt" |
  tr '\n' ' ')
[ "$screens" = "FactionSelectionUIState MainBarUIState HomeUIState GlobeUIState AgentLvlUpNotificationUIState MapUIState PveMissionUIState PveGearRequirementUIState MapUIState " ] ||
  fail "tutorial-mission: the screens were: $screens"
# Every tap found its widget (the host names each one it made).
[ "$(grep -c '^tap: ' "$work/tutorial-mission-stdout.txt")" -eq 12 ] ||
  fail "tutorial-mission: not every tap was made"
# The globe's first dialog (over the level-up dialog) says its own step's text, the one that
# leads to Kingston's spot.
globe_text=$(catalogue_text IDS_TUTORIAL_STEP_NAVIGATE_TO_PVE_1)
[ "$globe_text" = "Choose Kingston on the globe." ] ||
  fail "tutorial-mission: the globe's step reads: $globe_text"
[ "$(label_of "$(state_record tutorial-mission AgentLvlUpNotificationUIState)" TutorialDialog/DialogText)" = "$globe_text" ] ||
  fail "tutorial-mission: the globe's first dialog is not its step's"
record=$(last_record tutorial-mission)
[ "$(label_of "$record" TutorialDialog/DialogTitle)" = "Tavis Sorvane" ] ||
  fail "tutorial-mission: the goals' dialog has no speaker"
[ "$(label_of "$record" TutorialDialog/DialogText)" = "Your goals are here." ] ||
  fail "tutorial-mission: the goals' dialog does not show"

journey tutorial-goal ObjectivesUIState 90 "${goal[@]}"
[ "$(grep -c '^tap: ' "$work/tutorial-goal-stdout.txt")" -eq 15 ] ||
  fail "tutorial-goal: not every tap was made"
grep -q '^key: Escape: dialog$' "$work/tutorial-goal-stdout.txt" ||
  fail "tutorial-goal: the back key did not close the claim's dialog"
grep -q '^tap: TutorialArrow/ArrowSprite/ArrowPicture 1188,' "$work/tutorial-goal-stdout.txt" ||
  fail "tutorial-goal: the arrow was not on the goals button"
record=$(last_record tutorial-goal)
[ "$(label_of "$record" ItemsGrid/0000/ObjectiveName)" = "FINISH YOUR FIRST MISSION" ] &&
  [ -z "$(label_of "$record" ItemsGrid/0001/ObjectiveName)" ] ||
  fail "tutorial-goal: the goals screen does not list the first goal alone"
# The record was made as the screen settled, before the claim: the picture, taken after it, shows
# the claim button disabled (dimmed by half: its blue face, about 60,141,215 while open, darker
# than 40,100,150 once claimed). A pixel of the 1334 x 750 picture inside the button, off its
# caption.
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/tutorial-goal.png" <<'PY' ||
import sys

from png_rows import rows

r, g, b = rows(sys.argv[1])[245][3 * 1135:3 * 1135 + 3]
if not (b < 150 and g < 100 and b > r):
    sys.exit('the claim button is not drawn claimed: %d,%d,%d' % (r, g, b))
PY
  fail "tutorial-goal: the first goal's gold was not claimed"

journey tutorial-second MapUIState 90 "${second[@]}"
grep -q '^tap: TutorialArrow/ArrowSprite/ArrowPicture 68,153$' "$work/tutorial-second-stdout.txt" ||
  fail "tutorial-second: the arrow was not on the back button"
[ "$(grep -c '^screen: MapUIState$' "$work/tutorial-second-stdout.txt")" -eq 3 ] ||
  fail "tutorial-second: the back button did not lead to the map"
# The arrow's tip on the second mission ("pve_1_2", the sample region's area "c", on which the
# map centres once the first is done), as the record of the drawn widgets places both.
last_record tutorial-second | awk -F'\t' '
  $2 ~ /TutorialArrow\/ArrowSprite\/ArrowPicture$/ { split($3, a, " "); x = (a[1] + a[3]) / 2; y = a[4] }
  $2 ~ /areaRoot\/c\/Building\/button$/ { split($3, t, " ") }
  END { exit !(x > t[1] && x < t[3] && y > t[2] && y < t[4]) }' ||
  fail "tutorial-second: the arrow does not point at the second mission"

journey tutorial-played MapUIState 300 "${played[@]}"
[ "$(grep -c '^screen: PveMissionUIState$' "$work/tutorial-played-stdout.txt")" -eq 2 ] &&
  [ "$(grep -c '^screen: MapUIState$' "$work/tutorial-played-stdout.txt")" -eq 4 ] ||
  fail "tutorial-played: the second mission did not open and close itself"
[ "$(grep -c '^tap: ' "$work/tutorial-played-stdout.txt")" -eq 20 ] ||
  fail "tutorial-played: not every tap was made"
journey tutorial-duels PvpMatchmakingUIState 60 "${duels[@]}"
# The globe's and home's tutorial dialogs, and the claimed goal's on the way.
[ "$(grep -c '^key: Escape: dialog$' "$work/tutorial-duels-stdout.txt")" -eq 3 ] ||
  fail "tutorial-duels: the back key did not close the tutorial's dialogs"
grep -q '^tap: AgentLvlUpNotification(Clone)/ConfirmButton ' "$work/tutorial-duels-stdout.txt" ||
  fail "tutorial-duels: the back key closed the level-up dialog under the tutorial's"
[ "$(grep -c '^screen: HomeUIState$' "$work/tutorial-duels-stdout.txt")" -eq 2 ] &&
  [ "$(grep -c '^screen: MapUIState$' "$work/tutorial-duels-stdout.txt")" -eq 4 ] ||
  fail "tutorial-duels: the back key walked the screens under the tutorial's dialog"
grep -q '^tap: TutorialArrow/ArrowSprite/ArrowPicture 723,' "$work/tutorial-duels-stdout.txt" ||
  fail "tutorial-duels: the arrow was not on the duels tile"
record=$(last_record tutorial-duels)
printf '%s\n' "$record" | cut -f2,4 | has "$(catalogue_text IDS_NETWORK_NEEDED)" ||
  fail "tutorial-duels: the duels do not say they need the network"
echo "headless run (tutorial): ok"
