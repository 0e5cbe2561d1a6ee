#!/usr/bin/env bash
# The player's headless runs over the sample content: activities started and finished, with
# both their ribbons.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The scope's craft started, then, once its ribbon has closed (4.5 s), sped up for gold from the
# details' speed-up button: the finished ribbon follows. The picture is the laboratory at rest
# once the ribbon has closed by itself (the spent gold's figure under the main bar fades as the
# ribbon goes: no frame count catches the ribbon without it at every frame time). The craft runs
# two minutes, so the tap 200 frames on falls after the ribbon and before the craft's end at any
# frame time from 23 ms
# to 600 ms (a loaded machine's sanitized player draws a frame in 300 ms).
mkdir -p "$work/crafted-documents"
crafted_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/crafted-documents" \
  -frames 1500 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToCraftLaboratoryCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1256,233@30 \
  -tap AssemblyDetailsUIState:477,590@40 -tap CraftStartedNotificationUIState:667,591@200 \
  -until CraftFinishedNotificationUIState@250 -screenshot crafted.png \
  >"$work/crafted-stdout.txt" 2>"$work/stderr.txt") || crafted_status=$?
[ "$crafted_status" -eq 0 ] || fail "the sped-up craft's ribbon did not show: exit $crafted_status"
for state in CraftStartedNotificationUIState CraftFinishedNotificationUIState; do
  grep -q "^screen: $state\$" "$work/crafted-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the craft's speed-up raised"
echo "headless run (finishing): ok"
