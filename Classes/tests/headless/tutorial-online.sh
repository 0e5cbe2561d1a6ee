#!/usr/bin/env bash
# The tutorial's first chapter played by taps against the loopback backend, as tutorial.sh plays
# it offline, and on past where the offline game stops (its opponent search finds no one): a new
# player's faction choice, home's arrow on the missions tile, the globe's tutorial and level-up
# dialogs, the arrow on Kingston's spot to its map, the first mission, the goal's claim, the
# second mission, then the arrow on the main bar's home button, Sorvane's dialog at home, the
# arrow on the duels tile, the nickname the duels ask for (typed into its field), the duel's
# dialog and the arrow on the first opponent's duel button, which opens the battle, whose start
# plays the first attack; once its cards have been dealt, Sorvane's dialog, then the arrow on the
# attack button, which attacks again. Every tap's place is read from the record of the drawn
# widgets.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"
arrow="TutorialArrow/ArrowSprite/ArrowPicture^"
dialog="TutorialDialog/DialogClickBlocker"
action="PveDialog(Clone)/DoActionButton"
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
  -tap "PvpBattleUIState:=$dialog@400" -tap "PvpBattleUIState:=$arrow@460")
# The battle stays on screen: the run ends a while after the last tap (the wait finds the typed
# nickname's line at once, so it only counts its frames).
online_run tutorial-duel PvpBattleUIState@60 "${steps[@]}" \
  -await "$work/tutorial-duel-stdout.txt=typed: Rook7@120"
screens=$(sed -n '/^screen: FactionSelectionUIState$/,$s/^screen: //p' "$work/tutorial-duel-stdout.txt" |
  tr '\n' ' ')
[ "$screens" = "FactionSelectionUIState MainBarUIState HomeUIState GlobeUIState AgentLvlUpNotificationUIState MapUIState PveMissionUIState PveGearRequirementUIState MapUIState ObjectivesUIState MapUIState PveMissionUIState MapUIState HomeUIState PvpMatchmakingUIState NicknameUIState PvpBattleUIState " ] ||
  backend_failed "tutorial-duel: the screens were: $screens"
# The arrow found each target: the missions tile, Kingston's spot, the first mission's building,
# the home button, the duels tile, the first opponent's duel button and the attack button.
for at in '394,' '667,3[0-9][0-9]$' '512,333$' '354,687$' '723,' '339,535$' '667,213$'; do
  grep -q "^tap: TutorialArrow/ArrowSprite/ArrowPicture $at" "$work/tutorial-duel-stdout.txt" ||
    backend_failed "tutorial-duel: the arrow was not on its target at $at"
done
[ "$(grep -c '^tap: ' "$work/tutorial-duel-stdout.txt")" -eq 29 ] ||
  backend_failed "tutorial-duel: not every tap was made"
player_id=$(logged_in_player)
order_passed "$player_id" StartPvpMissionOrder
[ "$(grep -c "^request $player_id PerformPvpAttackOrder passed\$" "$work/backend-stdout.txt")" -eq 2 ] ||
  backend_failed "tutorial-duel: the attack button did not attack"
stop_backend_cleanly
echo "headless run (tutorial-online): ok"
