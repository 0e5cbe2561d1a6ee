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

# Pixels of the 1334 x 750 landscape picture: home's agents and class shop tiles, the main bar's
# PvE energy button.
agents_tile=508,404
class_shop_tile=508,552
energy_button=401,40

online_run home HomeUIState@10
screens=$(sed -n 's/^screen: //p' "$work/home-stdout.txt" | grep -v 'Startup' | tr '\n' ' ')
[ "$screens" = "MainBarUIState HomeUIState " ] || backend_failed "the settled start showed: $screens"
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
# The server settled the faction: the client sends no faction order.
! grep -q "^request $player_id .*Faction" "$work/backend-stdout.txt" ||
  backend_failed "the client chose a faction itself"

online_run agents AgentsScreenUIState -tap "HomeUIState:$agents_tile@40"
online_run class-shop ClassShopUIState -tap "HomeUIState:$class_shop_tile@40"
online_run energy PveEnergyRefillUIState -tap "HomeUIState:$energy_button@40"
echo "headless run (settled-online): ok"
