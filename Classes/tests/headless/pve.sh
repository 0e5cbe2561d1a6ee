#!/usr/bin/env bash
# The player's headless runs over the sample content: the mission map's field mission, its
# action's gear requirement and the mission played to its end, the secret operation and the
# objectives.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# A new player's region map opens centred on the tutorial's first field mission ("pve_1_1", the
# sample region's area "a"): a tap on that mission's building (where the layout record of the
# map places it) starts it and opens the mission screen. The mission asks for gear a new
# player lacks: its action opens the gear requirement.
# The map opens under the tutorial's dialog, which blocks the screen until a tap closes it.
map() { # the taps after the map has opened
  # shellcheck disable=SC2046
  echo $(after_level_up NavigateToShopBank=None NavigateToDownloadedMapCommand=location_0) \
    -tap MapUIState:=TutorialDialog/DialogClickBlocker@80 "$@"
}
# shellcheck disable=SC2046
open_screen gear-requirement PveGearRequirementUIState \
  $(map -tap 'MapUIState:#areaRoot/a/Building/button@30' -tap PveMissionUIState:594,495@60)
grep -q '^screen: PveMissionUIState$' "$work/gear-requirement-stdout.txt" ||
  fail "the mission marker did not open the mission screen"
# The back key closes the requirement's dialog, the top one that takes taps: the tutorial's
# plate over the screen's lower part takes none while it does not block. The mission's action
# under the dialog then answers again and opens the requirement a second time (the mission
# screen shows again without a report, so the tap stands on the dialog's state).
open_screen requirement-back PveGearRequirementUIState@30 \
  $(map -tap 'MapUIState:#areaRoot/a/Building/button@30' -tap PveMissionUIState:594,495@60) \
  -key PveGearRequirementUIState:Escape@60 -tap PveGearRequirementUIState:594,495@60
grep -q '^key: Escape: dialog$' "$work/requirement-back-stdout.txt" ||
  fail "requirement-back: the back key found no dialog to close"
[ "$(grep -c '^screen: PveGearRequirementUIState$' "$work/requirement-back-stdout.txt")" -eq 2 ] ||
  fail "requirement-back: the requirement's dialog did not close on the back key"
# The requirement's field kit is sold for money: its buy (the dialog's buy-all) closes the dialog
# over the mission screen, whose action then plays the mission's three steps, each as its
# outcome's cards (the taps follow the dialog's step: the mission screen shows again without a
# report). The last step's cards end with the mission-complete card, and the tutorial's first
# mission closes its screen once complete: the region map shows again. The tutorial's goal
# step follows, whose objectives screen lists its first goal, that mission done (the picture).
kit=PveGearRequirementUIState
# shellcheck disable=SC2046
open_screen goal-done ObjectivesUIState@30 \
  $(map -tap 'MapUIState:#areaRoot/a/Building/button@30' -tap PveMissionUIState:594,495@60) \
  -tap "$kit:=buyAllRoot/buttonBuyAll@60" -tap $kit:594,495@60 -tap $kit:594,495@300 -tap $kit:594,495@300 \
  -command MapUIState:NavigateToObjectivesCommand@60
for state in PveMissionUIState PveGearRequirementUIState; do
  grep -q "^screen: $state\$" "$work/goal-done-stdout.txt" ||
    fail "goal-done: no screen: $state"
done
[ "$(grep -c '^screen: MapUIState$' "$work/goal-done-stdout.txt")" -eq 2 ] ||
  fail "the completed mission did not return to the region map"
# The operation's marker (area "s") opens the operation's screen.
# shellcheck disable=SC2046
open_screen secret-operation PveSecretOperationUIState \
  $(map -tap 'MapUIState:#areaRoot/s/Building/button@30')
# shellcheck disable=SC2046
open_screen objectives ObjectivesUIState \
  $(after_level_up NavigateToShopBank=None NavigateToObjectivesCommand)
echo "headless run (pve): ok"
