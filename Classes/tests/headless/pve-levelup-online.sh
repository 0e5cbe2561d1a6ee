#!/usr/bin/env bash
# The player's headless run over the mission screen's in-game distribution dialog against a
# loopback backend that starts new players settled (-settled): the second region's field mission
# pays on its first step the XP a new player needs for his next level, so that once the step's
# cards have played the mission screen opens the dialog; its close button closes it and the
# mission goes on (its action plays the next step).
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture (as in pve-settled-online.sh): the level-up dialog's
# close button, the middle of the narrative dialog, the mission screen's action; the marker of
# the second region's field mission (area "a": the map opens there as on the first region; its
# building where the layout record places it) and the distribution dialog's close button.
level_up_close=667,567
narrative=667,375
marker='#areaRoot/a/Building/button'
action=594,495
close=773,606

# The map's intro shows first; the mission's action plays its first step (the taps follow the
# dialog's step: the mission screen shows again without a report), whose level-up opens the
# dialog; once closed, the action plays the second step. The picture is the mission screen at
# the new level once the backend has passed both steps (-await on its log) and the second step's
# cards have played (the last wait stands on the dialog's state, the last one reported).
distribution=APInGameDistributionUIState
log=$work/backend-stdout.txt
# Each tap on the narrative dialog waits for its phrase to be typed out: the run taps the
# dialog's middle until it has closed (a tap there after the close meets nothing), so the map
# is tapped once the dialog has gone.
narrative_taps=()
for _ in 1 2 3 4 5; do narrative_taps+=(-tap "NarrativeDialogUIState:$narrative@240"); done
online_run levelled-up "$distribution@300" \
  -command HomeUIState:NavigateToShopBank=None@10 \
  -tap "AgentLvlUpNotificationUIState:$level_up_close@30" \
  -command AgentLvlUpNotificationUIState:NavigateToDownloadedMapCommand=location_1@40 \
  "${narrative_taps[@]}" -tap "NarrativeDialogUIState:$marker@120" \
  -tap "PveMissionUIState:$action@90" -tap "$distribution:$close@60" \
  -tap "$distribution:$action@120" -await "$log=PerformPveTapOrder" \
  -await "$log=PerformPveTapOrder"
for state in MapUIState PveMissionUIState $distribution; do
  grep -q "^screen: $state\$" "$work/levelled-up-stdout.txt" ||
    backend_failed "levelled-up: no screen: $state"
done
player_id=$(logged_in_player)
order_passed "$player_id" StartPveMissionOrder
# Both steps reached the backend: the mission went on after the dialog.
taps=$(grep -c "^request $player_id PerformPveTapOrder passed\$" "$work/backend-stdout.txt" || true)
[ "$taps" -eq 2 ] || backend_failed "levelled-up: $taps steps played, not 2"
echo "headless run (pve-levelup-online): ok"
