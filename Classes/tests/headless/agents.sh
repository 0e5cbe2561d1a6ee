#!/usr/bin/env bash
# The player's headless runs over the sample content: the agents screen in its buy and assign
# tab (the tab every visit starts in), reached from home once the new player's level-up dialog
# has closed, the screen's dialogs its taps open, and the profile opened from the screen.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Ends 60 frames after the screen shows: the tab's entry has played its pager and slots.
# shellcheck disable=SC2046
open_screen agents-assign AgentsScreenUIState@150 \
  $(after_level_up NavigateToShopBank=None NavigateToAgentListCommand)
# The screen's dialogs opened by taps (pixels of the 1334 x 750 landscape picture) once the tab's
# entry has played: the first card's button opens that agent's dossier, the first team slot's
# bonus text its slot bonus.
# shellcheck disable=SC2046
open_screen agents-dossier AgentsDossierUIState@30 \
  $(after_level_up NavigateToShopBank=None NavigateToAgentListCommand) \
  -tap AgentsScreenUIState:473,608@60
# shellcheck disable=SC2046
open_screen agents-slot-bonus SlotBonusUIState@30 \
  $(after_level_up NavigateToShopBank=None NavigateToAgentListCommand) \
  -tap AgentsScreenUIState:334,336@60
# The profile opened by its command from the agents screen (the tutorial disables the main bar's
# profile button offline): leaving the screen destroys its tab's view, which must leave nothing
# behind (the sanitized player checks for leaks at exit).
# shellcheck disable=SC2046
open_screen agents-profile APDistributionUIState@30 \
  $(after_level_up NavigateToShopBank=None NavigateToAgentListCommand) \
  -command AgentsScreenUIState:NavigateToDistributeAp@60
for run in agents-dossier agents-slot-bonus agents-profile; do
  grep -q '^screen: AgentsScreenUIState$' "$work/$run-stdout.txt" || fail "$run: no agents screen"
done
echo "headless run (agents): ok"
