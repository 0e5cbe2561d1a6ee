#!/usr/bin/env bash
# The alliance war in the player against the loopback backend, whose founded alliance is set on
# the short debug grid of war slots (a war runs in the first two minutes of every four) against
# an opponent alliance of the backend's own: a settled new device joins the alliance; a start
# between two slots opens the base in preparation, whose own warehouse marker opens the structure
# deployment screen; a later start early in a running slot syncs the war state at its login,
# which launches the war on the server; the alliance page's base row opens the alliance base in
# war, a tap on an opponent marker with a soldier opens the attack screen on that soldier, its
# select button the attack selection dialog, whose plain attack hits the soldier (the hit's
# packet passes on the server, the result shows on the slot and in the sidebar); a start after
# the slot's end syncs again, which closes the war and answers the reward of the member who hit,
# and the war-reward notification opens over the alliance page. The group moves the backend's
# clock (its -clock control over the frame clock) to each place of the war grid it needs instead of
# waiting for it.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
clock_control=$work/backend-clock
backend_options=(-settled -clock "$clock_control")
# shellcheck source=loopback.sh
source "$here/loopback.sh"
# The drawn widgets come from the runs' layout records (-layoutcheck, common.sh): this group keeps
# its own when the layout check's folder is not given.
export TARNWICK_LAYOUT_DIR=${TARNWICK_LAYOUT_DIR:-$work/layout}
# The last run drew a soldier's picture on STATE: the first slot's portrait (the soldier's leader
# agent, which the backend's roster names) under the slot's path PART.
portrait_drawn() { # name, state, part
  local record
  record=$(ls -t "$TARNWICK_LAYOUT_DIR/$(basename "$work")".*.log.layout 2>/dev/null | head -1)
  [ -n "$record" ] || backend_failed "$1: no layout record in $TARNWICK_LAYOUT_DIR"
  awk -F'\t' -v state="$2" -v part="$3" '$1 == "state" { shown = ($3 == state); next }
    shown && $1 == "widget" && $3 == "UITexture" && index($4, part "/iconTexture") { found = 1 }
    END { exit !found }' "$record" || backend_failed "$1: the soldier's picture was not drawn"
}

# Taps in the 1334 x 750 picture (see alliance.sh): the alliance page's action rows.
row_button() { # the row's index from 0
  echo "495,$((197 + 48 * $1))"
}
level_up_ok=AgentLvlUpNotificationUIState:667,567@30

# The war slots are the game server's clock's (UTC, a slot in the first two minutes of every
# four), which the player syncs at each start: the group sets that clock through the backend's
# control before a run, never waiting for it. The clock is the frame clock (a fixed start moved
# on only by the player's frames), so between two runs it stands where the last run left it.
# Sends REQUEST (a time in seconds since 1970, or "now") to the backend's clock control: the
# request goes into the file whole (renamed into place), and the backend's answer is the next
# "clock" line of its log, which is printed. The wait is for that line or the backend's end; the
# minute is only a bound for a backend that hangs.
clock_request() { # request
  local answers
  answers=$(grep -c '^clock ' "$work/backend-stdout.txt" || true)
  echo "$1" >"$clock_control.new"
  mv "$clock_control.new" "$clock_control"
  for _ in $(seq 1 600); do
    [ "$(grep -c '^clock ' "$work/backend-stdout.txt" || true)" -gt "$answers" ] && break
    kill -0 "$backend_pid" 2>/dev/null || backend_failed "the backend stopped before its clock answered"
    sleep 0.1
  done
  grep '^clock ' "$work/backend-stdout.txt" | tail -1
}
# Moves the backend's clock on to the next moment that lies SECONDS into the grid's four minutes
# (one second on from its now at least: the clock's whole seconds are rounded down).
move_clock_into_grid() { # seconds into the four minutes
  local answer now target
  answer=$(clock_request now)
  now=${answer#clock }
  [[ "$now" =~ ^[0-9]+$ ]] || backend_failed "the backend's clock did not say its time: $answer"
  now=$((now + 1))
  target=$((now + (($1 - now % 240) % 240 + 240) % 240))
  answer=$(clock_request "$target")
  [ "$answer" = "clock $target" ] || backend_failed "the backend's clock was not set to $target: $answer"
}
# The run that hits starts as a slot begins, so that the war its start launches is still running
# when the attack screen shows (the client syncs again at the slot's end, which closes the war):
# two minutes of the run's frames, however long they take.
move_clock_to_war_slot() {
  move_clock_into_grid 2
}
# The runs between two slots start just after a slot's end (with a margin), so that the run's
# frames end before the next slot starts.
move_clock_between_slots() {
  move_clock_into_grid 124
}

# A settled device starts at home, pictured once the top bar's money has rolled up to its value
# (1.5 s).
online_run home HomeUIState@120
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"

# It joins the backend's alliance from the landing page's suggested row, whose visitor's page's
# first row joins, between two slots (a join there launches no war: in a slot the member's sync
# after it would).
move_clock_between_slots
online_run join AllianceScreenUIState@30 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -tap AgentLvlUpNotificationUIState:1245,254@100 \
  -tap "AllianceScreenUIState:$(row_button 0)@60"
order_passed "$player_id" AllianceJoinOrder

# Between two slots the base shows its preparation view, the own bastion's markers in the map's
# lower row: the first warehouse (its tap on the marker, which is its button) opens the
# structure deployment screen.
move_clock_between_slots
online_run deploy StructureDeploymentUIState@150 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 4)@60" -tap AllianceBastionUIState:502,550@90
screens=$(sed -n 's/^screen: //p' "$work/deploy-stdout.txt" | uniq | tr '\n' ' ')
[[ "$screens" == *"AllianceBastionUIState StructureDeploymentUIState " ]] ||
  backend_failed "the deployment screen did not open from the base: $screens"
