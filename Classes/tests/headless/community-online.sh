#!/usr/bin/env bash
# The chat and the alliance leaderboard in the player against the loopback backend: a settled
# new device joins the general room, whose greeting (a line of a player of the backend's own,
# pushed after the join's answer) shows in the main bar's mini chat (slid in) and in the chat; then the
# device joins the backend's alliance and opens the alliance leaderboard from the member's page,
# whose first page the backend answers with the alliances ranked on the season's board; later
# runs page it, switch it to the villains' board, apply the second league in its sort dialog and
# open the season's rewards, each page the backend answers checked in its log.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$here/loopback.sh"
# The drawn widgets come from the runs' layout records (-layoutcheck, common.sh): this group keeps
# its own when the layout check's folder is not given.
export TARNWICK_LAYOUT_DIR=${TARNWICK_LAYOUT_DIR:-$work/layout}
# Taps in the 1334 x 750 picture (see alliance.sh): the alliance page's action rows.
row_button() { # the row's index from 0
  echo "495,$((197 + 48 * $1))"
}
level_up_ok=AgentLvlUpNotificationUIState:667,567@30

# A settled device starts at home and joins the general room; the room's greeting is pushed
# after the join's answer. The mini chat's strip starts hidden on a new device: its button (at
# the bar's left edge) slides it in, and the home picture, taken well after the slide and the
# join, shows the greeting's line in it. The run stays at home for longer than the room's history
# takes to be saved (the game's 30 seconds: the run waits for the backend to log the join, then
# 1600 frames), so the next session reads the greeting from the history: the chat opened there
# by its command shows it as a row.
log=$work/backend-stdout.txt
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
  -frames 20000 -tap HomeUIState:33,531@200 -await "$log=message jrm@1600" -until HomeUIState \
  -screenshot home.png >"$work/home-stdout.txt" 2>>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] && [ -s "$work/home.png" ] || backend_failed "home: exit $status"
grep -q '^screen: HomeUIState$' "$work/home-stdout.txt" || backend_failed "home: no HomeUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  backend_failed "home: the run raised online"
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
order_passed "$player_id" GetGeneralChatRoomNameOrder
grep -q '^message jrm$' "$work/backend-stdout.txt" || backend_failed "the client joined no room"
online_run chat ChatUIState@60 -command HomeUIState:ShowChat@60
# The greeting's row as the chat drew it (the run's layout record): its text inside the message
# area's window, its sender's name above it.
record=$(ls -t "$TARNWICK_LAYOUT_DIR/$(basename "$work")".*.log.layout 2>/dev/null | head -1)
[ -n "$record" ] || backend_failed "chat: no layout record in $TARNWICK_LAYOUT_DIR"
row_widget() { # the greeting row's field: its drawn rectangle and text, tab-separated
  awk -F'\t' -v field="$1" '$1 == "state" { shown = ($3 == "ChatUIState"); next }
    shown && $1 == "widget" && $4 ~ ("/ChatDialog\\(Clone\\)/MessagesArea/.*/0000/" field "$") {
      line = $6 "\t" $9 }
    END { print line }' "$record"
}
greeting=$(row_widget MessageLabel)
[ "$(cut -f2 <<<"$greeting")" = "Welcome, agents. Anyone up for a boss tonight?" ] ||
  backend_failed "chat: the greeting's row was not drawn: $greeting"
[ "$(cut -f2 <<<"$(row_widget NameLabel)")" = "LINNET" ] ||
  backend_failed "chat: the greeting's sender was not drawn: $(row_widget NameLabel)"
# The area's window (the record's panel line of the message list) holds the text whole.
read -r x0 y0 x1 y1 <<<"$(cut -f1 <<<"$greeting")"
window=$(awk -F'\t' '$1 == "panel" && $3 ~ /MessagesArea\/MessagesScrollView$/ { w = $7 }
  END { print w }' "$record")
read -r wx0 wy0 wx1 wy1 <<<"$window"
[ -n "$wx1" ] && [ "$x0" -ge "$wx0" ] && [ "$y0" -ge "$wy0" ] && [ "$x1" -le "$wx1" ] &&
  [ "$y1" -le "$wy1" ] || backend_failed "chat: the greeting ($x0 $y0 $x1 $y1) is cut by the window ($window)"

# The device joins the backend's alliance from the landing page's suggested row (the visitor's
# page's first row joins); the welcome dialog the join opens over the member's page is closed
# with its close button, and the page's fourth row opens the leaderboard, which asks the backend
# for the first page of the alliance's league board.
welcome_close=667,480
online_run leaderboard AllianceLeaderboardUIState@120 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 -tap "$level_up_ok" \
  -tap AgentLvlUpNotificationUIState:1245,254@100 -tap "AllianceScreenUIState:$(row_button 0)@60" \
  -tap "AllianceScreenUIState:$welcome_close@150" -tap "AllianceScreenUIState:$(row_button 3)@60"
order_passed "$player_id" AllianceJoinOrder
order_passed "$player_id" GetGroupLeaderboardByScoreOrder

# The leaderboard's own taps stay on its state (its dialogs are states of its own machine, which
# the player does not report): each run waits for the backend to serve the board's first page
# before its taps, then for the page they ask for, and its picture is taken 300 frames after
# that. The member opens the board from his alliance's page; the board's controls stand in the
# column left of the rows (see layouts/AllianceLeaderboardScreen.layout in tools/sample-content).
rank=94,255 rewards=94,307 villains=250,359 next=250,411
board=AllianceLeaderboardUIState
board_run() { # name, the page served last (see board_served), the player's other options
  local name=$1 served=$2 status=0
  shift 2
  (cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
    -frames 20000 -command HomeUIState:NavigateToAllianceLandingPage@10 \
    -tap "AllianceScreenUIState:$(row_button 3)@150" -await "$log=leaderboard season_running" \
    "$@" -await "$log=$served@300" -until "$board" -screenshot "$name.png" \
    >"$work/$name-stdout.txt" 2>>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] && [ -s "$work/$name.png" ] || backend_failed "$name: exit $status"
  grep -q "^screen: $board\$" "$work/$name-stdout.txt" || backend_failed "$name: no $board"
}
# The backend answered a page ("BOARD page P rows N", the board's name ending as given).
board_served() {
  grep -q "^leaderboard season_running.*$1\$" "$work/backend-stdout.txt" ||
    backend_failed "the backend served no page: $1"
}
# The first page was full.
board_served "_league_bronze_AW_V3 page 0 rows 10"
# The next page: the first league's board holds eleven alliances, so page 1 holds one row.
board_run board-page "_league_bronze_AW_V3 page 1 rows 1" -tap "$board:$next@120"
board_served "_league_bronze_AW_V3 page 1 rows 1"
# The villains' board: its first page of ten.
board_run board-villains "_VILL_V3 page 0 rows 10" -tap "$board:$villains@120"
board_served "_VILL_V3 page 0 rows 10"
# The league: the sort dialog's second row (the second league) applied (where the dialog's whole
# frame between the bars puts its row and its apply button), the board reloads from page 0 with
# that league's one alliance; then the season's rewards open over it.
board_run board-rewards "_league_silver_AW_V3 page 0 rows 1" -tap "$board:$rank@120" -tap "$board:1197,127@60" \
  -tap "$board:420,137@40" -tap "$board:$rewards@150"
board_served "_league_silver_AW_V3 page 0 rows 1"
stop_backend_cleanly
echo "headless run (community-online): ok"
