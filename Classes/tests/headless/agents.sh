#!/usr/bin/env bash
# The player's headless runs over the sample content: the agents screen in its buy and assign
# tab (the tab every visit starts in), reached from home once the new player's level-up dialog
# has closed.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Ends 60 frames after the screen shows: the tab's entry has played its pager and slots.
# shellcheck disable=SC2046
open_screen agents-assign AgentsScreenUIState@60 \
  $(after_level_up NavigateToShopBank=None NavigateToAgentListCommand)
echo "headless run (agents): ok"
