#!/usr/bin/env bash
# The player's headless runs against a loopback backend that starts new players settled (-settled:
# the first faction chosen, the tutorial complete): home shows at once, without the faction
# choice, and the tiles and main-bar buttons a new player's tutorial keeps disabled open their
# screens when tapped (where the sample places them; see settled.sh for the offline start).
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: home's tiles (see settled.sh) that a new player's
# tutorial disables, each with the screen it opens (the store's tiles and buttons are the store
# group's, the PvP and boss tiles theirs).
tiles=("508,404 AgentsScreenUIState" "838,404 GearShopScreenUIState" "1167,256 FacilitiesUIState"
  "1167,552 CraftLaboratoryViewUIState" "838,552 FactionsUIState")

# The first run also shows that the start goes straight to home. The level-up dialog the rules
# queue for the new agent opens over the first screen after home: the first run closes it (its
# close button), goes back home (the main bar's back button) and taps the tile again, so its
# picture shows the screen alone; the later runs meet no dialog (it was closed by the first).
# Each picture waits for its screen's lists to have slid in and sprung to their place (two and
# a half seconds: the agents' team carousel springs that long). The gear shop's first visit
# shows its categories closed: its run opens the first (its header at the list's top, see
# commands.sh), pictured once its rows have drawn.
level_up=AgentLvlUpNotificationUIState
first=true
for tile in "${tiles[@]}"; do
  point=${tile% *} screen=${tile#* }
  if $first; then
    online_run "$screen" "$screen@150" -tap "HomeUIState:$point@40" -tap "$level_up:667,567@30" \
      -tap "$level_up:68,154@60" -tap "HomeUIState:$point@40"
  elif [ "$screen" = GearShopScreenUIState ]; then
    # shellcheck disable=SC2046 # the words of settle_on are the options
    online_run "$screen" "$screen" -tap "HomeUIState:$point@40" -tap "$screen:676,244@60" \
      $(settle_on "$screen" "$screen" 60)
  else
    online_run "$screen" "$screen@150" -tap "HomeUIState:$point@40"
  fi
  if $first; then
    screens=$(sed -n '/^screen: HomeUIState$/q;s/^screen: //p' "$work/$screen-stdout.txt" |
      grep -v 'Startup' | tr '\n' ' ')
    [ "$screens" = "MainBarUIState " ] || backend_failed "the settled start showed: $screens"
    first=false
  fi
done
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
# The server settled the faction: the client sent no faction order of its own.
! grep -q "^request $player_id .*Faction" "$work/backend-stdout.txt" ||
  backend_failed "the client chose a faction itself"
echo "headless run (settled-online): ok"
