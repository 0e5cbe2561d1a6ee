#!/usr/bin/env bash
# The player's headless runs over the sample content: where the offline start settles and what
# the new player's tutorial leaves open there (home's nine tiles and the main bar's store,
# energy, HP and money-protection buttons, tapped where the sample places them), and the settled
# start (-settled): a player past the tutorial, whose store opens on the bank's prices.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The offline start always makes a new player (nothing of an earlier run is read back): with no
# faction it settles on the faction choice, and the first card's choice opens home. Its tutorial
# then keeps every tile but the missions one and the whole main bar disabled. Pixels of the
# 1334 x 750 landscape picture: the tiles in a three-column grid right of the plates (missions,
# PvP, facilities; agents, gear, bosses; class shop, reputation, laboratory), the PvE energy,
# PvP energy, HP and money-protection buttons along the top bar, the store's big button on the
# bottom bar.
missions_tile=508,256
locked_tiles=("838,256" "1167,256" "508,404" "838,404" "1167,404" "508,552" "838,552" "1167,552")
main_bar_buttons=("401,40" "578,40" "756,40" "1110,40" "980,688")
mkdir -p "$work/settled-documents"
# Home as the start settles on it: the points tapped below lie on its tiles and buttons (none of
# them has the colour of the home backdrop or of the bars behind the buttons).
home_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/settled-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 -until HomeUIState@80 \
  -screenshot home.png >"$work/home-stdout.txt" 2>"$work/stderr.txt") || home_status=$?
[ "$home_status" -eq 0 ] || fail "the start did not settle on home: exit $home_status"
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/home.png" "$missions_tile" "${locked_tiles[@]}" "${main_bar_buttons[@]}" <<'PY' ||
import sys

from png_rows import rows

picture = rows(sys.argv[1])
pixel = lambda x, y: tuple(picture[y][3 * x:3 * x + 3])
# The home backdrop between the plates and the tiles, the top bar right of its buttons, the
# bottom bar left of its first button.
behind = {pixel(340, 400), pixel(1250, 40), pixel(30, 700)}
off = [p for p in sys.argv[2:] if pixel(*map(int, p.split(','))) in behind]
if off:
    sys.exit('not on a tile or button: ' + ' '.join(off))
PY
  fail "the tap points do not lie on home's tiles and buttons"
# The locked tiles and the main bar's buttons, one after the other: none opens anything; then the
# missions tile, which opens the globe (the picture once the globe and the level-up dialog the
# rules queue over it have slid into place). The run goes over the same documents folder: it starts
# as a new player again.
taps=(-tap "FactionSelectionUIState:667,151@30")
delay=@60
for point in "${locked_tiles[@]}" "${main_bar_buttons[@]}"; do
  taps+=(-tap "HomeUIState:$point$delay")
  delay=@10
done
tap_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/settled-documents" \
  -frames 3000 "${taps[@]}" -tap "HomeUIState:$missions_tile@10" \
  -until AgentLvlUpNotificationUIState@60 \
  -screenshot taps.png >"$work/taps-stdout.txt" 2>"$work/stderr.txt") || tap_status=$?
[ "$tap_status" -eq 0 ] || fail "the missions tile did not open the globe: exit $tap_status"
# From the faction choice on, these screens and nothing else (but the level-up dialog the rules
# queue for the new player's agent over the first screen after home).
screens=$(sed -n '/^screen: FactionSelectionUIState$/,$s/^screen: //p' "$work/taps-stdout.txt" |
  grep -v '^AgentLvlUpNotificationUIState$' | tr '\n' ' ')
[ "$screens" = "FactionSelectionUIState MainBarUIState HomeUIState GlobeUIState " ] ||
  fail "the screens from the faction choice on were: $screens"
for output in home taps; do
  grep -q '^startup: offline$' "$work/$output-stdout.txt" || fail "$output: not the offline start"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the taps raised"

# The host's -settled: the offline start settles its new player past the tutorial, home first
# (no faction choice), with a faction (its class on the class shop's tile), the agents for sale,
# and more of every currency than a new player's 5,000 money and 24 gold. The main bar's store
# button is open then: it opens the store, whose gold tab shows the bank with the store
# stand-in's prices. The labels as drawn come from the layout record (kept in TARNWICK_LAYOUT_DIR
# when the layout check runs the group).
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
labels() { # the labels drawn from the last show of a state on (run name, state)
  cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' -v run="$1" -v from="$2" '
    $1 == "state" && $2 != run { inside = 0; next }
    $1 == "state" { if ($3 == from) { inside = 1; last = "" }; next }
    inside && $3 == "UILabel" { last = last $4 "=" $NF "\n" }
    END { printf "%s", last }'
}
label() { # the text of the label whose path ends in the given one, among labels' output
  printf '%b' "$1" | sed -n "s|^.*/$2=||p" | head -n 1
}
mkdir -p "$work/settled-start-documents"
settled_status=0
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
  -documentsfolder "$work/settled-start-documents" -frames 3000 -tap "HomeUIState:980,688@40" \
  -tap "MysteryBoxStoreUIState:838,140@30" -until BankUIState@30 -screenshot settled-start.png \
  >"$work/settled-start-stdout.txt" 2>"$work/stderr.txt") || settled_status=$?
[ "$settled_status" -eq 0 ] || fail "settled-start: the bank did not show: exit $settled_status"
! grep -q '^screen: FactionSelectionUIState$' "$work/settled-start-stdout.txt" ||
  fail "settled-start: the settled player was asked for a faction"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "settled-start: the run raised"
home=$(labels settled-start HomeUIState)
money=$(label "$home" MoneyCountLabel | tr -d ,)
gold=$(label "$home" GoldCountLabel | tr -d ,)
agents=$(label "$home" ItemsGrid/03/CountLabel)
class=$(label "$home" ItemsGrid/06/NameLabel)
if ! { [ "${money:-0}" -gt 5000 ] && [ "${gold:-0}" -gt 24 ]; }; then
  fail "settled-start: money ${money:-none} and gold ${gold:-none} are a new player's"
fi
if ! { [[ $agents =~ ^Amount\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 2 ]; }; then
  fail "settled-start: the agents' tile says \"$agents\", not two agents or more"
fi
[[ $class =~ ^Class:\ [A-Z]+$ ]] || fail "settled-start: no faction's class: \"$class\""
bank=$(labels settled-start BankUIState)
for row in "00 \$0.99" "01 \$4.99" "02 \$9.99"; do
  [ "$(label "$bank" "ItemsRoot/${row% *}/ButtonGroup/Price")" = "${row#* }" ] ||
    fail "settled-start: the bank's row ${row% *} shows no price ${row#* }"
done
echo "headless run (settled): ok"
