#!/usr/bin/env bash
# The player's headless runs over the sample content: the agent box's buy, the store on each tab,
# and the bank offline: its packs' prices from the store stand-in, and a pack bought and cancelled.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The agent box's buy (its first button): a new player's 24 gold does not pay the sale price of
# 80, so the buy asks for gold with the not-enough-gold notification (which then opens the bank).
mkdir -p "$work/box-documents"
box_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/box-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:ShowMysteryBox=mbox_agents@10 -tap MysteryBoxUIState:458,656@40 \
  -until NotEnoughGoldNotificationUIState -screenshot box.png \
  >"$work/box-stdout.txt" 2>"$work/stderr.txt") || box_status=$?
[ "$box_status" -eq 0 ] || fail "the box's buy did not ask for gold: exit $box_status"
grep -q '^screen: MysteryBoxUIState$' "$work/box-stdout.txt" || fail "no screen: MysteryBoxUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the box's buy raised"
# The store on each tab: the bank and the mystery boxes from the commands that take a focus item,
# the special and events stores from the store's own tab commands. The lists' pictures are taken
# once their rows have slid in and the lists have sprung to their focus (a second).
# shellcheck disable=SC2046 # the words of after_level_up are the options
open_screen store-bank BankUIState@60 \
  $(after_level_up NavigateToShopMysteryBox=None NavigateToShopBank=None)
grep -q '^command: NavigateToShopBank=None$' "$work/store-bank-stdout.txt" ||
  fail "not run: NavigateToShopBank=None"
# shellcheck disable=SC2046
open_screen store-boxes MysteryBoxStoreUIState@60 \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill)
# shellcheck disable=SC2046
open_screen store-special SpecialStoreUIState@60 \
  $(after_level_up NavigateToShopBank=MoneyRefill NavigateToSpecialStore)
# shellcheck disable=SC2046
open_screen store-events EventsStoreUIState@60 \
  $(after_level_up NavigateToShopBank=None NavigateToEventsStore)
# The money protection dialog the main bar's way: a new player's tutorial keeps the main bar's
# buttons disabled (a tap on them is refused), so the run runs the command its button runs.
open_screen money-protection MoneyProtectionUIState@90 -command HomeUIState:ShowMoneyProtection@10
grep -q '^command: ShowMoneyProtection$' "$work/money-protection-stdout.txt" ||
  fail "not run: ShowMoneyProtection"
for state in StoreUIState BankUIState SpecialStoreUIState; do
  grep -q "^screen: $state\$" "$work/store-special-stdout.txt" || fail "no screen: $state"
done

# Offline the store opens as online: the bank's packs validate against the store stand-in, whose
# catalogue the sample tool writes beside the data ("sample/Store/products.txt"), and show its
# prices with their buy buttons. The bank's labels as drawn (the layout record's widgets, kept in
# TARNWICK_LAYOUT_DIR when the layout check runs the group) are read from the last time the bank
# showed on (the store's frame shows after it, and the bank's rows settle under it): each pack's
# price in the catalogue's currency. The stand-in store answers on its own thread, so the run
# ends 30 frames after the bank showed and the products were validated, whichever comes last.
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
mkdir -p "$work/bank-offline-documents"
bank_status=0
# shellcheck disable=SC2046 # the words of after_level_up are the options
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -datafolder sample \
  -documentsfolder "$work/bank-offline-documents" -frames 3000 \
  -tap FactionSelectionUIState:667,151@30 \
  $(after_level_up NavigateToShopBank=None NavigateToShopBank=None) \
  -await "$work/stderr.txt=IAP: 3 products validated@30" -until BankUIState@30 \
  -screenshot bank-offline.png >"$work/bank-offline-stdout.txt" 2>"$work/stderr.txt") ||
  bank_status=$?
[ "$bank_status" -eq 0 ] || fail "bank-offline: the bank did not show: exit $bank_status"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "bank-offline: the run raised"
bank_labels=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  $1 == "state" && $2 != "bank-offline" { inside = 0; next }
  $1 == "state" { if ($3 == "BankUIState") { inside = 1; last = "" }; next }
  inside && $3 == "UILabel" { last = last $4 "=" $NF "\n" }
  END { printf "%s", last }')
for row in "00 \$0.99" "01 \$4.99" "02 \$9.99"; do
  printf '%b' "$bank_labels" | has -F "ItemsRoot/${row% *}/ButtonGroup/Price=${row#* }" ||
    fail "bank-offline: row ${row% *} shows no price ${row#* }: $(printf '%b' "$bank_labels")"
  printf '%b' "$bank_labels" | has -F "ItemsRoot/${row% *}/ButtonGroup/BuyButton/Caption=Buy" ||
    fail "bank-offline: row ${row% *} has no buy button"
done

