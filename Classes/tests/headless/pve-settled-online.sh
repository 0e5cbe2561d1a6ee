#!/usr/bin/env bash
# The player's headless runs over the PvE screens against a loopback backend that starts new
# players settled (-settled: the first faction chosen, the tutorial complete), where the
# tutorial's exclusions no longer hold: the region map opens with its intro's narrative dialog
# (a pop-up the shell opens with its plain tweened appearance), the secret operation's marker
# opens the operation's screen and its mission item the mission; the costly field mission's
# action opens the energy refill; the first field mission played to its end offers the loyalty
# choice, whose first button opens the loyalty gained.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: the level-up dialog's close button, the middle of
# the narrative dialog (its background button closes it once its phrase is typed out: the map's
# markers lie under the dialog until it has closed), the markers of the region map opened
# on the first field mission (area "a"; the operation's area "s" and the costly mission's "c";
# their buildings where the layout record places them),
# the operation's first mission item's button, the mission screen's action and its first
# loyalty choice, the gear requirement's buy-all.
level_up_close=667,567
narrative=667,375
first_marker='#areaRoot/a/Building/button'
operation_marker='#areaRoot/s/Building/button'
costly_marker='#areaRoot/c/Building/button'
operation_item=667,458
action=594,495
first_choice=464,612
buy_all='=buyAllRoot/buttonBuyAll'

# The runs share one device: the level-up dialog the rules queue for the new agent opens over
# the first screen the first run opens (the bank), and the map's intro shows once. A run that
# raised, as the map's command did while the narrative dialog lacked the appearance it is opened
# with, fails. The operation's mission item starts its mission and opens it (the picture waits
# for the operation's dialog to slide away).
# Each tap on the narrative dialog waits for its phrase to be typed out: the run taps the
# dialog's middle until it has closed (a tap there after the close meets nothing), so the map
# is tapped once the dialog has gone.
narrative_taps=()
for _ in 1 2 3 4 5; do narrative_taps+=(-tap "NarrativeDialogUIState:$narrative@240"); done
online_run secret-operation PveMissionUIState@60 \
  -command HomeUIState:NavigateToShopBank=None@10 \
  -tap "AgentLvlUpNotificationUIState:$level_up_close@30" \
  -command AgentLvlUpNotificationUIState:NavigateToDownloadedMapCommand=location_0@40 \
  "${narrative_taps[@]}" -tap "NarrativeDialogUIState:$operation_marker@120" \
  -tap "PveSecretOperationUIState:$operation_item@90"
for state in MapUIState NarrativeDialogUIState PveSecretOperationUIState; do
  grep -q "^screen: $state\$" "$work/secret-operation-stdout.txt" ||
    backend_failed "secret-operation: no screen: $state"
done
# The map opens on the first field mission while both field missions are new (it centres on
# each new one in its areas' order, the costly one's first).
online_run refill PveEnergyRefillUIState \
  -command HomeUIState:NavigateToDownloadedMapCommand=location_0@40 -tap "MapUIState:$costly_marker@80" -tap "PveMissionUIState:$action@90"
# The first field mission asks for a field kit: the requirement's buy-all closes it over the
# mission screen, whose action then plays the three steps (the taps follow the dialog's step:
# the mission screen shows again without a report); the last one's cards end with the loyalty
# choice, its buttons shown in the mission screen's bar. Each action waits for the backend to pass
# the kit's purchase or the step before it, then for the frames its cards take to play. The
# picture is the loyalty gained dialog the first choice opens, once it has slid in (it closes by
# itself after five seconds).
kit=PveGearRequirementUIState
log=$work/backend-stdout.txt
played=(-await "$log=PerformPveTapOrder")
online_run loyalty-gained LoyaltyGainedUIState@40 \
  -command HomeUIState:NavigateToDownloadedMapCommand=location_0@40 \
  -tap "MapUIState:$first_marker@80" -tap "PveMissionUIState:$action@90" \
  -tap "$kit:$buy_all@60" -await "$log=PurchaseGearOrder" -tap "$kit:$action@60" \
  "${played[@]}" -tap "$kit:$action@300" "${played[@]}" -tap "$kit:$action@300" \
  "${played[@]}" -tap "$kit:$first_choice@900"
player_id=$(logged_in_player)
for order in StartPveMissionOrder PurchaseGearOrder PerformPveTapOrder MakePveChoiceOrder; do
  order_passed "$player_id" "$order"
done
echo "headless run (pve-settled-online): ok"
