#!/usr/bin/env bash
# The online start as the desktop's scripts/play --online runs it, headless: against the loopback
# backend a new device reaches home; a served configuration it cannot read stops its start at the
# network-error dialog, whose Retry fetches the document again; with the backend stopped (its
# port left with nothing listening), the same device's start shows the network-error dialog
# instead, says why on standard error and the run exits 5 (the start-up stopped), not 0.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Home is pictured once the top bar's money has rolled up to its value (1.5 s).
online_run home HomeUIState@120 -tap FactionSelectionUIState:667,151@30
grep -q '^startup: started$' "$work/home-stdout.txt" || backend_failed "no online step: started"

# A served configuration the player cannot read stops the start at a dialog whose Retry fetches it
# again: with the sound document back in place, the same tap carries the start on to home.
conf="$work/online/served/client.conf"
cp "$conf" "$work/client.conf.sound"
printf '{"Status": {"Maintenance": ' >"$conf"
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
  -frames 900 >"$work/refused-stdout.txt" 2>"$work/refused-stderr.txt") || status=$?
cat "$work/refused-stderr.txt" >>"$work/stderr.txt"
[ "$status" -eq 5 ] || fail "refused configuration: the start exited $status, not 5"
grep -q '^startup: client configuration refused$' "$work/refused-stdout.txt" ||
  fail "refused configuration: the start-up did not refuse it"
grep -q '^screen: NetworkErrorDialog$' "$work/refused-stdout.txt" ||
  fail "refused configuration: no dialog"
! grep -q '^screen: HomeUIState$' "$work/refused-stdout.txt" ||
  fail "refused configuration: home showed"
# The sound document goes back once the dialog shows (the player's -await on that step waits for
# it), before Retry is tapped.
(for _ in $(seq 1 6000); do
  if grep -q '^screen: NetworkErrorDialog$' "$work/retry-stdout.txt" 2>/dev/null; then
    cp "$work/client.conf.sound" "$conf" && echo restored >"$work/restored.txt"
    break
  fi
  sleep 0.1
done) &
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
  -frames 20000 -await "$work/retry-stdout.txt=screen: NetworkErrorDialog@30" \
  -await "$work/restored.txt=restored@1" -tap 'StartupUIState:#RetryButton@1' \
  -until HomeUIState@30 >"$work/retry-stdout.txt" 2>>"$work/stderr.txt") ||
  backend_failed "refused configuration: the retry did not reach home"
grep -q '^touch: RetryButton at ' "$work/retry-stdout.txt" || fail "refused configuration: Retry not tapped"

stop_backend_cleanly
edge=$(sed -n 's/^edge //p' "$work/ports.txt")
# Nothing listens on the edge's port any more (bash's /dev/tcp: a refused connection fails).
! (exec 3<>"/dev/tcp/127.0.0.1/$edge") 2>/dev/null || fail "port $edge still takes connections"

# The frames end the run: the start-up waits on the dialog (Retry, Restart, Support) for the player,
# as the run's last picture shows it.
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
  -frames 900 -screenshot unreachable.png >"$work/unreachable-stdout.txt" \
  2>"$work/unreachable-stderr.txt") || status=$?
cat "$work/unreachable-stderr.txt" >>"$work/stderr.txt"
[ "$status" -eq 5 ] || fail "the start without a backend exited $status, not 5"
grep -q '^screen: NetworkErrorDialog$' "$work/unreachable-stdout.txt" ||
  fail "no network-error dialog"
! grep -q '^screen: HomeUIState$' "$work/unreachable-stdout.txt" ||
  fail "home showed without a backend"
grep -q '^startup: issue ' "$work/unreachable-stdout.txt" || fail "no start-up issue reported"
grep -q '^tarnwick: the start-up stopped at "[^"]*" after 900 frames: ' \
  "$work/unreachable-stderr.txt" || fail "the run did not say where its start-up stopped"
# Restart, tapped on the dialog (its place read from the layout record), restarts the client:
# the start-up screen shows again with its short logo sequence and the start-up runs from its
# first step; without a backend it stops at the same dialog again.
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
  -frames 2400 -await "$work/restart-stdout.txt=screen: NetworkErrorDialog@30" \
  -tap 'StartupUIState:#RestartButton@1' >"$work/restart-stdout.txt" \
  2>"$work/restart-stderr.txt") || status=$?
cat "$work/restart-stderr.txt" >>"$work/stderr.txt"
[ "$status" -eq 5 ] || fail "restart: the start without a backend exited $status, not 5"
grep -q '^touch: RestartButton at ' "$work/restart-stdout.txt" || fail "restart: Restart not tapped"
after=$(sed -n '/^touch: RestartButton at /,$p' "$work/restart-stdout.txt")
grep -q '^screen: StartupUIState$' <<<"$after" || fail "restart: no start-up screen after Restart"
grep -q '^startup: intro shown$' <<<"$after" || fail "restart: the start-up did not run again"
grep -q '^screen: NetworkErrorDialog$' <<<"$after" ||
  fail "restart: the start-up without a backend did not stop at the dialog again"
echo "headless run (backend unreachable): ok"
