#!/usr/bin/env bash
# The player's headless runs over the sample content: actions a settled player takes by taps
# alone, each either doing what it says or saying why not. Every tap lands where a run before it
# recorded the widget (its layout record, -layoutcheck), never on typed coordinates.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"
export TARNWICK_LAYOUT_DIR=${TARNWICK_LAYOUT_DIR:-$work/layouts}
group=$(basename "$work")
# A settled run, named by its picture: the player's options.
run() { # name, the player's options
  local name=$1 status=0
  shift
  mkdir -p "$work/$name-documents"
  (cd "$work" && "$player" -settled -datafolder sample -documentsfolder "$work/$name-documents" \
    -frames 4000 "$@" -screenshot "$name.png" >"$work/$name-stdout.txt" 2>"$work/stderr.txt") ||
    status=$?
  [ "$status" -eq 0 ] || fail "$name: exit $status"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    fail "$name: the run raised"
}
# The middle of a widget (by the end of its path) in a run's record of a state: where to tap.
at() { # run, state, path end
  python3 "$here/layout_at.py" "$TARNWICK_LAYOUT_DIR" "$group" "$@" || fail "no place to tap: $*"
}
rect() { # run, state, path end
  python3 "$here/layout_at.py" --rect "$TARNWICK_LAYOUT_DIR" "$group" "$@" ||
    fail "no place of: $*"
}
# The text a label shows in a run's record of a state.
label_text() { # run, state, path end
  cat "$TARNWICK_LAYOUT_DIR/$group".*.layout | awk -F'\t' -v run="$1" -v state="$2" -v end="$3" '
    $1 == "state" { inside = ($2 == run && $3 == state); next }
    inside && $1 == "widget" && $3 == "UILabel" && substr($4, length($4) - length(end) + 1) == end {
      text = $9 }
    END { print text }'
}
# How much two pictures differ inside a rectangle: the count of pixels not alike.
differing() { # picture, picture, "x0 y0 x1 y1"
  PYTHONPATH="$here" python3 - "$@" <<'PY'
import sys

from png_rows import rows

one, two = rows(sys.argv[1]), rows(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3].split())
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if sum(abs(a - b) for a, b in zip(one[y][3 * x:3 * x + 3], two[y][3 * x:3 * x + 3])) > 30))
PY
}

# Home as a settled player finds it: the record the first taps are read from, pictured once the
# top bar's money and gold have rolled up to their values (1.5 s).
run home -until HomeUIState@120

# A widget a run's record of a state holds, drawn (by the end of its path): 0 when it is there.
drawn() { # run, state, path end
  python3 "$here/layout_at.py" "$TARNWICK_LAYOUT_DIR" "$group" "$@" >/dev/null 2>&1
}

# ---- Back goes somewhere or is not shown: home as the game starts on it has nothing behind it
# (no Back); the facilities tile leads on, where Back shows and leads home again, without Back.
! drawn home HomeUIState MainBar\(Clone\)/BackButton || fail "home: a Back that goes nowhere"
facilities=$(at home HomeUIState HomeView\(Clone\)/ItemsGrid/02/Button)
run facilities -tap "HomeUIState:$facilities@40" -until FacilitiesUIState@40
back=$(at facilities FacilitiesUIState MainBar\(Clone\)/BackButton)
run back-home -tap "HomeUIState:$facilities@40" -tap "FacilitiesUIState:$back@40" \
  -until HomeUIState@40
[ "$(grep -c '^screen: HomeUIState$' "$work/back-home-stdout.txt")" -eq 2 ] ||
  fail "back-home: Back on the facilities did not lead home"
! drawn back-home HomeUIState MainBar\(Clone\)/BackButton ||
  fail "back-home: home shows a Back with nothing behind it"

# ---- The nickname: the main bar's Rename opens the dialog; a name the rules refuse says why
# under the input (and nothing closes); an allowed one, submitted, closes the dialog (offline the
# emulated answer accepts it) and the dialog opened again shows it.
rename=$(at home HomeUIState MainBar\(Clone\)/ChangeNicknameButton)
run nickname-open -tap "HomeUIState:$rename@40" -until NicknameUIState@40
field=$(at nickname-open NicknameUIState NicknameInput/Box)
submit=$(at nickname-open NicknameUIState NicknameDialog\(Clone\)/SubmitButton)
hint=$(rect nickname-open NicknameUIState NicknameDialog\(Clone\)/NicknameInput/Box)
read -r x0 _ x1 y1 <<<"$hint"
hint_line="$x0 $y1 $x1 $((y1 + 70))"
# shellcheck disable=SC2046
run nickname-refused -tap "HomeUIState:$rename@40" -tap "NicknameUIState:$field@40" \
  -type "NicknameUIState:7x@10" -tap "NicknameUIState:$submit@10" \
  $(settle_on nickname-refused NicknameUIState 60) -until NicknameUIState
[ "$(differing "$work/nickname-open.png" "$work/nickname-refused.png" "$hint_line")" -gt 100 ] ||
  fail "nickname-refused: no word under the input why \"7x\" is refused"
run nickname -tap "HomeUIState:$rename@40" -tap "NicknameUIState:$field@40" \
  -type "NicknameUIState:Rook_7@10" -tap "NicknameUIState:$submit@10" \
  -tap "NicknameUIState:$rename@200" -until NicknameUIState@40
