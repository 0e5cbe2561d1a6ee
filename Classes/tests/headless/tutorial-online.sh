#!/usr/bin/env bash
# The tutorial's first chapter played by taps against the loopback backend, as tutorial.sh plays
# it offline, and on past where the offline game stops (its opponent search needs the network): a
# new player's faction choice, home's arrow on the missions tile, the globe's tutorial and level-up
# dialogs, the arrow on Kingston's spot to its map, the first mission, the goal's claim, the
# second mission, then the arrow on the main bar's home button, Sorvane's dialog at home, the
# arrow on the duels tile, the nickname the duels ask for (typed into its field), the duel's
# dialog and the arrow on the tutorial's bot's duel button, which opens the battle, whose start
# plays the first attack; once its cards have been dealt, Sorvane's dialog, then the arrow on the
# attack button, which opens the finishing moves (the bot is beaten): Sorvane's dialog, the arrow
# on the first move's button, the move's result; then the duels' goal claimed under the arrow
# (goals button, claim, back, home), the arrow on the facilities tile, Sorvane's dialog, the
# arrow on the tutorial's facility and on its build button, the build's two notifications, the
# facility's goal claimed (goals button, claim, back) and M's final dialog, closed by a tap.
# Every tap's place is read from the record of the drawn widgets.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The facility builds in five seconds of the game's time, which the backend's clock (the frame
# clock) need not have passed when its goal is claimed: once the build has passed on the
# backend, the run moves that clock a minute on (its -clock control, "+60") and waits for the
# answer before the claim.
clock_control=$work/backend-clock
backend_options=(-clock "$clock_control")
# The runs' records of their drawn widgets (the layout check's, or the work folder's own).
export TARNWICK_LAYOUT_DIR=${TARNWICK_LAYOUT_DIR:-$work/layouts}
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"
arrow="TutorialArrow/ArrowSprite/ArrowPicture^"
dialog="TutorialDialog/DialogClickBlocker"
action="PveDialog(Clone)/DoActionButton"
log=$work/backend-stdout.txt
out=$work/tutorial-chapter-stdout.txt
steps=(-tap "FactionSelectionUIState:=Grid/00/ChooseButton@30" -tap "HomeUIState:=$arrow@60"
  -tap "AgentLvlUpNotificationUIState:=$dialog@40"
  -tap "AgentLvlUpNotificationUIState:=AgentLvlUpNotification(Clone)/ConfirmButton@70"
  -tap "AgentLvlUpNotificationUIState:=$arrow@130"
  -tap "MapUIState:=$dialog@90" -tap "MapUIState:=$arrow@30"
  -tap "PveMissionUIState:=$arrow@90"
  -tap "PveGearRequirementUIState:=buyAllRoot/buttonBuyAll@60"
  -tap "PveGearRequirementUIState:=$arrow@60" -tap "PveGearRequirementUIState:=$arrow@300"
  -tap "PveGearRequirementUIState:=$arrow@300"
  -tap "MapUIState:=$dialog@200" -tap "MapUIState:=$arrow@30"
  -tap "ObjectivesUIState:=$arrow@60" -tap "ObjectivesUIState:=$arrow@300"
  -tap "MapUIState:=$arrow@90" -tap "PveMissionUIState:=$arrow@90"
  -tap "PveMissionUIState:=$action@300" -tap "PveMissionUIState:=$action@300"
  -tap "MapUIState:=$arrow@60" -tap "HomeUIState:=$dialog@60" -tap "HomeUIState:=$arrow@120"
  -tap "NicknameUIState:=NicknameInput/Box@40" -type "NicknameUIState:Rook7@10"
  -tap "NicknameUIState:=NicknameDialog(Clone)/SubmitButton@10"
  -tap "NicknameUIState:=$dialog@150" -tap "NicknameUIState:=$arrow@250"
  -tap "PvpBattleUIState:=$dialog@400" -tap "PvpBattleUIState:=$arrow@460"
  -tap "ExecutionUIState:=$dialog@60" -tap "ExecutionUIState:=$arrow@60"
  -tap "ExecutionResultUIState:=PvpExecutionResultDialog(Clone)/ConfirmButton@60"
  -tap "PvpMatchmakingUIState:=$arrow@60" -tap "ObjectivesUIState:=$arrow@60"
  -tap "ObjectivesUIState:=$arrow@300" -tap "PvpMatchmakingUIState:=$arrow@60"
  -tap "HomeUIState:=$arrow@60" -tap "FacilitiesUIState:=$dialog@60"
  -tap "FacilitiesUIState:=$arrow@60" -tap "FacilityDetailsUIState:=$arrow@60"
  -tap "UpgradeNotificationUIState:=UpgradeNotificationDialog(Clone)/CloseButton@60"
  -await "$out=tap: UpgradeNotificationDialog" -await "$out=screen: UpgradeNotificationUIState@400"
  -tap "UpgradeNotificationUIState:=$arrow@1" -await "$log=clock " -tap "ObjectivesUIState:=$arrow@60"
  -tap "ObjectivesUIState:=$arrow@300" -tap "FacilitiesUIState:=$dialog@60"
  -await "$log=SetNextTutorialStepOrder" -await "$log=SetNextTutorialStepOrder@60")
