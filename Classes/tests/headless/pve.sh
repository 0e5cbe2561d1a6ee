#!/usr/bin/env bash
# The player's headless runs over the sample content: the mission map's secret operation and
# the objectives.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The mission map's secret operation: a tap on its marker (the sample region's area "s") opens
# the operation's screen; the objectives by their command.
# shellcheck disable=SC2046
open_screen secret-operation PveSecretOperationUIState \
  $(after_level_up NavigateToShopBank=None NavigateToDownloadedMapCommand=location_0) \
  -tap MapUIState:666,138@80
# shellcheck disable=SC2046
open_screen objectives ObjectivesUIState \
  $(after_level_up NavigateToShopBank=None NavigateToObjectivesCommand)
echo "headless run (pve): ok"