# The bank's first pack bought offline, its outcome as the store's products say: the catalogue's
# (paid) or, from a products file in the documents' store folder, which replaces the catalogue,
# cancelled. Each run opens the bank, buys from its first row and, once the purchase has ended
# in the bank (a paid one plays the purchase's sound, which the sample lacks: its warning marks
# the end; the store logs a cancelled one's removal from its queue), pictures the outcome's
# dialog over the store, once it has slid in and the top bar's gold has rolled up to a paid
# pack's (1.5 s). The store's queue file then holds what it kept: a
# paid purchase is recorded for restores whatever the validation of its receipt answers.
first_buy_button=1209,297
buy_offline() { # run name, the first pack's outcome in a products file of the documents ("" for
  # the catalogue), the line that ends the purchase, a line the run's log must hold
  local name=$1 status=0 documents=$work/$1-documents
  mkdir -p "$documents/Store"
  [ -z "$2" ] || printf '%s\t0.99\ten_US\t%s\t100 gold\tA few bars\n' \
    com.tarnwick.sample.gold100 "$2" >"$documents/Store/products.txt"
  # shellcheck disable=SC2046
  # shellcheck disable=SC2031 # the record's folder is this run's, as the bank's run above
  (export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -datafolder sample \
    -documentsfolder "$documents" -frames 6000 \
    -tap FactionSelectionUIState:667,151@30 \
    $(after_level_up NavigateToShopBank=None NavigateToShopBank=None) \
    -tap "BankUIState:$first_buy_button@60" -await "$work/$name-stderr.txt=$3@30" \
    -until StoreUIState@120 \
    -screenshot "$name.png" >"$work/$name-stdout.txt" 2>"$work/$name-stderr.txt") || status=$?
  cp "$work/$name-stderr.txt" "$work/stderr.txt"
  [ "$status" -eq 0 ] || fail "$name: the purchase did not end over the store: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception' ||
    fail "$name: the run raised"
  grep -qF -- "$4" "$work/stderr.txt" || fail "$name: the log holds no \"$4\""
}
buy_offline paid-offline "" 'no sound effect "IAPPurchase"' 'no sound effect "IAPPurchase"'
grep -qP '^P\tcom\.tarnwick\.sample\.gold100\t1$' \
  "$work/paid-offline-documents/Store/paymentqueue.db" ||
  fail "paid-offline: the store recorded no purchase of the first pack"
buy_offline cancelled-offline cancelled "transaction(s) removed from the queue" \
  "The payment was cancelled (2)"
! grep -q '^[TP]' "$work/cancelled-offline-documents/Store/paymentqueue.db" ||
  fail "cancelled-offline: the store kept the cancelled purchase"
# Offline the purchase check accepts a paid purchase locally and the rules grant it: the bank's
# gold stands 100 (the first pack) above the cancelled run's, as last drawn (before its purchase:
# the outcome's dialog is no screen state, so the bank is not recorded again). A run of its own
# buys the pack as the paid run did and, once the purchase has ended, opens the bank again by its
# command, which draws the bank's gold anew. (The bank shows the balance at once; the main bar's
# figure rolls up to it over a second and a half, so the bank's is the one read.)
mkdir -p "$work/paid-offline-bank-documents"
paid_status=0
# shellcheck disable=SC2046 # the words of after_level_up are the options
(export TARNWICK_LAYOUT_DIR=$layouts && cd "$work" && "$player" -datafolder sample \
  -documentsfolder "$work/paid-offline-bank-documents" -frames 6000 \
  -tap FactionSelectionUIState:667,151@30 \
  $(after_level_up NavigateToShopBank=None NavigateToShopBank=None) \
  -tap "BankUIState:$first_buy_button@60" \
  -await "$work/paid-offline-bank-stderr.txt=no sound effect \"IAPPurchase\"@30" \
  -command StoreUIState:NavigateToShopBank=None@30 -until BankUIState@30 \
  -screenshot paid-offline-bank.png >"$work/paid-offline-bank-stdout.txt" \
  2>"$work/paid-offline-bank-stderr.txt") || paid_status=$?
cp "$work/paid-offline-bank-stderr.txt" "$work/stderr.txt"
[ "$paid_status" -eq 0 ] || fail "paid-offline-bank: the bank did not show again: exit $paid_status"
# (Its picture, needed for the run's name in the record, is the paid run's again: not kept.)
rm -f "$work/paid-offline-bank.png"
last_gold() { # run name
  cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' -v run="$1" '
    $1 == "state" { inside = ($2 == run); next }
    inside && $4 ~ /BankView\(Clone\)\/GoldAmount$/ { gold = $NF }
    END { print gold }'
}
paid_gold=$(last_gold paid-offline-bank) cancelled_gold=$(last_gold cancelled-offline)
if [ -z "$paid_gold" ] || [ -z "$cancelled_gold" ] ||
   [ "${paid_gold//,/}" -ne $(( ${cancelled_gold//,/} + 100 )) ]; then
  fail "paid-offline: the gold shows ${paid_gold:-nothing}, the cancelled run's ${cancelled_gold:-nothing}"
fi

# A products file the store cannot read is named with its line; the player runs on without a
# store: the bank's packs stay unvalidated and the store's products request fails, said so.
# Home is pictured once the top bar's money and gold have rolled up to their values (1.5 s).
mkdir -p "$work/bad-products-documents/Store"
printf 'com.tarnwick.sample.gold100\t0.99\ten_US\tpurchased\n' \
  >"$work/bad-products-documents/Store/products.txt"
bad_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/bad-products-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 -until HomeUIState@120 \
  -screenshot bad-products.png >"$work/bad-products-stdout.txt" 2>"$work/stderr.txt") ||
  bad_status=$?
[ "$bad_status" -eq 0 ] || fail "bad-products: home did not show: exit $bad_status"
grep -qF "The store is not available: $work/bad-products-documents/Store/products.txt: line 1: a product needs 6 tab-separated fields, found 4" \
  "$work/stderr.txt" || fail "bad-products: the bad line was not named"
grep -qF 'IAP: products validation failed with error: No store is available' "$work/stderr.txt" ||
  fail "bad-products: the products request did not fail"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception' ||
  fail "bad-products: the run raised"
echo "headless run (store): ok"
