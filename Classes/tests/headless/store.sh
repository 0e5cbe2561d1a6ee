#!/usr/bin/env bash
# The player's headless runs over the sample content: the agent box's buy and the store on each tab.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The agent box's buy (its first button): a new player's 24 gold does not pay the sale price of
# 80, so the buy asks for gold with the not-enough-gold notification (which then opens the bank).
mkdir -p "$work/box-documents"
box_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/box-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:ShowMysteryBox=mbox_agents@10 -tap MysteryBoxUIState:250,25@40 \
  -until NotEnoughGoldNotificationUIState -screenshot box.png \
  >"$work/box-stdout.txt" 2>"$work/stderr.txt") || box_status=$?
[ "$box_status" -eq 0 ] || fail "the box's buy did not ask for gold: exit $box_status"
grep -q '^screen: MysteryBoxUIState$' "$work/box-stdout.txt" || fail "no screen: MysteryBoxUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "the box's buy raised"
# The store on each tab: the bank and the mystery boxes from the commands that take a focus item,
# the special and events stores from the store's own tab commands.
# shellcheck disable=SC2046 # the words of after_level_up are the options
open_screen store-bank BankUIState \
  $(after_level_up NavigateToShopMysteryBox=None NavigateToShopBank=None)
grep -q '^command: NavigateToShopBank=None$' "$work/store-bank-stdout.txt" ||
  fail "not run: NavigateToShopBank=None"
# shellcheck disable=SC2046
open_screen store-boxes MysteryBoxStoreUIState \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill)
# shellcheck disable=SC2046
open_screen store-special SpecialStoreUIState \
  $(after_level_up NavigateToShopBank=MoneyRefill NavigateToSpecialStore)
# shellcheck disable=SC2046
open_screen store-events EventsStoreUIState \
  $(after_level_up NavigateToShopBank=None NavigateToEventsStore)
# The money protection dialog the main bar's way: a new player's tutorial keeps the main bar's
# buttons disabled (a tap on them is refused), so the run runs the command its button runs.
open_screen money-protection MoneyProtectionUIState -command HomeUIState:ShowMoneyProtection@10
grep -q '^command: ShowMoneyProtection$' "$work/money-protection-stdout.txt" ||
  fail "not run: ShowMoneyProtection"
for state in StoreUIState BankUIState SpecialStoreUIState; do
  grep -q "^screen: $state\$" "$work/store-special-stdout.txt" || fail "no screen: $state"
done
echo "headless run (store): ok"
