#!/usr/bin/env bash
# The mailbox online against the loopback backend: a new player's first start makes the
# backend's game server write the mail waiting for it (one of each kind the mailbox shows), the
# mailbox then asks the backend's mail store for its inbox status and its pages, each notice's
# mail opens in its view from its entry (the backend sees it read or deleted), a later start
# opens the defence reports and the boss help from theirs, a third switches the mailbox's tab, and
# nothing raises.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=backend.sh
source "$(dirname "${BASH_SOURCE[0]}")/backend.sh"

mkdir -p "$work/documents"
online_run() { # name, the player's options
  local name=$1 status=0
  shift
  (cd "$work" && "$player" -datafolder online -documentsfolder "$work/documents" -online "$@" \
    >"$work/$name-stdout.txt" 2>>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || backend_failed "$name: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    backend_failed "$name raised"
}

# A new device starts online to home: the game server meets the player on its state request and
# writes its waiting mail. The run ends once the backend has passed the faction's order (the next
# start must find it passed).
online_run home -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -await "$work/backend-stdout.txt=SetFactionOrder passed"
player_id=$(sed -n 's/^login //p' "$work/backend-stdout.txt" | tail -1)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
grep -q "^request $player_id LoadStateOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend answered no player state request"
! grep -q '(no waiting mail' "$work/backend-stdout.txt" ||
  backend_failed "the game server wrote no waiting mail"
# The game server names the general chat room the client asks for, and the client joins it.
grep -q "^request $player_id GetGeneralChatRoomNameOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend named no general chat room"
grep -q '^message jrm$' "$work/backend-stdout.txt" || backend_failed "the client joined no room"

# The mailbox by its command: it asks the mail store for the inbox status and the first page of
# each category. The level-up dialog the rules queue for the new player's agent opens over it and
# is closed with its button; then the notices, newest first (the list shows its top entry): each
# opened by its entry's open button (the mail view over the mailbox), the finished leaderboard,
# the notification and the application's answer deleted from their views (the next comes to the
# top), the invitation opened last; the mailbox's command again ends the run on it (the picture).
# The backend logs which mail was read or deleted.
# The level-up dialog's OK button where its whole frame puts it (below the portrait); the
# alliance mail's delete button at the right end of its row of buttons along its frame's bottom.
lvl=AgentLvlUpNotificationUIState ok=667,567 open=927,339 delete=897,154 alliance_delete=896,514
online_run mailbox -frames 6000 -command HomeUIState:ShowMailbox@10 -tap "$lvl:$ok@30" \
  -tap "$lvl:$open@60" -tap "$lvl:$delete@40" -tap "$lvl:$open@80" -tap "$lvl:$delete@40" \
  -tap "$lvl:$open@80" -tap "$lvl:$alliance_delete@40" -tap "$lvl:$open@80" \
  -command "$lvl:ShowMailbox@60" -until MailboxUIState@30 -screenshot mailbox.png
grep -q '^screen: MailboxUIState$' "$work/mailbox-stdout.txt" || backend_failed "no MailboxUIState"
for code in gisq gmmg mmmr dmmg; do
  grep -q "^message $code\$" "$work/backend-stdout.txt" || backend_failed "no mail request: $code"
done
# The leaderboard mail carries its reward: it is never marked read by hand.
for change in "deleted $player_id leaderboard-1" "read $player_id notification-1" \
  "deleted $player_id notification-1" "read $player_id application-1" \
  "deleted $player_id application-1" "read $player_id invite-1"; do
  grep -q "^mail $change\$" "$work/backend-stdout.txt" || backend_failed "no mail change: $change"
done

# A later start of the same device: no level-up dialog opens over the mailbox, and its entries
# take taps all the same. The list now holds the invitation, the two defence reports grouped into
# one entry, and the boss help, a row each. The reports' entry opens the defence report's view
# (both reports marked read), its exit button goes back to the mailbox, and the boss help's
# entry opens its view (marked read).
mb=MailboxUIState exit=730,155
online_run later -frames 6000 -command HomeUIState:ShowMailbox@10 -tap "$mb:927,464@60" \
  -tap "$mb:$exit@60" -tap "$mb:927,589@80" -command "$mb:ShowMailbox@60" -until "$mb@30" \
  -screenshot later.png
! grep -q '^screen: AgentLvlUpNotificationUIState$' "$work/later-stdout.txt" ||
  backend_failed "the level-up dialog showed again"
for change in "read $player_id report-lost-1" "read $player_id report-won-1" \
  "read $player_id boss-help-1"; do
  grep -q "^mail $change\$" "$work/backend-stdout.txt" || backend_failed "no mail change: $change"
done

# The notifications' tab, over the list's left end below the main bar's strip, switched by a tap
# (the tab chooses the category of the next page; the list shows every fetched mail either way).
# shellcheck disable=SC2046 # the words of settle_on are the options
online_run tabs -frames 3000 -command HomeUIState:ShowMailbox@10 -tap "$mb:740,210@80" \
  $(settle_on tabs "$mb" 60) -until "$mb" -screenshot tabs.png
grep -q '^screen: MailboxUIState$' "$work/tabs-stdout.txt" || backend_failed "tabs: no MailboxUIState"

# SIGTERM stops it cleanly.
kill -TERM "$backend_pid"
backend_status=0
wait "$backend_pid" || backend_status=$?
backend_pid=
[ "$backend_status" -eq 0 ] || backend_failed "the backend stopped with $backend_status"
grep -q '^stopped$' "$work/backend-stdout.txt" || backend_failed "the backend did not stop cleanly"
echo "headless run (mail): ok"
