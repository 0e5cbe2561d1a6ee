#!/usr/bin/env bash
# The player's headless runs over the sample content: the boss screen offline, its creation tab
# with the sample's personal boss, the creation dialog, the new boss's fight and, each in a run
# of its own that ends once it has shown, the fight's reward list, power choice and settings, and
# the resulted reward once the boss is beaten.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Offline the lobby's fetch is answered by no boss list, so the screen opens on its empty active
# tab: the creation tab (the second) lists the sample's boss first, whose button opens the
# creation dialog; its create button (the middle one along its bottom) starts the boss and opens
# its fight.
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
echo "headless run (boss): ok"
