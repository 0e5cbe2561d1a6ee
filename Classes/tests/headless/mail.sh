#!/usr/bin/env bash
# The mailbox online against the loopback backend: a new player's first start makes the
# backend's game server write the mail waiting for it (one of each kind the mailbox shows), the
# mailbox then asks the backend's mail store for its inbox status and its pages and shows the
# newest mail (the picture), and nothing raises.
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
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
    backend_failed "$name raised"
}

# A new device starts online to home: the game server meets the player on its state request and
# writes its waiting mail.
online_run home -frames 3000 -tap FactionSelectionUIState:667,151@30
player_id=$(sed -n 's/^login //p' "$work/backend-stdout.txt" | tail -1)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
grep -q "^request $player_id LoadStateOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend answered no player state request"
! grep -q '(no waiting mail' "$work/backend-stdout.txt" ||
  backend_failed "the game server wrote no waiting mail"

# The mailbox by its command: it asks the mail store for the inbox status and the first page of each
# category, and shows the newest notice, the finished leaderboard (the picture).
online_run mailbox -frames 3000 -command HomeUIState:ShowMailbox@10 -until MailboxUIState@300 \
  -screenshot mailbox.png
grep -q '^screen: MailboxUIState$' "$work/mailbox-stdout.txt" || backend_failed "no MailboxUIState"
for code in gisq gmmg; do
  grep -q "^message $code\$" "$work/backend-stdout.txt" || backend_failed "no mail query: $code"
done

# SIGTERM stops it cleanly.
kill -TERM "$backend_pid"
backend_status=0
wait "$backend_pid" || backend_status=$?
backend_pid=
[ "$backend_status" -eq 0 ] || backend_failed "the backend stopped with $backend_status"
grep -q '^stopped$' "$work/backend-stdout.txt" || backend_failed "the backend did not stop cleanly"
echo "headless run (mail): ok"
