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
# Three rare boxes cost 55 gold, more than a new player's 24: the buy closes the box dialog and
# asks for gold with the not-enough-gold notification, which closes by itself (3.5 s) and
# leads to the bank.
open_screen box-short BankUIState \
  -command HomeUIState:ShowMysteryBox=mbox_agents_rare@10 -tap MysteryBoxUIState:417,25@40
for state in MysteryBoxUIState NotEnoughGoldNotificationUIState; do
  grep -q "^screen: $state\$" "$work/box-short-stdout.txt" || fail "box-short: no screen: $state"
done
! grep -q '^screen: MysteryBoxOpenUIState$' "$work/box-short-stdout.txt" ||
  fail "box-short: the box opened without its price"
# The rifle of the gear shop's weapons tab costs 9,000 in money, more than a new player's 5,000:
# its buy in the details opens the not-enough-money pop-up (the super-dialog layer's), which
# offers the missing money for gold. The shop opens under the level-up dialog; once that has
# closed, the weapons tab, its category and the rifle's row lead to the details.
open_screen money-short SpendMoneyUIState@30 \
  -command HomeUIState:NavigateToGearShopCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:167,425@60 \
  -tap AgentLvlUpNotificationUIState:676,244@60 -tap AgentLvlUpNotificationUIState:917,592@60 \
  -tap GearDetailsUIState:448,578@80
grep -q '^screen: GearDetailsUIState$' "$work/money-short-stdout.txt" ||
  fail "money-short: no screen: GearDetailsUIState"
# The agent picker over the player's agents, opened by its event in the super-dialog layer; its
# picture is taken once its list has laid the new player's agent out in a row.
open_screen picker AgentPickerUIState@30 -command HomeUIState:ShowAgentPicker@10
grep -q '^command: ShowAgentPicker$' "$work/picker-stdout.txt" || fail "not run: ShowAgentPicker"
# The sample bundle on sale, shown over the mystery-box store as the store's bundle row shows it.
# shellcheck disable=SC2046
open_screen bundle BundleUIState \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill) \
  -command MysteryBoxStoreUIState:ShowPromoBundle@40
grep -q '^command: ShowPromoBundle$' "$work/bundle-stdout.txt" || fail "not run: ShowPromoBundle"
echo "headless run (dialogs): ok"
