#!/usr/bin/env bash
# The player's headless runs against a loopback backend that starts new players settled (the
# tutorial complete, so the main bar's buttons take taps): the agents screen opened from the main
# bar's agents button, the dossier from a card of its buy and assign tab, and the player profile
# from the main bar's profile button.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: the main bar's agents button (bottom left, above
# the bottom bar) and its profile button (top left); the first card's button of the tab.
agents_button=94,599
profile_button=68,57
online_run agents-bar AgentsScreenUIState@60 -tap "HomeUIState:$agents_button@40"
online_run agents-bar-dossier AgentsDossierUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:411,436@60
online_run profile-bar APDistributionUIState@30 -tap "HomeUIState:$profile_button@40"
echo "headless run (agents-online): ok"
