#!/usr/bin/env bash
# The alliance screens in the player. Offline, a new player without an alliance: the landing page's
# buttons open the founding screen and the search. Online against the loopback backend: a new
# device joins the backend's alliance from the landing page; as a member, the alliance page's rows
# open the member list, whose row of the founder opens the ally's dialog, and the donation,
# which a touch on its slider sets and the backend passes. A second backend seats the joining
# player as the alliance's leader, whose page opens the summary editor, edits the description
# and the policy and applies them once confirmed (the summary and terms orders passed by the
# backend), and renames the alliance (a typed name), the order passed by the backend; on a third backend a new settled player, in no
# alliance, founds one under a typed name.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=common.sh
source "$here/common.sh"

# Taps in the 1334 x 750 picture. The landing page's buttons down its left side:
create_button=166,219
search_button=166,313
# The alliance page's action rows, one a line from just under the title, their buttons on the
# left: a member's rows are the members, the donation, the class shop, the leaderboards, the base
# and leaving.
row_button() { # the row's index from 0
  echo "495,$((197 + 48 * $1))"
}
# The member list's first row (the leader's group first, expanded): the button that opens the
# ally's dialog at the row's bottom right.
founder_row=990,487
# The donation's slider track (400 units wide, centred 10 units below the middle): a quarter of
# the way along it; the donate button under it.
donation_slider=563,385
donate_button=667,490
# The summary editor's description, its policy button and Apply; the confirmation's yes: the
# shell's small dialog comes to rest with its middle on the middle between the main bar's strips
# (opened by its command as through its factory), its buttons 100 units below it.
summary_description=729,281
summary_policy=854,401
summary_apply=625,510
confirm_yes=563,484
# The name editor's field and its apply button; the founding screen's create button.
rename_input=667,281
rename_apply=563,437
found_button=771,479
# The level-up dialog the rules queue for a new player's agent opens over the first screen after
# home; its button closes it, and the next step on the same state follows it.
level_up_ok=AgentLvlUpNotificationUIState:667,567@30

# ---- Offline: founding and the search from the landing page.
landing="-command HomeUIState:NavigateToAllianceLandingPage@10 -tap $level_up_ok"
# shellcheck disable=SC2086
open_screen founding CreateAllianceUIState@30 $landing \
  -tap "AgentLvlUpNotificationUIState:$create_button@60"
grep -q '^screen: AllianceNonMemberUIState$' "$work/founding-stdout.txt" ||
  fail "founding: no landing page before it"
# shellcheck disable=SC2086
open_screen search SearchAllianceUIState@30 $landing \
  -tap "AgentLvlUpNotificationUIState:$search_button@60"

# ---- Online.
# shellcheck source=loopback.sh
source "$here/loopback.sh"
# A new device starts online to home (the faction chosen on the server), and joins the backend's
# alliance: the landing page's suggested row opens the visitor's page, whose first row joins.
# Home is pictured once the top bar's money has rolled up to its value (1.5 s).
online_run home HomeUIState@120 -tap FactionSelectionUIState:667,151@30 \
  -await "$work/backend-stdout.txt=SetFactionOrder passed"
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
online_run join AllianceScreenUIState@100 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -tap AgentLvlUpNotificationUIState:1245,254@100 \
  -tap "AllianceScreenUIState:$(row_button 0)@60"
order_passed "$player_id" AllianceJoinOrder

# A member's start: the alliance page (its summary and rows once the group store has answered)
# has the member list first, which asks the store for the members; the founder's row (the
# leader's group first) opens the ally's dialog.
online_run members AllyActionsUIState@30 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 0)@60" -tap "AllianceMemberListUIState:$founder_row@60"
grep -q '^screen: AllianceMemberListUIState$' "$work/members-stdout.txt" ||
  backend_failed "members: no member list before the dialog"
# The group store answered the page's summary and the list's member pages.
for code in ggxq pgmq; do
  grep -q "^message $code\$" "$work/backend-stdout.txt" || backend_failed "no query: $code"
done

# The donation: the page's second row opens it. Its amount starts at 0; a touch on the slider's
# track a quarter of the way along sets a quarter of what may be given (the money held within the
# day's limit), which turns the donate button on; the backend checks the order (money, the day's
# limit) and passes it; the screen reports it in a dialog, and back on the alliance page the run
# ends (its picture: the page with the donation's dialog over it).
online_run donate AllianceScreenUIState@30 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 1)@60" -tap "DonateScreenUIState:$donation_slider@60" \
  -tap "DonateScreenUIState:$donate_button@10" -command DonateScreenUIState:NavigateBack@200
