#!/usr/bin/env bash
# The player's headless runs over the sample content: the shared dialogs opened from their events.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The rare agent box's buy: a new player's gold pays its price, so the rules open the box and
# its opening (the box dialog's own state) shows.
open_screen box-open MysteryBoxOpenUIState \
  -command HomeUIState:ShowMysteryBox=mbox_agents_rare@10 -tap MysteryBoxUIState:250,25@40
grep -q '^screen: MysteryBoxUIState$' "$work/box-open-stdout.txt" || fail "no screen: MysteryBoxUIState"
# The agent picker over the player's agents, opened by its event in the super-dialog layer.
open_screen picker AgentPickerUIState -command HomeUIState:ShowAgentPicker@10
grep -q '^command: ShowAgentPicker$' "$work/picker-stdout.txt" || fail "not run: ShowAgentPicker"
# The sample bundle on sale, shown over the mystery-box store as the store's bundle row shows it.
# shellcheck disable=SC2046
open_screen bundle BundleUIState \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill) \
  -command MysteryBoxStoreUIState:ShowPromoBundle@40
grep -q '^command: ShowPromoBundle$' "$work/bundle-stdout.txt" || fail "not run: ShowPromoBundle"
echo "headless run (dialogs): ok"
