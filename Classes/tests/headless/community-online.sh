#!/usr/bin/env bash
# The chat and the alliance leaderboard in the player against the loopback backend: a settled
# new device joins the general room, whose greeting (a line of a player of the backend's own,
# pushed after the join's answer) shows in the main bar's mini chat and in the chat; then the
# device joins the backend's alliance and opens the alliance leaderboard from the member's page,
# whose first page the backend answers with the alliances ranked on the season's board.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$here/loopback.sh"
# Taps in the 1334 x 750 picture (see alliance.sh): the alliance page's action rows.
row_button() { # the row's index from 0
  echo "495,$((197 + 48 * $1))"
}
level_up_ok=AgentLvlUpNotificationUIState:667,704@30

# A settled device starts at home and joins the general room; the room's greeting is pushed
# after the join's answer (the home picture shows it in the mini chat), and the chat opened by
# its command shows it as a row.
online_run home HomeUIState@200
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
order_passed "$player_id" GetGeneralChatRoomNameOrder
grep -q '^message jrm$' "$work/backend-stdout.txt" || backend_failed "the client joined no room"
online_run chat ChatUIState@60 -command HomeUIState:ShowChat@60

# The device joins the backend's alliance from the landing page's suggested row (the visitor's
# page's first row joins); the member's page's fourth row opens the leaderboard, which asks the
# backend for the first page of the alliance's league board.
online_run leaderboard AllianceLeaderboardUIState@120 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 -tap "$level_up_ok" \
  -tap AgentLvlUpNotificationUIState:355,137@100 -tap "AllianceScreenUIState:$(row_button 0)@60" \
  -tap "AllianceScreenUIState:$(row_button 3)@150"
order_passed "$player_id" AllianceJoinOrder
order_passed "$player_id" GetGroupLeaderboardByScoreOrder
stop_backend_cleanly
echo "headless run (community-online): ok"
