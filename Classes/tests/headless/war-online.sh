#!/usr/bin/env bash
# The alliance war in the player against the loopback backend, whose founded alliance is set on
# the short debug grid of war slots (a war runs in the first two minutes of every four) against
# an opponent alliance of the backend's own: a settled new device joins the alliance; a later
# start early in a running slot syncs the war state at its login, which launches the war on the
# server; the alliance page's base row opens the alliance base in war, a tap on an opponent
# marker with a soldier opens the attack screen on that soldier, and its select button opens the
# attack selection dialog.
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

# The war slots are the server's clock's (UTC): the run that opens the war starts early in a
# running slot, so that the war its start launches is still running when the attack screen shows
# (the client syncs again at the slot's end, which closes the war). Waits for the next slot when
# it is late.
wait_for_war_slot() {
  local now into
  now=$(date -u +%s)
  into=$((now % 240))
  if [ "$into" -gt 20 ]; then
    sleep $((240 - into + 2))
  fi
}

# A settled device starts at home.
online_run home HomeUIState
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"

# It joins the backend's alliance from the landing page's suggested row, whose visitor's page's
# first row joins (at any time: a join outside a slot launches no war).
online_run join AllianceScreenUIState@30 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -tap AgentLvlUpNotificationUIState:355,137@100 \
  -tap "AllianceScreenUIState:$(row_button 0)@60"
order_passed "$player_id" AllianceJoinOrder

# The member's start in a running slot launches the war (its login syncs the war state); the
# member's page has the base in its fifth row; on the base's war map the opponent's first
# warehouse holds a soldier (the map's upper row; the tap is on the marker's button, above its
# building), which opens the attack screen; its select button (the fourth of the buttons' first
# row) opens the attack selection dialog.
wait_for_war_slot
online_run war SelectAttackUIState@60 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 4)@60" -tap AllianceBastionUIState:229,425@90 \
  -tap StructureAttackUIState:584,425@60
order_passed "$player_id" SyncWarfareOrder
grep -q "^war $player_id launched against Ravens\$" "$work/backend-stdout.txt" ||
  backend_failed "no war launched against the backend's opponent"
screens=$(sed -n 's/^screen: //p' "$work/war-stdout.txt" | uniq | tr '\n' ' ')
[[ "$screens" == *"AllianceBastionUIState StructureAttackUIState SelectAttackUIState " ]] ||
  backend_failed "the attack selection did not open from the base: $screens"

stop_backend_cleanly
echo "headless run (war-online): ok"
