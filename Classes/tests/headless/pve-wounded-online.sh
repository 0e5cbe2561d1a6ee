#!/usr/bin/env bash
# The player's headless runs over the mission screen against a loopback backend that starts new
# players settled with their team leader wounded (-wounded-leader): the first field mission's
# action, once its field kit is bought, opens the heal-leader dialog instead of playing the step,
# and the dialog's heal sends the heal order.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled -wounded-leader)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture (as in pve-settled-online.sh): the level-up dialog's
# close button, the middle of the narrative dialog, the first field mission's marker (its building
# where the layout record places it), the mission screen's action and the gear requirement's
# buy-all; the heal-leader dialog's heal button.
level_up_close=667,567
narrative=667,375
first_marker='#areaRoot/a/Building/button'
action=594,495
buy_all='=buyAllRoot/buttonBuyAll'
heal=542,490

# The wound lasts seven minutes from the first login (this run). The map's intro shows first;
# the mission asks for a field kit (requirements are checked before the leader): its buy-all
# closes the requirement over the mission screen, whose action then finds the leader wounded and
# opens the heal-leader dialog. Its heal button (the new player's money pays the price) sends the
# heal; the dialog leaves once the leader has recovered, so the action then plays the step (the
# taps follow the dialog's step: the mission screen shows again without a report). The steps
# after the purchases and the step wait for the backend to pass them (-await on its log); the
# picture is the mission screen once the healed leader's step has played and its cards have
# settled (300 frames, as the missions' steps wait in pve.sh; the last wait stands on the
# dialog's state, the last one reported).
kit=PveGearRequirementUIState
log=$work/backend-stdout.txt
# Each tap on the narrative dialog waits for its phrase to be typed out: the run taps the
# dialog's middle until it has closed (a tap there after the close meets nothing), so the map
# is tapped once the dialog has gone.
narrative_taps=()
for _ in 1 2 3 4 5; do narrative_taps+=(-tap "NarrativeDialogUIState:$narrative@240"); done
online_run healed-step HealLeaderUIState@300 \
  -command HomeUIState:NavigateToShopBank=None@10 \
  -tap "AgentLvlUpNotificationUIState:$level_up_close@30" \
  -command AgentLvlUpNotificationUIState:NavigateToDownloadedMapCommand=location_0@40 \
  "${narrative_taps[@]}" -tap "NarrativeDialogUIState:$first_marker@120" \
  -tap "PveMissionUIState:$action@90" -tap "$kit:$buy_all@60" -await "$log=PurchaseGearOrder" \
  -tap "$kit:$action@60" -tap "HealLeaderUIState:$heal@30" \
  -await "$log=PurchaseAgentHealOrder" -tap "HealLeaderUIState:$action@60" \
  -await "$log=PerformPveTapOrder"
for state in MapUIState PveMissionUIState PveGearRequirementUIState HealLeaderUIState; do
  grep -q "^screen: $state\$" "$work/healed-step-stdout.txt" ||
    backend_failed "healed-step: no screen: $state"
done
player_id=$(logged_in_player)
for order in PurchaseGearOrder PurchaseAgentHealOrder PerformPveTapOrder; do
  order_passed "$player_id" "$order"
done
# No step was played before the heal.
first_of() { grep -n "^request $player_id $1 " "$work/backend-stdout.txt" | head -1 | cut -d: -f1; }
[ "$(first_of PurchaseAgentHealOrder)" -lt "$(first_of PerformPveTapOrder)" ] ||
  backend_failed "the wounded leader's mission played a step before the heal"
echo "headless run (pve-wounded-online): ok"
