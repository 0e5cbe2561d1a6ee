#!/usr/bin/env bash
# The store screens online against a loopback backend that starts new players settled (the
# tutorial complete, so home's tiles and the main bar's buttons are open): the class shop from
# home's tile, the PvE energy, HP and money-protection dialogs and the store from the main bar's
# buttons and each of the store's four tabs from its toggle, all by taps; then the bank's first pack bought on the store stand-in three times, as
# its products file scripts it: cancelled, failed with a code, and completed (the backend
# validates the receipt and grants the pack once).
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck disable=SC2034 # read by backend.sh
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: home's class shop tile, the level-up dialog's
# button and the class shop's back button, the main bar's PvE energy,
# HP and money-protection buttons on the top bar and its store button on the bottom bar, the
# store's tab toggles in a row below the top bar, and the bank's first row's buy button (the list
# below the store's tabs).
class_shop_tile=508,552
level_up_ok=667,567
class_shop_back=68,154
energy_button=401,40
hp_button=756,40
protection_button=1110,40
store_button=980,688
gold_tab=838,140
specials_tab=980,140
boxes_tab=1121,140
events_tab=1263,140
first_buy_button=1209,297

online_run home HomeUIState@120
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"

# The level-up dialog the rules queue opens over the first screen after home (the class shop):
# its button closes it, the class shop's back button (the next step on the dialog's state
# follows it) goes home, and home's tile opens the class shop again, pictured alone once its
# plates have slid in.
online_run class-shop ClassShopUIState@150 -tap "HomeUIState:$class_shop_tile@40" \
  -tap "AgentLvlUpNotificationUIState:$level_up_ok@30" \
  -tap "AgentLvlUpNotificationUIState:$class_shop_back@60" -tap "HomeUIState:$class_shop_tile@40"
# Under ThreadSanitizer (TARNWICK_PURCHASES_ONLY=1, set by the tsan tree) the screens' runs
# below start no thread the purchases' runs do not (the backend client and the downloads), so
# only the purchases run there: the store's transaction queue is what they add.
if [ "${TARNWICK_PURCHASES_ONLY:-0}" != 1 ]; then
online_run energy PveEnergyRefillUIState@30 -tap "HomeUIState:$energy_button@40"
online_run hp HPRestorationUIState@30 -tap "HomeUIState:$hp_button@40"
online_run protection MoneyProtectionUIState@30 -tap "HomeUIState:$protection_button@40"
# The store's button opens it on its mystery-box tab.
online_run store StoreUIState@30 -tap "HomeUIState:$store_button@40"
grep -q '^screen: MysteryBoxStoreUIState$' "$work/store-stdout.txt" ||
  backend_failed "store: not on the mystery-box tab"
fi

# The store stand-in reads its products at the start: the sample's three gold packs, the first
# one's purchase ending as the run needs. Each run opens the bank by its command (the level-up
# dialog the rules queued for the agent was closed by the class shop's run), buys the pack from the
# first row, then (once the store has logged the purchase's end: its transaction taken off the
# queue, whatever the outcome) pictures the outcome's dialog over the store, once it has slid in
# (a wait's step stands on the state shown last: the store, which shows after its bank tab).
products() { # the first pack's outcome
  mkdir -p "$work/online-documents/Store"
  printf '%s\t%s\ten_US\t%s\t%s\t%s\n' \
    com.tarnwick.sample.gold100 0.99 "$1" "100 gold" "A few bars" \
    com.tarnwick.sample.gold500 4.99 purchased "500 gold" "A pile of bars" \
    com.tarnwick.sample.gold1200 9.99 purchased "1200 gold" "A crate of bars" \
    >"$work/online-documents/Store/products.txt"
}
validations() {
  grep -c "^request $player_id IAPValidate " "$work/backend-stdout.txt" || true
}
# The bank with the stand-in's prices, as the purchases below find it (its picture; the class
# shop's run closed the level-up dialog the rules queued for the agent).
if [ "${TARNWICK_PURCHASES_ONLY:-0}" != 1 ]; then
products purchased
online_run bank BankUIState@30 -command HomeUIState:NavigateToShopBank=None@40
fi
# Each tab's toggle opens its sub-store, the frame staying; two runs tap all four from the
# mystery-box tab the store opens on: specials then events, and gold then mystery boxes.
tabs() { # run name, the sub-stores' states in the order their toggles are tapped
  local name=$1 at=MysteryBoxStoreUIState taps=(-tap "HomeUIState:$store_button@40") state toggle
  shift
  for state in "$@"; do
    case $state in
    BankUIState) toggle=$gold_tab ;;
    SpecialStoreUIState) toggle=$specials_tab ;;
    MysteryBoxStoreUIState) toggle=$boxes_tab ;;
    EventsStoreUIState) toggle=$events_tab ;;
    esac
    taps+=(-tap "$at:$toggle@30")
    at=$state
  done
  online_run "$name" "$at@30" "${taps[@]}"
  for state in StoreUIState "$@"; do
    grep -q "^screen: $state\$" "$work/$name-stdout.txt" || backend_failed "$name: no $state"
  done
}
if [ "${TARNWICK_PURCHASES_ONLY:-0}" != 1 ]; then
  tabs tab-events SpecialStoreUIState EventsStoreUIState
  tabs tab-boxes BankUIState MysteryBoxStoreUIState
fi

# The end of a purchase the store refuses is logged as the store's failure (on standard error,
# which online_run reads as a run that failed): each purchase run has its own.
buy() { # run name, the first pack's outcome, what the store's end logs ("" for none)
  local name=$1 status=0
  products "$2"
  (cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
    -frames 20000 -command HomeUIState:NavigateToShopBank=None@40 \
    -tap "BankUIState:$first_buy_button@60" \
    -await "$work/$name-stderr.txt=transaction(s) removed from the queue@30" \
    -until StoreUIState@60 -screenshot "$name.png" >"$work/$name-stdout.txt" \
    2>"$work/$name-stderr.txt") || status=$?
  [ "$status" -eq 0 ] || backend_failed "$name: the purchase did not end over the store: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/$name-stderr.txt" | has 'Exception' ||
    backend_failed "$name: the run raised: $(grep -v 'Cannot find' "$work/$name-stderr.txt")"
  [ -z "$3" ] || has -F -- "$3" "$work/$name-stderr.txt" ||
    backend_failed "$name: the store did not end the purchase with \"$3\""
}
buy cancelled cancelled "The payment was cancelled (2)"
buy failed "failed:5:The card was declined" "The card was declined (5)"
[ "$(validations)" -eq 0 ] || backend_failed "a cancelled or failed purchase went to validation"
buy completed purchased ""
[ "$(validations)" -eq 1 ] || backend_failed "the completed purchase was validated $(validations) times"
order_passed "$player_id" IAPValidate
stop_backend_cleanly
echo "headless run (store-online): ok"
