#!/usr/bin/env bash
# The player's headless runs over the sample content: the mission map's field mission and its
# action, the secret operation and the objectives.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# A new player's region map opens centred on the tutorial's first field mission ("pve_1_1", the
# sample region's area "a"), so the markers stand where that centring puts them: a tap on that
# mission's marker starts it and opens the mission screen. The mission asks for gear a new
# player lacks: its action opens the gear requirement.
map() { # the taps after the map has opened
  # shellcheck disable=SC2046
  echo $(after_level_up NavigateToShopBank=None NavigateToDownloadedMapCommand=location_0) "$@"
}
# shellcheck disable=SC2046
open_screen gear-requirement PveGearRequirementUIState \
  $(map -tap MapUIState:497,368@80 -tap PveMissionUIState:250,175@60)
grep -q '^screen: PveMissionUIState$' "$work/gear-requirement-stdout.txt" ||
  fail "the mission marker did not open the mission screen"
# The operation's marker (area "s") opens the operation's screen.
# shellcheck disable=SC2046
open_screen secret-operation PveSecretOperationUIState $(map -tap MapUIState:767,263@80)
# shellcheck disable=SC2046
open_screen objectives ObjectivesUIState \
  $(after_level_up NavigateToShopBank=None NavigateToObjectivesCommand)
echo "headless run (pve): ok"
