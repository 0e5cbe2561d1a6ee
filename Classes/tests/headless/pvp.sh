#!/usr/bin/env bash
# The player's headless runs over the sample content: the PvP matchmaking screen by its command.
# Offline the opponent request is answered with no one (the battle runs online only), so the
# screen shows its empty list and the influence ladder.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck disable=SC2046
open_screen matchmaking PvpMatchmakingUIState@60 \
  $(after_level_up NavigateToShopBank=None NavigateToPvpMatchmaking)
grep -q '^command: NavigateToPvpMatchmaking$' "$work/matchmaking-stdout.txt" ||
  fail "not run: NavigateToPvpMatchmaking"
echo "headless run (pvp): ok"
