#!/usr/bin/env bash
# The player's headless runs over the sample content: the mailbox, the chat, the alliance
# landing page with its search, and home with the main bar's mini-chat strip.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The mailbox (offline it holds no mail: mail comes only from the backend), then the chat by the
# main bar's chat command over it, once the level-up dialog over the mailbox is closed.
# shellcheck disable=SC2046
open_screen chat ChatUIState $(after_level_up ShowMailbox ShowChat)
for state in MailboxUIState ChatUIState; do
  grep -q "^screen: $state\$" "$work/chat-stdout.txt" || fail "no screen: $state"
done
grep -q '^command: ShowChat$' "$work/chat-stdout.txt" || fail "not run: ShowChat"
# A player without an alliance: the landing page (offline nothing is suggested), then from it
# the alliance search.
# The level-up dialog the rules queue for the new player's agent opens over the landing page (the
# first screen after home): its button closes it before the search opens.
# shellcheck disable=SC2046
open_screen alliance-search SearchAllianceUIState@30 \
  $(after_level_up NavigateToAllianceLandingPage NavigateToSearchAlliance)
grep -q '^screen: AllianceNonMemberUIState$' "$work/alliance-search-stdout.txt" ||
  fail "no screen: AllianceNonMemberUIState"
# Home with the main bar's mini-chat strip: the strip starts hidden, slid left until its hide
# button and unread badge show at the bar's left edge; that button slides it in (a new player's
# tutorial refuses the tap: the run starts settled), pictured once its slide has ended. Offline
# the chat holds no message: the strip is empty (community-online.sh pictures it with a line).
mkdir -p "$work/mini-chat-empty-documents"
mini_status=0
# shellcheck disable=SC2046 # the words of settle_on are the options
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/mini-chat-empty-documents" \
  -frames 3000 -settled -tap HomeUIState:33,530@30 $(settle_on mini-chat-empty HomeUIState 60) \
  -until HomeUIState -screenshot mini-chat-empty.png >"$work/mini-chat-empty-stdout.txt" \
  2>"$work/stderr.txt") || mini_status=$?
[ "$mini_status" -eq 0 ] || fail "mini-chat-empty: home did not show: exit $mini_status"
grep -q '^awaited: HomeUIState$' "$work/mini-chat-empty-stdout.txt" ||
  fail "mini-chat-empty: the tap did not run"
echo "headless run (social): ok"
