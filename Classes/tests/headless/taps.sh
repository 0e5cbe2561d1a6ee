#!/usr/bin/env bash
# The player's headless runs driven as a finger drives the game, past the tutorial (-settled,
# offline): every tap, drag and wheel turn lands on a widget named by the end of its path, its
# place read from the layout record of the frame the finger goes down in (-tap STATE:#PATH,
# -drag, -wheel), and the back key is the window's Escape (-key). Commands only set a screen up.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The runs' layout records (kept in TARNWICK_LAYOUT_DIR when the layout check runs the group).
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
tap_run() { # name, final state (STATE[@FRAMES]), the player's options
  local name=$1 final=$2 status=0
  shift 2
  mkdir -p "$work/$name-documents"
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -settled -datafolder sample -documentsfolder "$work/$name-documents" \
    -frames 8000 "$@" -until "$final" -screenshot "$name.png" >"$work/$name-stdout.txt" \
    2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: ${final%@*} did not show: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
}
screens_of() { # the screens a run showed after the start-up, on one line
  sed -n 's/^screen: //p' "$work/$1-stdout.txt" | grep -v '^Startup' | tr '\n' ' '
}
# Where the run's finger went down on a widget: "X,Y", one line a touch.
touches_of() { # run, the end of the widget's path
  sed -n "s|^touch: $2 at ||p" "$work/$1-stdout.txt"
}

# The globe to a mission and its first action. The player's preferences (the globe's angles, the
# places opened) stay in the work folder across the group's runs: this run comes first, so the
# region's introduction still shows. A drag down from Harbour's spot tilts the globe (Harbour
# lies too far north for the globe to turn sideways under it) and takes the spot down with it;
# then a tap on the spot where it went opens its region map, where the introduction's two phrases
# each end with a tap, the mission's building opens the mission once the introduction's close has played,
# and its first action asks for
# the gear it needs.
harbour=location_0GlobeSpot/Button
narrative='NarrativeDialogView(Clone)/BackgroundButton'
tap_run globe PveGearRequirementUIState@30 -tap 'HomeUIState:#ItemsGrid/00/Button@40' \
  -drag "GlobeUIState:#$harbour:0,80@60" -tap "GlobeUIState:#$harbour@60" \
  -tap "NarrativeDialogUIState:#$narrative@200" \
  -tap "NarrativeDialogUIState:#$narrative@200" \
  -tap 'NarrativeDialogUIState:#areaRoot/a/Building/button@600' \
  -tap 'PveMissionUIState:#PveDialog(Clone)/DoActionButton@60'
[ "$(screens_of globe)" = "MainBarUIState HomeUIState GlobeUIState MapUIState \
NarrativeDialogUIState PveMissionUIState PveGearRequirementUIState " ] ||
  fail "globe: the screens were: $(screens_of globe)"
# The spot's tap area at rest (the globe's record), then where the drag and the tap found it.
rest=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' -v spot="/$harbour" '
  $1 == "state" { shown = ($2 == "globe" && $3 == "GlobeUIState"); next }
  shown && $1 == "tap" && substr($2, length($2) - length(spot) + 1) == spot {
    split($3, r, " "); print (r[2] + r[4]) / 2 }' | tail -1)
mapfile -t touched < <(touches_of globe "$harbour")
[ -n "$rest" ] && [ "${#touched[@]}" -eq 2 ] && [ "${touched[1]#*,}" -ge $((${rest%.*} + 30)) ] ||
  fail "globe: the drag did not tilt the globe: Harbour at ${rest:-none} at rest, then ${touched[*]}"

