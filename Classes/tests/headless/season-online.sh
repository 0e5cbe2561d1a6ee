#!/usr/bin/env bash
# The alliance-war season's end in the player against the loopback backend: a settled new device
# holds a granted, unclaimed reward of the last season (the backend's -season-reward). It joins
# the backend's alliance and opens the alliance leaderboard from the member's page; the board's
# page comes with the alliance's season-changed push, whose notification opens the season's
# rewards over the board. A later session gets the push again (the reward is still unclaimed),
# closes the rewards, which claims them (the claim order checked in the backend's log), and a
# third session's board hears no push any more.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
backend_options=(-settled -season-reward)
# shellcheck source=loopback.sh
source "$here/loopback.sh"
# Taps in the 1334 x 750 picture (see community-online.sh): the alliance page's action rows.
row_button() { # the row's index from 0
  echo "495,$((197 + 48 * $1))"
}
level_up_ok=AgentLvlUpNotificationUIState:667,567@30
board=AllianceLeaderboardUIState
# The season's rewards dialog's cross (CloseButton, right of its date line along the top).
close=980,197
# The backend's log, which the runs wait on (-await).
log=$work/backend-stdout.txt
pushes_sent() {
  grep -c '^push .* AllianceSeasonChangedPush$' "$work/backend-stdout.txt" || true
}

# The device joins the backend's alliance from the landing page's suggested row, closes the
# welcome dialog the join opens over the member's page (its close button) and opens the board
# from that page; the board's first page brings the push (the run waits for it in the backend's
# log), and the rewards open (the picture, "joined-rewards").
welcome_close=667,480
online_run joined-rewards "$board@120" -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -tap AgentLvlUpNotificationUIState:1245,254@100 \
  -tap "AllianceScreenUIState:$(row_button 0)@60" -tap "AllianceScreenUIState:$welcome_close@150" \
  -tap "AllianceScreenUIState:$(row_button 3)@60" -await "$log=AllianceSeasonChangedPush"
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
order_passed "$player_id" AllianceJoinOrder
order_passed "$player_id" GetGroupLeaderboardByScoreOrder
[ "$(pushes_sent)" -ge 1 ] || backend_failed "the backend sent no season-changed push"

# The member's later sessions open the board from his alliance's page, each with its picture.
# The board's own taps stay on its state (its dialogs are states of its own machine, which the
# player does not report): each run waits for what the backend logs (the board's first page and
# what comes with it, a claim), and the picture is taken once the board has stood SETTLE frames
# after the last of them (the rewards' dialog opened by the push it answered, say).
board_run() { # name, settle frames, the player's other options
  local name=$1 settle=$2 status=0
  shift 2
  (cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
    -frames 20000 -command HomeUIState:NavigateToAllianceLandingPage@10 \
    -tap "AllianceScreenUIState:$(row_button 3)@150" -await "$log=leaderboard season_running" \
    "$@" -until "$board@$settle" -screenshot "$name.png" \
    >"$work/$name-stdout.txt" 2>>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] && [ -s "$work/$name.png" ] || backend_failed "$name: exit $status"
  grep -q "^screen: $board\$" "$work/$name-stdout.txt" || backend_failed "$name: no $board"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    backend_failed "$name: the run raised online"
}
push="$log=push $player_id AllianceSeasonChangedPush"

# The rewards open again over the board: the picture shows them, 300 frames after the push.
before=$(pushes_sent)
board_run season-rewards 300 -await "$push"
[ "$(pushes_sent)" -gt "$before" ] || backend_failed "season-rewards: no push with the board"
! grep -q "^request $player_id ClaimSeasonsRewardsOrder" "$work/backend-stdout.txt" ||
  backend_failed "season-rewards: claimed before the rewards were closed"

# Closing them (300 frames after the push, their dialog open) claims the rewards: the run waits
# for the backend to pass the claim.
board_run season-claim 300 -await "$push" -tap "$board:$close@300" \
  -await "$log=request $player_id ClaimSeasonsRewardsOrder"
order_passed "$player_id" ClaimSeasonsRewardsOrder

# The rewards are claimed: the board's pages come without the push. The backend logs a page's
# push (if any) with the page, before the run's wait for the page has passed.
before=$(pushes_sent)
board_run season-after 300
[ "$(pushes_sent)" -eq "$before" ] || backend_failed "season-after: a push after the claim"
stop_backend_cleanly
echo "headless run (season-online): ok"
