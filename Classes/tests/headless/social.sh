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
open_screen alliance-search SearchAllianceUIState \
  -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -command AllianceNonMemberUIState:NavigateToSearchAlliance@10
grep -q '^screen: AllianceNonMemberUIState$' "$work/alliance-search-stdout.txt" ||
  fail "no screen: AllianceNonMemberUIState"
# Home with the main bar's mini-chat strip: a new player's strip starts hidden, slid left until
# its hide button and unread badge show at the bar's left edge (the picture).
open_screen mini-chat HomeUIState@10
echo "headless run (social): ok"