# The region map scrolled under the main bar: a drag up over the map carries the markers under
# the bar's top strip, which is drawn over them (the map and its markers draw under the bar's
# panel), so the strip left of the money reads as it does over the map at rest, and takes a tap
# made after the same drag on the first mission's building under the strip. Each run keeps
# preferences of its own (in a folder of its own), so the region's introduction shows in each;
# its two phrases each end with a tap.
map_run() { # name, the steps after the introduction
  local name=$1 status=0
  shift
  mkdir -p "$work/$name/documents"
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work/$name" && "$player" -settled \
    -datafolder "$work/sample" -documentsfolder "$work/$name/documents" -frames 4000 \
    -command HomeUIState:NavigateToDownloadedMapCommand=location_0@40 \
    -tap "NarrativeDialogUIState:#$narrative@200" -tap "NarrativeDialogUIState:#$narrative@200" \
    -await "$work/$name-stdout.txt=screen: NarrativeDialogUIState@600" "$@" \
    >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: the map did not settle: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
}
up=(-drag "NarrativeDialogUIState:#areaRoot/c/Building/button:0,-100@10")
# The map glides on after a drag, slower each step, for about three seconds.
pictured() { # name: the map's picture once the steps before have played out
  echo -await "$work/$1-stdout.txt=NarrativeDialogUIState@240" \
    -until NarrativeDialogUIState -screenshot "$work/$1.png"
}
# shellcheck disable=SC2046
map_run map-rest $(pictured map-rest)
# shellcheck disable=SC2046
map_run map-under "${up[@]}" $(pictured map-under)
# Where the building lies once the drag has played out: the finger's place. The strip takes
# that tap (the bar's control there answers it): no mission opens from the building under it.
map_run map-reach "${up[@]}" -await "$work/map-reach-stdout.txt=screen: NarrativeDialogUIState@120" \
  -tap 'NarrativeDialogUIState:#areaRoot/a/Building/button@1' \
  -await "$work/map-reach-stdout.txt=touch: @60"
! grep -q "^screen: PveMissionUIState" "$work/map-reach-stdout.txt" ||
  fail "map-reach: a tap on the top strip opened the mission under it"
strip=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  $1 == "state" { shown = ($2 == "map-rest" && $3 == "MapUIState"); next }
  shown && $1 == "widget" && $4 ~ /MainBar\(Clone\)\/TopBar$/ { split($5, t, " "); bottom = t[4] }
  shown && $1 == "widget" && $4 ~ /MainBar\(Clone\)\/BankButton$/ { split($5, b, " "); money = b[1] }
  END { if (bottom && money) print 0, 0, money, bottom }')
[ -n "$strip" ] || fail "map-rest: no top strip or money button in the record"
reached=$(touches_of map-reach 'areaRoot/a/Building/button')
[ -n "$reached" ] && [ "${reached#*,}" -lt "${strip##* }" ] ||
  fail "map-reach: the drag did not carry the first mission's building under the strip: ${reached:-no tap}"
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$work/map-rest.png" "$work/map-under.png" \
  "$strip" <<'PY' || fail "map-under: the markers are drawn over the main bar's top strip"
import sys

from png_rows import rows

rest, under = rows(sys.argv[1]), rows(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3].split())
changed = sum(1 for y in range(y0, y1) for x in range(x0, x1)
              if sum(abs(a - b) for a, b in zip(rest[y][3 * x:3 * x + 3], under[y][3 * x:3 * x + 3])) > 30)
if changed > 20:
    sys.exit('%d pixels of the strip changed' % changed)
PY

# Every tile of home and every entry of the bottom bar, each opened by a tap and left by the main
# bar's back button (the objectives by the bar's home button), in one run.
tiles=(GlobeUIState PvpMatchmakingUIState FacilitiesUIState AgentsScreenUIState
  GearShopScreenUIState BossScreenUIState ClassShopUIState FactionsUIState
  CraftLaboratoryViewUIState)
bar=("AllianceButton AllianceNonMemberUIState" "MailButton MailboxUIState"
  "MoreButton MoreMenuUIState" "StoreButton MysteryBoxStoreUIState")
back='MainBar(Clone)/BackButton'
steps=() expected="MainBarUIState HomeUIState "
for i in "${!tiles[@]}"; do
  steps+=(-tap "HomeUIState:#ItemsGrid/0$i/Button@40")
  # Offline the duels' search finds no one: its message, that the duels need the network, closes
  # first.
  [ "${tiles[$i]}" = PvpMatchmakingUIState ] &&
    steps+=(-tap "PvpMatchmakingUIState:#MessageDialog(Clone)/closeButton@40")
  steps+=(-tap "${tiles[$i]}:#$back@40")
  expected+="${tiles[$i]} HomeUIState "
