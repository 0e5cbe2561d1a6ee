#!/usr/bin/env bash
# The player's PvP fight online against the loopback backend: the matchmaking screen lists the
# backend's own players (the order host's matchmaker) topped up with the catalogue's bots, a
# duel button opens the battle, whose mission start and attacks pass on the order host, the
# beaten opponent is finished with a move and the move's result shows.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=backend.sh
source "$(dirname "${BASH_SOURCE[0]}")/backend.sh"
log=$work/backend-stdout.txt
no_raise() { # what raised
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    backend_failed "$1 raised online"
}

# A new device online to the matchmaking screen (past the level-up dialog the bank opens under),
# whose list the server's opponent search fills: the backend's players, then bots. The runs wait
# for the backend to answer what a step needs (-await on its log, common.sh), then for the
# frames that let the answer show.
mkdir -p "$work/documents"
status=0
# shellcheck disable=SC2046
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/documents" -online \
  -frames 20000 -tap FactionSelectionUIState:667,151@30 \
  $(after_level_up NavigateToShopBank=None NavigateToPvpMatchmaking) \
  -await "$log=FindPvpOpponentOrder" -until PvpMatchmakingUIState@200 -screenshot matchmaking.png \
  >"$work/matchmaking-stdout.txt" 2>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] || backend_failed "the matchmaking did not show online: exit $status"
grep -q '^screen: PvpMatchmakingUIState$' "$work/matchmaking-stdout.txt" ||
  backend_failed "no screen: PvpMatchmakingUIState"
player_id=$(sed -n 's/^login //p' "$work/backend-stdout.txt" | tail -1)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
grep -q "^request $player_id FindPvpOpponentOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend passed no opponent request"
no_raise "the matchmaking"

# The same device again (its faction chosen, its level-up dialog closed): the duel button of the
# list's third opponent (a bot, after the backend's two players; its place read from the record of
# the drawn widgets) opens the battle, whose mission start plays the first attack on the host and
# deals its step card: a tap on the card completes its reveal. The attack button then (the card
# on its way out, or gone) attacks once the card is gone; the beaten bot is within a finishing
# move's reach and the first attack left PvP energy for a move, so it opens the finishing moves,
# whose first card's button performs the sure move on the host, and the move's result shows.
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/documents" -online \
  -frames 20000 -command HomeUIState:NavigateToPvpMatchmaking@10 \
  -await "$log=FindPvpOpponentOrder" -tap "PvpMatchmakingUIState:#OpponentsGrid/002/StartSoloButton@100" \
  -await "$log=StartPvpMissionOrder" -tap PvpBattleUIState:667,589@30 \
  -tap PvpBattleUIState:667,214@60 \
  -tap ExecutionUIState:344,521@60 -until ExecutionResultUIState@30 -screenshot result.png \
  >"$work/battle-stdout.txt" 2>>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] || backend_failed "the finishing move's result did not show online: exit $status"
for screen in PvpBattleUIState ExecutionUIState ExecutionResultUIState; do
  grep -q "^screen: $screen\$" "$work/battle-stdout.txt" || backend_failed "no screen: $screen"
done
for order in StartPvpMissionOrder PerformPvpAttackOrder PerformPvpExecutionOrder; do
  grep -q "^request $player_id $order passed\$" "$work/backend-stdout.txt" ||
    backend_failed "the backend passed no $order"
done
! grep -q 'refused$' <(grep 'Pvp' "$work/backend-stdout.txt") ||
  backend_failed "the backend refused a PvP order"
no_raise "the battle"

kill -TERM "$backend_pid"
backend_status=0
wait "$backend_pid" || backend_status=$?
backend_pid=
[ "$backend_status" -eq 0 ] || backend_failed "the backend stopped with $backend_status"
echo "headless run (pvp-online): ok"