portrait_drawn deploy StructureDeploymentUIState itemsScroll/itemsRoot/000/deployedGroup

# The member's start in a running slot launches the war (its login syncs the war state); the
# member's page has the base in its fifth row; on the base's war map the opponent's first
# warehouse holds a soldier (the map's upper row), which opens the attack screen; its select
# button (the first of the buttons' row along the bottom bar) opens the attack selection
# dialog, whose first entry's perform button (the plain attack, the dialog's one line, in the
# middle of its window) hits. A tap on the select button soon after opens the dialog again: the run ends as
# it shows, the hit's result on the slot and its line in the sidebar still in the picture. The
# run waits for the backend to pass the login's sync before it opens the base, and the hit
# before the select button's second tap (-await on its log).
log=$work/backend-stdout.txt
move_clock_to_war_slot
online_run war SelectAttackUIState@1 -await "$log=SyncWarfareOrder" \
  -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 4)@60" -tap AllianceBastionUIState:502,419@90 \
  -tap StructureAttackUIState:459,617@30 -tap SelectAttackUIState:886,366@30 \
  -await "$log=PacketHitSoldierOrder" -tap SelectAttackUIState:459,617@20
order_passed "$player_id" SyncWarfareOrder
grep -q "^war $player_id launched against Ravens\$" "$work/backend-stdout.txt" ||
  backend_failed "no war launched against the backend's opponent"
screens=$(sed -n 's/^screen: //p' "$work/war-stdout.txt" | uniq | tr '\n' ' ')
[[ "$screens" == *"AllianceBastionUIState StructureAttackUIState SelectAttackUIState " ]] ||
  backend_failed "the attack selection did not open from the base: $screens"
[ "$(grep -c '^screen: SelectAttackUIState$' "$work/war-stdout.txt")" -eq 2 ] ||
  backend_failed "the attack selection did not close on the attack and open again"
order_passed "$player_id" PacketHitSoldierOrder
portrait_drawn war StructureAttackUIState "StructureAttackView(Clone)/itemsScroll/itemsRoot/000"

# After the slot's end the login's sync closes the war and answers the reward of the member who
# hit; the notification centre raises the war-reward notification over the first screen after
# home (the alliance page). The reward is the backend's answer, which each frame joins, so the
# level-up notification the rules raise meanwhile follows it. The picture waits for the top bar's
# money to have rolled up to its value (1.5 s).
move_clock_between_slots
online_run reward AllianceWarRewardNotificationUIState@120 -await "$log=SyncWarfareOrder" \
  -command HomeUIState:NavigateToAllianceLandingPage@10
grep -q "^war $player_id rewarded for the war against Ravens\$" "$work/backend-stdout.txt" ||
  backend_failed "the war's end rewarded no member who hit"

stop_backend_cleanly
echo "headless run (war-online): ok"
