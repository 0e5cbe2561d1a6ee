#!/usr/bin/env bash
# The player's headless runs against a loopback backend driven as a finger drives the game (see
# taps.sh), a settled player (-settled): a chat message typed into the chat's input line after a
# tap on it is sent through the backend's room and shown back in the chat's list.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"
layouts=${TARNWICK_LAYOUT_DIR:-$work/layouts}
export TARNWICK_LAYOUT_DIR=$layouts

# The main bar's chat button opens the chat; a tap on the input line gives it the focus, the text
# typed there goes with the return key; the chat closed (its close button) and opened again draws
# its list, the message's row in it.
message="Meet me at the harbour"
chat='ChatDialog(Clone)'
online_run chat-sent ChatUIState@60 -tap "HomeUIState:#MainBar(Clone)/ChatButton@60" \
  -tap "ChatUIState:#$chat/MessageInput/Box@60" -type "ChatUIState:$message@20" \
  -await "$work/chat-sent-stdout.txt=typed: $message@120" \
  -tap "ChatUIState:#$chat/CloseButton@10" -tap "ChatUIState:#MainBar(Clone)/ChatButton@40"
grep -q "^typed: $message\$" "$work/chat-sent-stdout.txt" || backend_failed "chat-sent: nothing typed"
shown=$(cat "$layouts/$(basename "$work")".*.layout | awk -F'\t' '
  $1 == "state" { if ($2 == "chat-sent" && $3 == "ChatUIState") { n++; rows = "" }; next }
  $1 == "widget" && $4 ~ /\/ChatDialog\(Clone\)\/MessagesArea\// && $3 == "UILabel" {
    rows = rows $NF "\n" }
  END { printf "%s", rows }')
grep -qF "$message" <<<"$shown" ||
  backend_failed "chat-sent: the message's row was not drawn; the list showed: $shown"
echo "headless run (taps-online): ok"
