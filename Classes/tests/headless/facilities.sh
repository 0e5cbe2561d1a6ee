#!/usr/bin/env bash
# The player's headless runs over the sample content: the laboratory and the facilities: details, upgrade and craft.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# A recipe of the laboratory opens its assembly details: the level-up dialog the rules queue
# over the laboratory is closed with its button, then (a step on the same state follows it) the
# first recipe row's button (the scope's, at the row's right end) is tapped; the run ends once
# the details dialog has shown.
mkdir -p "$work/lab-documents"
lab_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/lab-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToCraftLaboratoryCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1256,233@30 \
  -until AssemblyDetailsUIState -screenshot lab.png \
  >"$work/lab-stdout.txt" 2>"$work/stderr.txt") || lab_status=$?
[ "$lab_status" -eq 0 ] || fail "the assembly details did not show: exit $lab_status"
for state in CraftLaboratoryViewUIState AgentLvlUpNotificationUIState AssemblyDetailsUIState; do
  grep -q "^screen: $state\$" "$work/lab-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "opening the assembly details raised"
# The facilities list's first visit opens the safe category: a tap on its row's button opens
# the facility's details over the rules (before, the details raised for want of a timer, and
# the sample facilities' effects had no description to fill).
mkdir -p "$work/facility-documents"
facility_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/facility-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFacilitiesCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1078,577@30 \
  -until FacilityDetailsUIState -screenshot facility.png \
  >"$work/facility-stdout.txt" 2>"$work/stderr.txt") || facility_status=$?
[ "$facility_status" -eq 0 ] || fail "the facility's details did not show: exit $facility_status"
grep -q '^screen: FacilityDetailsUIState$' "$work/facility-stdout.txt" ||
  fail "no screen: FacilityDetailsUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "opening the facility's details raised"
# Dialogs slide up under the main bar, so taps reach their buttons. A facility's details: the
# action at the bottom left (build, upgrade or speed up: one shows at a time) starts the safe's
# construction, and its ribbon follows. The safe's first level takes no time (the rules' least, a second), so it is
# built while that ribbon shows, which keeps the machine from showing the finished one. Once
# the ribbon has closed (4.5 s), the same button starts the upgrade to level 2 (120 s) with its
# ribbon; once that has closed, the speed-up button in its place finishes it for gold, and the
# finished ribbon follows: the ribbon's third showing, pictured once the spent gold's figure has
# faded from the main bar (two seconds), before the ribbon's own close. The details play "ConstructionBuild" for
# each start and for the speed-up. The build's second and the ribbon's stay are both the
# engine's clock's (headless, the rules' date moves with the frames).
mkdir -p "$work/upgrade-documents"
upgrade_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/upgrade-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFacilitiesCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1078,577@30 \
  -tap FacilityDetailsUIState:552,568@40 -tap UpgradeNotificationUIState:552,568@200 \
  -tap UpgradeNotificationUIState:552,568@200 -until UpgradeNotificationUIState@100 \
  -screenshot upgrade.png >"$work/upgrade-stdout.txt" 2>"$work/stderr.txt") || upgrade_status=$?
[ "$upgrade_status" -eq 0 ] || fail "the upgrade's finished ribbon did not show: exit $upgrade_status"
grep -q '^screen: FacilityDetailsUIState$' "$work/upgrade-stdout.txt" ||
  fail "no screen: FacilityDetailsUIState"
ribbons=$(grep -c '^screen: UpgradeNotificationUIState$' "$work/upgrade-stdout.txt" || true)
[ "$ribbons" -eq 3 ] || fail "the upgrade ribbon showed $ribbons times, not 3"
sounds=$(grep -c 'no sound effect "ConstructionBuild"' "$work/stderr.txt" || true)
[ "$sounds" -eq 3 ] || fail "two starts and a speed-up: $sounds build sounds, not 3"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the upgrade raised"
# The scope's assembly details: the craft button starts the craft (a new player holds its two
# lenses), and its ribbon follows.
mkdir -p "$work/craft-documents"
craft_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/craft-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToCraftLaboratoryCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1256,233@30 \
  -tap AssemblyDetailsUIState:477,590@40 -until CraftStartedNotificationUIState \
  -screenshot craft.png >"$work/craft-stdout.txt" 2>"$work/stderr.txt") || craft_status=$?
[ "$craft_status" -eq 0 ] || fail "the craft ribbon did not show: exit $craft_status"
for state in AssemblyDetailsUIState CraftStartedNotificationUIState; do
  grep -q "^screen: $state\$" "$work/craft-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the craft raised"