# Once the build has passed on the backend, its clock a minute on (see above); the bound only
# ends a watch over a backend that hangs.
(for _ in $(seq 1 12000); do
  grep -q "UpgradeFacilityOrder passed$" "$log" && break
  kill -0 "$backend_pid" 2>/dev/null || exit 0
  sleep 0.1
done
echo +60 >"$clock_control.new" && mv "$clock_control.new" "$clock_control") &
# The run ends once the final dialog's close has recorded the chapter's end on the backend.
online_run tutorial-chapter FacilitiesUIState "${steps[@]}"
screens=$(sed -n '/^screen: FactionSelectionUIState$/,$s/^screen: //p' "$out" | tr '\n' ' ')
[ "$screens" = "FactionSelectionUIState MainBarUIState HomeUIState GlobeUIState AgentLvlUpNotificationUIState MapUIState PveMissionUIState PveGearRequirementUIState MapUIState ObjectivesUIState MapUIState PveMissionUIState MapUIState HomeUIState PvpMatchmakingUIState NicknameUIState PvpBattleUIState ExecutionUIState ExecutionResultUIState PvpMatchmakingUIState ObjectivesUIState PvpMatchmakingUIState HomeUIState FacilitiesUIState FacilityDetailsUIState UpgradeNotificationUIState UpgradeNotificationUIState ObjectivesUIState FacilitiesUIState " ] ||
  backend_failed "tutorial-chapter: the screens were: $screens"
# The arrow found each target: the missions tile, Kingston's spot, the first mission's building,
# the home button, the duels tile, the bot's duel button, the attack button, the first finishing
# move's button, the goals button, a goal's claim button, the back button, the facilities tile,
# the facility's item and its build button.
for at in '394,' '667,3[0-9][0-9]$' '512,333$' '354,687$' '723,' '339,535$' '667,213$' \
  '344,518$' '1188,687$' '1198,259$' '68,153$' '1052,215$' '1078,639$' '552,567$'; do
  grep -q "^tap: TutorialArrow/ArrowSprite/ArrowPicture $at" "$out" ||
    backend_failed "tutorial-chapter: the arrow was not on its target at $at"
done
[ "$(grep -c '^tap: ' "$out")" -eq 45 ] || backend_failed "tutorial-chapter: not every tap was made"
# The name typed into the field (which showed the suggested one) is the player's nickname, as
# the battle's name plate shows it.
name=$(awk -F'\t' '
  $1 == "state" { inside = ($2 == "tutorial-chapter" && $3 == "PvpBattleUIState") }
  inside && $1 == "widget" && $4 ~ /PvpBattleScreen\(Clone\)\/PlayerName$/ && seen == "" { seen = $NF }
  END { print seen }' "$TARNWICK_LAYOUT_DIR/$(basename "$work")".*.layout)
[ "$name" = "ROOK7" ] || backend_failed "tutorial-chapter: the nickname typed as Rook7 reads: $name"
player_id=$(logged_in_player)
for order in StartPvpMissionOrder PerformPvpAttackOrder PerformPvpExecutionOrder \
  UpgradeFacilityOrder; do
  order_passed "$player_id" "$order"
done
# The three goals (the first mission's, the duel's, the facility's), each claimed once.
[ "$(grep -c "^request $player_id ClaimObjectiveRewardOrder passed\$" "$log")" -eq 3 ] ||
  backend_failed "tutorial-chapter: the three goals were not claimed"
# The battle opened on the tutorial's bot, beaten from the start: the attack under the arrow
# opened the finishing moves instead of attacking again.
[ "$(grep -c "^request $player_id PerformPvpAttackOrder passed\$" "$log")" -eq 1 ] ||
  backend_failed "tutorial-chapter: the attack button attacked instead of finishing"
grep -q '^awaited: clock [0-9]*$' "$out" || backend_failed "tutorial-chapter: the backend's clock was not moved"
! grep -q "^request $player_id .* refused\$" "$log" ||
  backend_failed "tutorial-chapter: the backend refused a step: $(grep refused "$log")"

# The same device again: the chapter's end was recorded on the backend, so home no longer holds
# the tutorial's locks and the duels tile opens the duels.
online_run tutorial-after PvpMatchmakingUIState@30 -tap "HomeUIState:=ItemsGrid/01/Button@60"
! grep -q '^tap: TutorialArrow' "$work/tutorial-after-stdout.txt" ||
  backend_failed "tutorial-after: the tutorial went on"
stop_backend_cleanly
echo "headless run (tutorial-online): ok"
