#!/usr/bin/env bash
# The player's headless runs over the sample content: the boss screen offline, its creation tab
# with the sample's personal boss, the creation dialog, the new boss's fight and, each in a run
# of its own that ends once it has shown, the fight's reward list, power choice and settings, and
# the resulted reward once the boss is beaten.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Offline the lobby's fetch is answered from the player's own bosses (a new player has none), so
# the screen opens on its empty active tab: the creation tab (the second) lists the sample's boss
# first, whose button opens the creation dialog; its create button (the middle one along its
# bottom) starts the boss and opens its fight.
to_fight() { # the steps from a new player's start to the sample boss's fight
  # shellcheck disable=SC2046
  echo $(after_level_up NavigateToShopBank=None NavigateToBossScreenCommand) \
    -tap BossScreenUIState:354,208@30 -tap BossScreenUIState:1156,359@60 \
    -tap BossCreationUIState:667,589@60
}
# shellcheck disable=SC2046
open_screen boss-fight BossFightUIState@30 $(to_fight)
for state in BossScreenUIState BossCreationUIState; do
  grep -q "^screen: $state\$" "$work/boss-fight-stdout.txt" || fail "no screen: $state"
done
# The fight's buttons: the reward list's, the power choice's and the settings'.
# shellcheck disable=SC2046
open_screen boss-rewards BossRewardListUIState@30 $(to_fight) -tap BossFightUIState:604,604@60
# shellcheck disable=SC2046
open_screen boss-power BossChooseActionUIState@30 $(to_fight) -tap BossFightUIState:427,604@60
# shellcheck disable=SC2046
open_screen boss-settings BossSettingsUIState@30 $(to_fight) -tap BossFightUIState:162,365@60
# Beating the boss: a hit (4 to 6 points) kills each 4-point target of the first stage and two
# the 8-point leader. Offline the order command acknowledges each hit a second after it went
# out, and for a personal boss the fight then moves on from the player's own state: from a
# killed target to the next standing one, so the attack button alone beats the boss (each tap
# waits for the answer to the one before). The beaten boss opens the resulted reward, which shows
# the item its box gave; its picture is taken once the spent figures have faded and before its
# animation has ended, which closes it and the fight.
attack="-tap BossFightUIState:500,537@90"
# shellcheck disable=SC2046,SC2086
open_screen boss-won BossResultedRewardUIState@60 $(to_fight) $attack $attack $attack $attack
# The boss just created is listed under Active ops, as the backend would list it: a settled
# player's home tile opens the boss screen, the creation tab's first boss its creation dialog,
# whose create button starts the boss and opens its fight; the main bar's back button returns
# to the boss screen on its active tab, where the new boss's row opens its fight again (a
# creation row would open the creation dialog). Every place is read from the layout record.
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
mkdir -p "$work/boss-listed-documents"
listed_status=0
row='itemsScroll/itemsRoot/00/button'
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
  -documentsfolder "$work/boss-listed-documents" -frames 6000 \
  -tap 'HomeUIState:#ItemsGrid/05/Button@40' \
  -tap 'BossScreenUIState:#BossScreen(Clone)/createOpsButton@60' -tap "BossScreenUIState:#$row@60" \
  -tap 'BossCreationUIState:#BossCreationDialog(Clone)/createButton@60' \
  -tap 'BossFightUIState:#MainBar(Clone)/BackButton@90' -tap "BossScreenUIState:#$row@90" \
  -until BossFightUIState@30 -screenshot boss-listed.png >"$work/boss-listed-stdout.txt" \
  2>"$work/stderr.txt") || listed_status=$?
[ "$listed_status" -eq 0 ] || fail "boss-listed: the new boss's fight did not open again: exit $listed_status"
[ "$(sed -n '/^screen: BossCreationUIState$/,$s/^screen: //p' "$work/boss-listed-stdout.txt" |
  tr '\n' ' ')" = "BossCreationUIState BossFightUIState BossScreenUIState BossFightUIState " ] ||
  fail "boss-listed: the screens were: $(sed -n 's/^screen: //p' "$work/boss-listed-stdout.txt")"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "boss-listed: the run raised"
echo "headless run (boss): ok"