done
for entry in "${bar[@]}"; do
  button=${entry% *} screen=${entry#* }
  steps+=(-tap "HomeUIState:#MainBar(Clone)/$button/Button@40" -tap "$screen:#$back@40")
  [ "$button" = StoreButton ] && expected+="StoreUIState "
  expected+="$screen HomeUIState "
done
steps+=(-tap 'HomeUIState:#MainBar(Clone)/ObjectivesButton/Button@40'
  -tap 'ObjectivesUIState:#MainBar(Clone)/LairButton/Button@40')
expected+="ObjectivesUIState HomeUIState "
tap_run tour HomeUIState@30 "${steps[@]}"
[ "$(screens_of tour)" = "$expected" ] || fail "tour: the screens were: $(screens_of tour)"

# A dialog closed by a tap on its close button, then by Escape, which closes the top dialog
# before it goes back a screen: each time the tile under the closed dialog opens (its dim would
# stop the tap), and the next Escape goes back from that screen to home.
protect='HomeUIState:#MainBar(Clone)/MoneyPotectionButton@60'
tap_run close-tap GlobeUIState@30 -tap "$protect" \
  -tap 'MoneyProtectionUIState:#MoneyProtectionView(Clone)/CloseButton@40' \
  -tap 'MoneyProtectionUIState:#ItemsGrid/00/Button@40'
tap_run close-key HomeUIState@30 -tap "$protect" -key MoneyProtectionUIState:Escape@40 \
  -tap 'MoneyProtectionUIState:#ItemsGrid/00/Button@40' -key GlobeUIState:Escape@60
[ "$(screens_of close-key)" = "MainBarUIState HomeUIState MoneyProtectionUIState GlobeUIState \
HomeUIState " ] || fail "close-key: the screens were: $(screens_of close-key)"
[ "$(sed -n 's/^key: Escape: //p' "$work/close-key-stdout.txt" | tr '\n' ' ')" = "dialog back " ] ||
  fail "close-key: Escape did: $(sed -n 's/^key: //p' "$work/close-key-stdout.txt")"
# A dialog whose way out is its Cancel (the nickname's): Escape closes it too, and the tile under
# it then opens.
tap_run cancel-key GlobeUIState@30 -tap 'HomeUIState:#MainBar(Clone)/ChangeNicknameButton@60' \
  -key NicknameUIState:Escape@40 -tap 'NicknameUIState:#ItemsGrid/00/Button@40'
[ "$(screens_of cancel-key)" = "MainBarUIState HomeUIState NicknameUIState GlobeUIState " ] ||
  fail "cancel-key: the screens were: $(screens_of cancel-key)"
[ "$(sed -n 's/^key: Escape: //p' "$work/cancel-key-stdout.txt")" = dialog ] ||
  fail "cancel-key: Escape did: $(sed -n 's/^key: //p' "$work/cancel-key-stdout.txt")"

# A list scrolled to its last row, by a drag and by the wheel: the specials' four offers overflow
# their window by one row, whose buy button lies outside it at rest (a tap there is refused, exit
# 4) and inside it once the rows have been dragged up, or the wheel turned down, over the first.
specials=(-command HomeUIState:NavigateToShopBank=None@10
  -command StoreUIState:NavigateToSpecialStore@40)
last='ItemsRoot/03/BuyButton'
status=0
(cd "$work" && "$player" -settled -datafolder sample -documentsfolder "$work/rest-documents" \
  -frames 8000 "${specials[@]}" -tap "SpecialStoreUIState:#$last@60" -until SpecialStoreUIState \
  >"$work/rest-stdout.txt" 2>"$work/stderr.txt") || status=$?
[ "$status" -eq 4 ] && grep -q "\"$last\" lies outside its panel's window" "$work/stderr.txt" ||
  fail "rest: the last row's button was tapped at rest: exit $status"
for way in "drag -drag SpecialStoreUIState:#ItemsRoot/00/NameLabel:0,-200@60" \
  "wheel -wheel SpecialStoreUIState:#ItemsRoot/00/NameLabel:3@60"; do
  name=${way%% *} gesture=${way#* }
  # shellcheck disable=SC2086 # the gesture's words are options
  tap_run "$name" SpecialStoreUIState "${specials[@]}" ${gesture} \
    -tap "SpecialStoreUIState:#$last@60" -await "$work/$name-stdout.txt=touch: $last@30"
  [ -n "$(touches_of "$name" "$last")" ] || fail "$name: the last row was not tapped"
done
echo "headless run (taps): ok"
