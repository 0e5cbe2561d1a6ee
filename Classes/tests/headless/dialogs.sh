#!/usr/bin/env bash
# The player's headless runs over the sample content: the shared dialogs opened from their events.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The rare agent box's buy (one box, the first button of the row along the bottom): a new
# player's gold pays its price, so the rules open the box and its opening (the box dialog's own
# state) shows; its picture waits for the opening's fanfare to have flown in (the screen report's
# "MysteryBoxFanfare", once the tiles have shuffled and singled out the agent won).
open_screen box-open MysteryBoxFanfare \
  -command HomeUIState:ShowMysteryBox=mbox_agents_rare@10 -tap MysteryBoxUIState:458,656@40
for state in MysteryBoxUIState MysteryBoxOpenUIState; do
  grep -q "^screen: $state\$" "$work/box-open-stdout.txt" || fail "box-open: no screen: $state"
done
# The rare agent box as it opens: the agents it can give by rarity in their window, the buys
# along the bottom.
open_screen box MysteryBoxUIState@60 -command HomeUIState:ShowMysteryBox=mbox_agents_rare@10
# Three rare boxes (the row's second button) cost 55 gold, more than a new player's 24: the buy
# closes the box dialog and asks for gold with the not-enough-gold notification, which closes by
# itself (3.5 s) and leads to the bank (the level-up dialog the rules queue for the new player's
# agent then opens over it): the picture is the notification's, once it has slid in.
open_screen box-short NotEnoughGoldNotificationUIState@40 \
  -command HomeUIState:ShowMysteryBox=mbox_agents_rare@10 -tap MysteryBoxUIState:771,656@40
for state in MysteryBoxUIState NotEnoughGoldNotificationUIState; do
  grep -q "^screen: $state\$" "$work/box-short-stdout.txt" || fail "box-short: no screen: $state"
done
! grep -q '^screen: MysteryBoxOpenUIState$' "$work/box-short-stdout.txt" ||
  fail "box-short: the box opened without its price"
# The rifle of the gear shop's weapons tab costs 9,000 in money, more than a new player's 5,000:
# its buy in the details opens the not-enough-money pop-up (the super-dialog layer's), which
# offers the missing money for gold. The shop opens under the level-up dialog; once that has
# closed, the weapons tab, its category and the rifle's row lead to the details.
open_screen money-short SpendMoneyUIState@30 \
  -command HomeUIState:NavigateToGearShopCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:167,425@60 \
  -tap AgentLvlUpNotificationUIState:676,244@60 -tap AgentLvlUpNotificationUIState:917,592@60 \
  -tap GearDetailsUIState:448,578@80
grep -q '^screen: GearDetailsUIState$' "$work/money-short-stdout.txt" ||
  fail "money-short: no screen: GearDetailsUIState"
# The same details alone (one dialog), before the buy: the pop-up that stands over them adds no
# dim of its own. Beside both dialogs (the shop's back and help buttons, its class tabs) the shop
# is as dark under two dialogs as under one (one dim behind the dialogs), and the details beside
# the pop-up (their title, their three buttons) are as light as alone.
open_screen gear-details GearDetailsUIState@80 \
  -command HomeUIState:NavigateToGearShopCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:167,425@60 \
  -tap AgentLvlUpNotificationUIState:676,244@60 -tap AgentLvlUpNotificationUIState:917,592@60
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/gear-details.png" "$work/money-short.png" <<'PY' ||
import sys

from png_rows import rows

one, two = rows(sys.argv[1]), rows(sys.argv[2])
light = lambda picture, x, y: sum(picture[y][3 * x:3 * x + 3])
places = {'shop': [(68, 153), (1229, 154), (167, 275), (167, 375)],
          'details': [(700, 172), (448, 578), (667, 578), (885, 578)]}
faults = ['%s %d,%d: %d of %d' % (where, x, y, light(two, x, y), light(one, x, y))
          for where, spots in places.items() for x, y in spots
          if abs(light(two, x, y) - light(one, x, y)) > max(12, 0.1 * light(one, x, y))]
if faults:
    sys.exit('two dialogs dim otherwise than one: ' + ', '.join(faults))
PY
  fail "money-short: the pop-up over the details dims the screen again"
# The agent picker over the player's agents, opened by its event in the super-dialog layer; its
# picture is taken once its list has laid the new player's agent out in a row and the top bar's
# money has rolled up to its value (1.5 s from home).
open_screen picker AgentPickerUIState@120 -command HomeUIState:ShowAgentPicker@10
grep -q '^command: ShowAgentPicker$' "$work/picker-stdout.txt" || fail "not run: ShowAgentPicker"
# The sample bundle on sale, shown over the mystery-box store as the store's bundle row shows it.
# shellcheck disable=SC2046
open_screen bundle BundleUIState \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill) \
  -command MysteryBoxStoreUIState:ShowPromoBundle@40
