#!/usr/bin/env bash
# The player's headless runs over the PvE screens against a loopback backend that starts new
# players settled (-settled: the first faction chosen, the tutorial complete), where the
# tutorial's exclusions no longer hold: the region map opens with its intro's narrative dialog
# (a pop-up the shell opens with its plain tweened appearance), and the secret operation's
# marker opens the operation's screen.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: the level-up dialog's close button, the middle of
# the narrative dialog (its background button closes it), the operation's marker (area "s").
level_up_close=667,704
narrative=667,375
operation_marker=767,263

# The level-up dialog the rules queue for the new agent opens over the first screen the run
# opens (the bank), then the map of the first location, with its intro (a run that raised, as the
# map's command did while the narrative dialog lacked the appearance it is opened with, fails).
online_run secret-operation PveSecretOperationUIState \
  -command HomeUIState:NavigateToShopBank=None@10 \
  -tap "AgentLvlUpNotificationUIState:$level_up_close@30" \
  -command AgentLvlUpNotificationUIState:NavigateToDownloadedMapCommand=location_0@40 \
  -tap "NarrativeDialogUIState:$narrative@60" -tap "NarrativeDialogUIState:$operation_marker@120"
for state in MapUIState NarrativeDialogUIState; do
  grep -q "^screen: $state\$" "$work/secret-operation-stdout.txt" ||
    backend_failed "secret-operation: no screen: $state"
done
echo "headless run (pve-settled-online): ok"
