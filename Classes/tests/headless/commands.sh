#!/usr/bin/env bash
# The player's headless runs over the sample content: the help and the map by their keys, the refused keys, the gear shop's purchase.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The help at the facilities topic (the sample catalogue's last help text, in its second
# section), pictured once its slide has brought it up, the mission map of the first sample
# location.
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
export TARNWICK_LAYOUT_DIR=$layouts
# shellcheck disable=SC2046
open_screen help HelpUIState@60 $(after_level_up NavigateToShopBank=None ShowHelp=Facilities)
# The help's window has scrolled down to the topic it opened at: the open topic's title and text
# are drawn inside the window's clip, the first section's name, above it, is not; the window
# lies between the main bar's top bar and the bottom bar (pixels of the 1334 x 750 picture:
# the top bar ends at 115, the bottom bar starts at 645).
cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  function inside(r, c, a, b) { split(r, a, " "); split(c, b, " ")
    return a[1] >= b[1] - 2 && a[2] >= b[2] - 2 && a[3] <= b[3] + 2 && a[4] <= b[4] + 2 }
  $1 == "state" { shown = ($2 == "help" && $3 == "HelpUIState")
                  if (shown) { body = ""; title = ""; first = ""; bodies = 0 }; next }
  shown && $1 == "widget" && $4 ~ /\/HelpDialog\(Clone\)\/.*\/ExpandedGroup\/BodyLabel$/ {
    bodies++; body = $6; clip = $7; text = $9 }
  shown && $1 == "widget" && $4 ~ /\/Section 01\/Table\/Topic 01\/HeaderLabel$/ { title = $6 }
  shown && $1 == "widget" && $4 ~ /\/Section 00\/NameLabel$/ { first = $6 }
  END { split(clip, c, " ")
        exit !(bodies == 1 && text ~ /^Facilities earn money/ && clip != "-" &&
               c[2] >= 115 && c[4] <= 645 && inside(body, clip) && title != "" &&
               inside(title, clip) && first != "" && !inside(first, clip)) }' ||
  fail "help: the facilities topic is not scrolled into the help's window"
# shellcheck disable=SC2046
open_screen map MapUIState \
  $(after_level_up NavigateToShopBank=None NavigateToDownloadedMapCommand=location_0)
grep -q '^command: NavigateToDownloadedMapCommand=location_0$' "$work/map-stdout.txt" ||
  fail "not run: NavigateToDownloadedMapCommand=location_0"
# (The run's final state is the screen asked for: home would end it before the command.)
refused 4 "the command ShowHelp finds nothing under 'Villains'" \
  -command HomeUIState:ShowHelp=Villains@10 -until HelpUIState
refused 4 "the command NavigateToHQDeployment finds nothing under 'hq_0'" \
  -command HomeUIState:NavigateToHQDeployment=hq_0@10 -until HQDeploymentUIState
refused 2 "NavigateToStore needs an argument" -command HomeUIState:NavigateToStore@10
refused 2 "NavigateToMoreMenu takes no argument" -command HomeUIState:NavigateToMoreMenu=x@10
refused 2 "STATE:NAME" -command 'HomeUIState:ShowHelp=Gear;id@10'
# The gear shop's first visit shows its categories closed, the list beside the tabs: a tap on the
# regular gadgets' header (the first category, at the list's top) opens it and its row draws
# below the header; the row's button opens the gear's details, whose purchase (a new
# player pays its money) starts the delivery with its ribbon. The ribbon's close button returns
# to the details (a speed-up while a ribbon shows brings no other ribbon), whose speed-up (2 of
# the new player's 24 gold) delivers the gear with the finishing ribbon. The picture is the shop
# at rest once the ribbon has closed by itself (the spent gold's figure under the main bar fades
# as the ribbon goes: no frame count catches the ribbon without it at every frame time).
mkdir -p "$work/gear-documents"
gear_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/gear-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToGearShopCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:676,244@60 \
  -tap AgentLvlUpNotificationUIState:917,592@60 -tap GearDetailsUIState:448,578@80 \
  -tap PurchaseStartedNotificationUIState:667,504@10 \
  -tap PurchaseStartedNotificationUIState:448,578@30 \
  -until PurchaseFinishedNotificationUIState@250 -screenshot gear.png \
  >"$work/gear-stdout.txt" 2>"$work/stderr.txt") || gear_status=$?
[ "$gear_status" -eq 0 ] || fail "the gear purchase did not show both ribbons: exit $gear_status"
for state in GearShopScreenUIState GearDetailsUIState PurchaseStartedNotificationUIState \
  PurchaseFinishedNotificationUIState; do
  grep -q "^screen: $state\$" "$work/gear-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the gear purchase raised"
echo "headless run (commands): ok"