[ "$(grep -c '^screen: NicknameUIState$' "$work/nickname-stdout.txt")" -eq 2 ] ||
  fail "nickname: the dialog did not close on Submit and open again"
[ "$(label_text nickname NicknameUIState NicknameDialog\(Clone\)/NicknameInput)" = Rook_7 ] ||
  fail "nickname: the dialog opened again reads \"$(label_text nickname NicknameUIState NicknameDialog\(Clone\)/NicknameInput)\", not Rook_7"

# ---- Founding an alliance offline: the main bar's Alliance button leads to the landing page,
# whose create button opens the founding screen; its banner arrows page through the banners (the
# picture changes), and Create with a typed name says that founding needs the network (a
# message over the screen) instead of nothing.
alliance=$(at home HomeUIState MainBar\(Clone\)/AllianceButton/Button)
run landing -tap "HomeUIState:$alliance@40" -until AllianceNonMemberUIState@40
create=$(at landing AllianceNonMemberUIState AllianceNonMemberView\(Clone\)/CreateButton)
run founding -tap "HomeUIState:$alliance@40" -tap "AllianceNonMemberUIState:$create@40" \
  -until CreateAllianceUIState@60
next=$(at founding CreateAllianceUIState CreateAllianceScreen\(Clone\)/nextBannerButton)
name=$(at founding CreateAllianceUIState CreateAllianceScreen\(Clone\)/allianceNameInput/Box)
found=$(at founding CreateAllianceUIState CreateAllianceScreen\(Clone\)/createAllianceButton)
banner=$(rect founding CreateAllianceUIState CreateAllianceScreen\(Clone\)/bannerTexture)
# shellcheck disable=SC2046
run banner -tap "HomeUIState:$alliance@40" -tap "AllianceNonMemberUIState:$create@40" \
  -tap "CreateAllianceUIState:$next@60" $(settle_on banner CreateAllianceUIState 60) \
  -until CreateAllianceUIState
[ "$(differing "$work/founding.png" "$work/banner.png" "$banner")" -gt 200 ] ||
  fail "banner: the next banner's arrow left the banner as it was"
frame=$(rect founding CreateAllianceUIState CreateAllianceScreen\(Clone\)/allianceDescriptionInput/Box)
# shellcheck disable=SC2046
run found-offline -tap "HomeUIState:$alliance@40" -tap "AllianceNonMemberUIState:$create@40" \
  -tap "CreateAllianceUIState:$name@60" -type "CreateAllianceUIState:Owl_Watch@10" \
  -tap "CreateAllianceUIState:$found@10" $(settle_on found-offline CreateAllianceUIState 90) \
  -until CreateAllianceUIState
grep -q 'You should not execute Alliance orders in offline simulation mode' "$work/stderr.txt" ||
  fail "found-offline: the founding order was not refused as offline"
[ "$(differing "$work/founding.png" "$work/found-offline.png" "$frame")" -gt 1000 ] ||
  fail "found-offline: Create said nothing over the founding screen"
# Return in the name field (the end of the typing) moves the focus on to the summary, as the
# keyboard's return key does: the next typing finds a focused input (else the run fails) and its
# text shows in the summary's box.
# shellcheck disable=SC2046
run found-return -tap "HomeUIState:$alliance@40" -tap "AllianceNonMemberUIState:$create@40" \
  -tap "CreateAllianceUIState:$name@60" -type "CreateAllianceUIState:Owl_Watch@10" \
  -type "CreateAllianceUIState:We watch@10" $(settle_on found-return CreateAllianceUIState 30) \
  -until CreateAllianceUIState
[ "$(grep -c '^typed: ' "$work/found-return-stdout.txt")" -eq 2 ] ||
  fail "found-return: the typing after the name found no focused input"
[ "$(differing "$work/founding.png" "$work/found-return.png" "$frame")" -gt 200 ] ||
  fail "found-return: the text typed after the name does not show in the summary"

# ---- Chat offline: the main bar's Chat button opens the chat, whose input takes a tap and a
# typed message; Submit says that chat needs the network (a message dialog, whose close button
# then closes it) instead of nothing, and with it closed the chat's own Close leaves home to
# the finger again (its globe tile opens the globe).
chat=$(at home HomeUIState MainBar\(Clone\)/ChatButton)
run chat-open -tap "HomeUIState:$chat@40" -until ChatUIState@60
input=$(at chat-open ChatUIState ChatDialog\(Clone\)/MessageInput/Box)
send=$(at chat-open ChatUIState ChatDialog\(Clone\)/SubmitButton)
run chat-offline -tap "HomeUIState:$chat@40" -tap "ChatUIState:$input@60" \
  -type "ChatUIState:hello agents@10" -tap "ChatUIState:$send@10" \
  -tap 'ChatUIState:#MessageDialog(Clone)/closeButton@60' \
  -tap 'ChatUIState:#ChatDialog(Clone)/CloseButton@40' \
  -tap 'ChatUIState:#HomeView(Clone)/ItemsGrid/00/Button@40' -until GlobeUIState@120
grep -q '^touch: MessageDialog(Clone)/closeButton at ' "$work/chat-offline-stdout.txt" ||
  fail "chat-offline: Submit said nothing"
[ "$(sed -n '/^screen: ChatUIState$/,$s/^screen: //p' "$work/chat-offline-stdout.txt" |
  tr '\n' ' ')" = "ChatUIState GlobeUIState " ] || fail "chat-offline: the chat did not close"

echo "headless run (actions): ok"