# The category list driven by a finger (a settled player, its tiles open; every place read from
# the layout record of the frame the finger goes down in): closing the open category ("Safe",
# the first visit's) by its header's button leaves every header in the list's window, so the
# next category's header opens it and its first facility's row opens that facility's details. A
# widget that is not drawn, or lies outside its panel's window, refuses the tap (exit 4).
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
mkdir -p "$work/collapse-documents"
collapse_status=0
header() { echo "FacilitiesUIState:#itemsRoot/$1/ExpandButton@$2"; }
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
  -documentsfolder "$work/collapse-documents" -frames 3000 \
  -tap 'HomeUIState:#ItemsGrid/02/Button@40' -tap "$(header 0000 120)" -tap "$(header 0001 60)" \
  -tap 'FacilitiesUIState:#itemsRoot/0001/itemsRoot/000/OpenButton@60' \
  -until FacilityDetailsUIState@30 -screenshot collapse.png >"$work/collapse-stdout.txt" \
  2>"$work/stderr.txt") || collapse_status=$?
[ "$collapse_status" -eq 0 ] || fail "collapse: the income facility's details did not show: exit $collapse_status"
[ "$(sed -n 's/^screen: //p' "$work/collapse-stdout.txt" | tail -2 | tr '\n' ' ')" = \
  "FacilitiesUIState FacilityDetailsUIState " ] || fail "collapse: the details did not open"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "collapse: the run raised"
# The last category opened instead (the list scrolls to it) and its first facility's details:
# the row "Safe" gave back waits in the rows' pool, which draws nothing (before, it stood over
# the main bar at the top of the screen).
mkdir -p "$work/bonus-documents"
bonus_status=0
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
  -documentsfolder "$work/bonus-documents" -frames 3000 \
  -tap 'HomeUIState:#ItemsGrid/02/Button@40' -tap "$(header 0000 120)" -tap "$(header 0002 60)" \
  -tap 'FacilitiesUIState:#itemsRoot/0002/itemsRoot/000/OpenButton@60' \
  -until FacilityDetailsUIState@30 -screenshot bonus.png >"$work/bonus-stdout.txt" \
  2>"$work/stderr.txt") || bonus_status=$?
[ "$bonus_status" -eq 0 ] || fail "bonus: the bonus facility's details did not show: exit $bonus_status"
parked=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  $1 == "state" { shown = ($2 == "bonus" && $3 == "FacilityDetailsUIState"); next }
  shown && $1 == "widget" && $4 ~ /\/ItemPoolRoot\// { print $4 }')
[ -z "$parked" ] || fail "bonus: a parked row is drawn: $parked"
# The list scrolled by a finger, as the store's lists are: with "Safe" open (the first visit's),
# the next category's header lies below the list's window at rest, so a tap on its button is
# refused (exit 4); a drag up over Safe's facility row (on its picture, off its button), or the
# wheel turned down over it, scrolls the list until that button takes the tap.
next_header='itemsRoot/0001/ExpandButton'
row_picture='itemsRoot/0000/itemsRoot/000/Icon'
to_list=(-tap 'HomeUIState:#ItemsGrid/02/Button@40')
mkdir -p "$work/list-rest-documents"
rest_status=0
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
  -documentsfolder "$work/list-rest-documents" -frames 3000 "${to_list[@]}" \
  -tap "FacilitiesUIState:#$next_header@60" -until FacilitiesUIState \
  >"$work/list-rest-stdout.txt" 2>"$work/stderr.txt") || rest_status=$?
[ "$rest_status" -eq 4 ] && grep -q "\"$next_header\" lies outside its panel's window" "$work/stderr.txt" ||
  fail "list-rest: the next category's header was tapped at rest: exit $rest_status"
for way in "drag -drag FacilitiesUIState:#$row_picture:0,-250@60" \
  "wheel -wheel FacilitiesUIState:#$row_picture:3@60"; do
  name=list-${way%% *} gesture=${way#* } status=0
  mkdir -p "$work/$name-documents"
  # shellcheck disable=SC2086 # the gesture's words are options
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
    -documentsfolder "$work/$name-documents" -frames 3000 "${to_list[@]}" ${gesture} \
    -tap "FacilitiesUIState:#$next_header@60" -await "$work/$name-stdout.txt=touch: $next_header@30" \
    -until FacilitiesUIState >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: the list did not scroll to the next header: exit $status"
  grep -q "^touch: $next_header at " "$work/$name-stdout.txt" ||
    fail "$name: the next category's header was not tapped"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
done
echo "headless run (facilities): ok"
