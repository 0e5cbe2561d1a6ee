#!/usr/bin/env bash
# The player's online start against the loopback backend (the edge peer with the order host as
# its game server, nginx over the served files, on 127.0.0.1): the backend writes the data
# folder copy the player runs on, the player starts online to home, the backend has seen the
# login and the player state's request, the alliance landing page asks the backend's group
# store for suggestions, and the backend stops on SIGTERM.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=backend.sh
source "$(dirname "${BASH_SOURCE[0]}")/backend.sh"

# A new device starts online to home (the faction chosen on the server). Each run waits for the
# backend to log the queries it checks (-await, common.sh), its picture taken once the screen has
# stood a while after the last of them; the frames are only a bound.
log=$work/backend-stdout.txt
mkdir -p "$work/home-documents"
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/home-documents" -online \
  -frames 20000 -tap FactionSelectionUIState:667,151@30 -await "$log=message griq" \
  -await "$log=message gmgq" -until HomeUIState@300 -screenshot online-home.png \
  >"$work/home-stdout.txt" 2>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] || backend_failed "home did not show online: exit $status"
for step in authentication "ab tests" "player state loaded" started; do
  grep -q "^startup: $step\$" "$work/home-stdout.txt" || backend_failed "no online step: $step"
done
grep -q '^screen: HomeUIState$' "$work/home-stdout.txt" || backend_failed "no screen: HomeUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  backend_failed "the online start raised"
player_id=$(sed -n 's/^login //p' "$work/backend-stdout.txt" | tail -1)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
grep -q "^request $player_id LoadStateOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend answered no player state request"
# After the state, the post start-up chain asks the backend for the player's invitations and
# alliance (in that order, which the run's waits follow) (the group store answers both with empty lists: a new player has none).
for code in gmgq griq; do
  grep -q "^message $code\$" "$work/backend-stdout.txt" || backend_failed "no query: $code"
done

# The alliance landing page online (the same device again, to home at once: its faction was
# chosen on the server): the page asks the backend's group store for its suggestions as it
# opens, and shows the alliance the backend's world starts with (the picture, once the level-up
# dialog the rules queue over the first screen after home is closed and the page is opened again).
level_up_ok=AgentLvlUpNotificationUIState:667,567@30
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/home-documents" -online \
  -frames 20000 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -command AgentLvlUpNotificationUIState:NavigateToAllianceLandingPage@60 \
  -await "$log=message grgq" -await "$log=message ggxq" -await "$log=message gmdq" \
  -until AllianceNonMemberUIState@200 \
  -screenshot online-landing.png >"$work/landing-stdout.txt" 2>>"$work/stderr.txt") ||
  status=$?
[ "$status" -eq 0 ] || backend_failed "the alliance landing page did not show online: exit $status"
grep -q '^screen: AllianceNonMemberUIState$' "$work/landing-stdout.txt" ||
  backend_failed "no screen: AllianceNonMemberUIState"
# The suggestion it got (the backend's alliance) asks for its summary: attributes, metadata.
for code in grgq ggxq gmdq; do
  grep -q "^message $code\$" "$work/backend-stdout.txt" || backend_failed "no query: $code"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  backend_failed "the landing page raised online"

# Joining the backend's alliance from the landing page (no level-up dialog over it: the landing
# run closed it): the suggested row's open button (under the main bar in the sample layout, but
# it takes the tap) opens the visitor's alliance page, whose action row joins; the order passes
# on the order host and the page comes again, the member's.
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/home-documents" -online \
  -frames 20000 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap AllianceNonMemberUIState:1245,254@100 \
  -tap AllianceScreenUIState:495,197@60 -until AllianceScreenUIState@100 \
  -screenshot online-joined.png >"$work/join-stdout.txt" 2>>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] || backend_failed "the join run failed online: exit $status"
grep -q '^screen: AllianceScreenUIState$' "$work/join-stdout.txt" ||
  backend_failed "no screen: AllianceScreenUIState (the visitor's page)"
grep -q "^request $player_id AllianceJoinOrder passed\$" "$work/backend-stdout.txt" ||
  backend_failed "the backend passed no join"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  backend_failed "the join raised online"

# A member's start: the landing command opens the member's alliance page, which asks for the
# alliance's members from the group store.
status=0
(cd "$work" && "$player" -datafolder online -documentsfolder "$work/home-documents" -online \
  -frames 20000 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -await "$log=message gmmg" -until AllianceScreenUIState@100 \
  -screenshot online-member.png >"$work/member-stdout.txt" 2>>"$work/stderr.txt") || status=$?
[ "$status" -eq 0 ] || backend_failed "the member's alliance page did not show online: exit $status"
grep -q '^screen: AllianceScreenUIState$' "$work/member-stdout.txt" ||
  backend_failed "no screen: AllianceScreenUIState (the member's page)"
! grep -q '^screen: AllianceNonMemberUIState$' "$work/member-stdout.txt" ||
  backend_failed "the member start showed the landing page of a player without an alliance"
grep -q '^message gmmg$' "$work/backend-stdout.txt" || backend_failed "no query: gmmg"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  backend_failed "the member's page raised online"

# SIGTERM stops it cleanly.
kill -TERM "$backend_pid"
backend_status=0
wait "$backend_pid" || backend_status=$?
backend_pid=
[ "$backend_status" -eq 0 ] || backend_failed "the backend stopped with $backend_status"
grep -q '^stopped$' "$work/backend-stdout.txt" || backend_failed "the backend did not stop cleanly"
echo "headless run (online): ok"
