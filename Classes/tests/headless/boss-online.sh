#!/usr/bin/env bash
# The player's headless run of the boss screens against a loopback backend that starts new
# players settled (-settled): home's bosses tile opens the boss screen, whose lobby the server
# answers; the creation tab's sample boss is created on the server, its fight opened from the
# lobby, and the fight's hits reach the server, which passes each order the screens sent, until
# the boss falls.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: home's bosses tile; the boss screen's creation tab
# (the second) and its first boss's button, the creation dialog's create button (see boss.sh).
# The first run creates the sample boss on the server (online the dialog closes on the lobby: the
# new boss is the server's) and leaves for the facilities; the second (the same device) finds it
# on the lobby's active tab, where the first entry's button (the same place) opens its fight, and
# beats it with the attack button as the offline run does (see boss.sh: four taps, each waiting
# for the server's answer to the one before); the beaten boss opens the resulted reward.
online_run boss-online-create FacilitiesUIState -tap HomeUIState:1167,404@40 \
  -tap BossScreenUIState:250,40@60 -tap BossScreenUIState:662,100@60 \
  -tap BossCreationUIState:783,402@60 -command BossCreationUIState:NavigateToFacilitiesCommand@120
attack="-tap BossFightUIState:250,135@90"
# shellcheck disable=SC2086
online_run boss-online BossResultedRewardUIState -tap HomeUIState:1167,404@40 \
  -tap BossScreenUIState:662,100@90 $attack $attack $attack $attack
grep -q "^screen: BossFightUIState\$" "$work/boss-online-stdout.txt" ||
  backend_failed "boss-online: no screen: BossFightUIState"
for state in BossScreenUIState BossCreationUIState; do
  grep -q "^screen: $state\$" "$work/boss-online-create-stdout.txt" ||
    backend_failed "boss-online: no screen: $state"
done
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
# The lobby's fetch, the creation, the fight's log and leaderboard and the hits ran on the server
# and passed; no boss order was refused.
for order in FetchActiveBossesOrder CreateInfusionOrder RequestInfusionLogAndLeaderboardOrder \
  PerformInfusionOrder; do
  order_passed "$player_id" "$order"
done
! grep -q "^request $player_id [A-Za-z]*\(Boss\|Infusion\)[A-Za-z]* refused\$" \
  "$work/backend-stdout.txt" || backend_failed "the backend refused an order of the boss screens"
stop_backend_cleanly
echo "headless run (boss-online): ok"