grep -q '^command: ShowPromoBundle$' "$work/bundle-stdout.txt" || fail "not run: ShowPromoBundle"
# A dialog stands on the click blocker: taps beside it reach nothing under it, and one dim, the
# blocker's, lies over the screen (the dialog draws none of its own). The settled player's home (its main bar open) under the agent
# picker: a tap on the main bar's store button beside the picker does not open the store; once
# the picker's close button has closed it, the same tap does. Pixels of the 1334 x 750 picture.
store_button=980,688
picker_close=781,523
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
settled_run() { # name, the player's options
  local name=$1 status=0
  shift
  mkdir -p "$work/$name-documents"
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample \
    -documentsfolder "$work/$name-documents" -frames 3000 "$@" -screenshot "$name.png" \
    >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
}
settled_run blocked-taps -command HomeUIState:ShowAgentPicker@10 \
  -tap "AgentPickerUIState:$store_button@30" -tap "AgentPickerUIState:$picker_close@30" \
  -tap "AgentPickerUIState:$store_button@40" -until MysteryBoxStoreUIState@120
screens=$(sed -n '/^screen: AgentPickerUIState$/,$s/^screen: //p' "$work/blocked-taps-stdout.txt" |
  grep -v '^AgentLvlUpNotificationUIState$' | tr '\n' ' ')
[ "$screens" = "AgentPickerUIState StoreUIState MysteryBoxStoreUIState " ] ||
  fail "blocked-taps: from the picker on the screens were: $screens"
# Both pictured once the top bar's money and gold have rolled up to their values (1.5 s).
settled_run settled-home -until HomeUIState@120
settled_run picker-dim -command HomeUIState:ShowAgentPicker@10 -until AgentPickerUIState@120
# Drawn in the picker's state: one dim over home's picture (a widget beside home's and the main
# bar's covering it at 30 % or more), the click blocker's, after (over) every widget of home and
# the main bar and before (under) the picker's widgets; the picker carries no dim of its own.
cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  function covers(r, a) { split(r, a, " "); return a[1] <= 0 && a[2] <= 0 && a[3] >= 1334 &&
                          a[4] >= 750 }
  $1 == "state" { inside = ($2 == "picker-dim" && $3 == "AgentPickerUIState")
                  if (inside) { dims = 0; dim = ""; blocker = 0; under = ""; over = "" }
                  next }
  inside && $1 == "widget" && $8 >= 0.3 && $6 != "-" && covers($6) &&
    $4 !~ /\/UI2D\/(HomeView|MainBar)\(Clone\)\// {
    dims++; dim = $2; blocker = ($4 ~ /\/UI2D\/ClickBlocker$/) }
  inside && $1 == "widget" && $4 ~ /\/UI2D\/(HomeView|MainBar)\(Clone\)\// {
    if (under == "" || $2 + 0 > under + 0) under = $2 }
  inside && $1 == "widget" && $4 ~ /\/UI2D\/AgentPicker\(Clone\)\// && $8 > 0.01 {
    if (over == "" || $2 + 0 < over + 0) over = $2 }
  END { exit !(dims == 1 && blocker && under + 0 < dim + 0 && dim + 0 < over + 0) }' ||
  fail "picker-dim: not one dim, the click blocker's, between home and the picker"
# Beside the picker (home's tiles left and right of it, the back and store buttons, the top
# bar's protection button) the picture is darker than home's, by one dim; the picker's close
# button is not.
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/settled-home.png" "$work/picker-dim.png" <<'PY' ||
import sys

from png_rows import rows

home, dimmed = rows(sys.argv[1]), rows(sys.argv[2])
light = lambda picture, x, y: sum(picture[y][3 * x:3 * x + 3])
beside = [(60, 400), (1250, 400), (68, 153), (980, 700), (1110, 40)]
faults = ['%d,%d: %d of %d' % (x, y, light(dimmed, x, y), light(home, x, y))
          for x, y in beside if not light(dimmed, x, y) <= 0.8 * light(home, x, y)]
if faults:
    sys.exit('not dimmed beside the picker: ' + ', '.join(faults))
# Dimmed once (one 60 % dim keeps 40 % of the light), not twice (28 % or less): where home is
# light enough for the ratio to read.
twice = ['%d,%d: %d of %d' % (x, y, light(dimmed, x, y), light(home, x, y))
         for x, y in beside if light(home, x, y) >= 100 and
         light(dimmed, x, y) < 0.33 * light(home, x, y)]
if twice:
    sys.exit('dimmed twice beside the picker: ' + ', '.join(twice))
if light(dimmed, 781, 523) < 250:
    sys.exit('the picker\'s close button is dimmed: %d' % light(dimmed, 781, 523))
PY
  fail "picker-dim: the screen beside the picker is not dimmed, or the picker is"
echo "headless run (dialogs): ok"