grep -q '^screen: DonateScreenUIState$' "$work/donate-stdout.txt" ||
  backend_failed "donate: no donation screen"
order_passed "$player_id" AllianceDonationOrder

stop_backend_cleanly

# ---- Online as a leader: a second backend, in a folder of its own, starts new players settled
# and seats a player who joins its alliance as the leader (the founder becomes an officer). The
# leader's page has the rows the rank allows beyond a member's: editing the summary and the
# terms (row 5), renaming (row 6) and disbanding; the first opens its editor.
leader_work=$work/leader
mkdir -p "$leader_work"
cp -r "$work/sample" "$leader_work/sample"
work=$leader_work
backend_options=(-settled -joiner-rank Leader)
# shellcheck source=loopback.sh
source "$here/loopback.sh"
online_run leader-home HomeUIState@10
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "leader: the backend saw no login"
online_run leader-join AllianceScreenUIState@100 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 -tap "$level_up_ok" \
  -tap AgentLvlUpNotificationUIState:1245,254@100 -tap "AllianceScreenUIState:$(row_button 0)@60"
order_passed "$player_id" AllianceJoinOrder
online_run leader-summary EditSummaryUIState@30 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "AllianceScreenUIState:$(row_button 5)@60"
# The summary's edit: a word typed into the focused description and the policy stepped from free
# to join to by application turn Apply on; Apply asks first, and the dialog's yes sends both
# orders (the summary, and the terms with the minimum level and rank as they were). The backend
# passes both; the run waits for the terms' passing line, and the editor, which closes once both
# have answered, gives way to the alliance page, where the run ends.
online_run leader-summary-apply AllianceScreenUIState@30 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 -tap "AllianceScreenUIState:$(row_button 5)@60" \
  -tap "EditSummaryUIState:$summary_description@30" -type "EditSummaryUIState:Owls@5" \
  -tap "EditSummaryUIState:$summary_policy@5" -tap "EditSummaryUIState:$summary_apply@10" \
  -tap "EditSummaryUIState:$confirm_yes@90" \
  -await "$work/backend-stdout.txt=AllianceChangeRecruitmentPolicyOrder passed@30"
grep -q '^screen: EditSummaryUIState$' "$work/leader-summary-apply-stdout.txt" ||
  backend_failed "leader-summary-apply: no summary editor"
order_passed "$player_id" ChangeAllianceSummaryOrder
order_passed "$player_id" AllianceChangeRecruitmentPolicyOrder
# The rename: a tap focuses the name, a word typed after it makes a new name; Apply sends the
# order, which the backend passes, and the editor closes to the alliance page.
online_run leader-rename AllianceScreenUIState@30 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 -tap "AllianceScreenUIState:$(row_button 6)@60" \
  -tap "EditAllianceNameUIState:$rename_input@30" -type "EditAllianceNameUIState:Two@5" \
  -tap "EditAllianceNameUIState:$rename_apply@30"
grep -q '^screen: EditAllianceNameUIState$' "$work/leader-rename-stdout.txt" ||
  backend_failed "leader-rename: no name editor"
order_passed "$player_id" ChangeAllianceNameOrder
stop_backend_cleanly

# ---- Founding online: a third backend, in a folder of its own, starts new players settled; a
# new device there is in no alliance: the landing page's create button opens the founding screen,
# whose name field has the focus; a name typed, the create button sends the order, which the
# backend passes, and the player's alliance page follows.
founder_work=${work%/leader}/founder
mkdir -p "$founder_work"
cp -r "$work/sample" "$founder_work/sample"
work=$founder_work
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$here/loopback.sh"
online_run founder-home HomeUIState@10
founder_id=$(logged_in_player)
[ -n "$founder_id" ] || backend_failed "founder: the backend saw no login"
online_run found AllianceScreenUIState@100 -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap "$level_up_ok" -tap "AgentLvlUpNotificationUIState:$create_button@60" \
  -type "CreateAllianceUIState:Owl_Watch@30" -tap "CreateAllianceUIState:$found_button@30"
grep -q '^screen: CreateAllianceUIState$' "$work/found-stdout.txt" ||
  backend_failed "found: no founding screen"
order_passed "$founder_id" AllianceCreateOrder
stop_backend_cleanly
echo "headless run (alliance): ok"
