#!/usr/bin/env bash
# The player's headless run of the boss screens against a loopback backend that starts new
# players settled (-settled): home's bosses tile opens the boss screen, whose lobby the server
# answers; the creation tab's sample boss is created on the server and its fight opens. The
# player then joins the backend's alliance and shares the boss with it from the fight's
# settings; the shared boss's fight opens from the lobby, and its hits reach the server, which
# passes each order the screens sent, until the boss falls.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"
# The runs wait for the backend's answers a step needs (-await on its log): the lobby's fetch
# before a tap on its list, each hit before the next.
log=$work/backend-stdout.txt
fetched="$log=FetchActiveBossesOrder"

# Pixels of the 1334 x 750 landscape picture: home's bosses tile; the level-up dialog's close
# button; the boss screen's creation tab (the second) and its first boss's button, the creation
# dialog's create button (see boss.sh). The level-up dialog the rules queue for the new agent
# opens over the boss screen, the first screen after home: it is closed before the screen's taps
# (which follow its step: the boss screen shows again without a report). The picture waits for
# the creation dialog to slide away from the new boss's fight.
level_up=AgentLvlUpNotificationUIState
online_run boss-online-create BossFightUIState@60 -tap HomeUIState:1167,404@40 \
  -await "$fetched" -tap "$level_up:667,567@30" -tap "$level_up:354,208@60" \
  -tap "$level_up:1156,359@60" -tap BossCreationUIState:667,589@60
for state in BossScreenUIState BossCreationUIState; do
  grep -q "^screen: $state\$" "$work/boss-online-create-stdout.txt" ||
    backend_failed "boss-online: no screen: $state"
done
player_id=$(logged_in_player)
[ -n "$player_id" ] || backend_failed "the backend saw no login"
order_passed "$player_id" CreateInfusionOrder

# The device joins the backend's alliance (see war-online.sh): the landing page's suggested row
# opens the visitor's page, whose first row joins (the level-up dialog was closed by the first
# run).
online_run alliance-joined AllianceScreenUIState@100 \
  -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -tap AllianceNonMemberUIState:1245,254@100 -tap AllianceScreenUIState:495,197@60
order_passed "$player_id" AllianceJoinOrder

# The lobby's active tab lists the server's boss, whose button (the first entry's, where the
# creation tab's was) opens its fight; the fight's settings button opens the sharing dialog,
# whose boxes lie one a line (the alliance's over the public's) over close along the bottom: the
# alliance box is ticked and the close button shares the boss with the alliance. The picture is
# the fight once the share and its mail have passed (the last wait stands on the settings' state,
# the last one reported: the fight shows again without a report).
online_run boss-online-shared BossSettingsUIState@60 -tap HomeUIState:1167,404@40 \
  -await "$fetched" -tap BossScreenUIState:1156,359@90 -tap BossFightUIState:162,365@60 \
  -tap BossSettingsUIState:667,320@40 -tap BossSettingsUIState:667,493@40 \
  -await "$log=ShareInfusionOrder" -await "$log=SendShareInfusionMailOrder"
# The boss is the alliance's now: the share's help mail to the alliance went out too.
order_passed "$player_id" ShareInfusionOrder
order_passed "$player_id" SendShareInfusionMailOrder

# The shared boss's fight, from the lobby as before: four attack taps beat it, each 90 frames
# after the server passed the hit before it (see boss.sh: the fight waits for the server's answer
# to one hit before it takes the next); the beaten boss opens the resulted reward, pictured once
# the last hit's spent stamina and health figures have faded from the main bar (two seconds),
# before the reward's own close (4.5 s).
attack=(-tap BossFightUIState:500,537@90)
hit=(-await "$log=PerformInfusionOrder")
online_run boss-online BossResultedRewardUIState@150 -tap HomeUIState:1167,404@40 \
  -await "$fetched" -tap BossScreenUIState:1156,359@90 -await "$log=RequestInfusionDynamicsOrder" \
  "${attack[@]}" "${hit[@]}" "${attack[@]}" "${hit[@]}" "${attack[@]}" "${hit[@]}" "${attack[@]}"
grep -q "^screen: BossFightUIState\$" "$work/boss-online-stdout.txt" ||
  backend_failed "boss-online: no screen: BossFightUIState"
# The lobby's fetch, the shared boss's counters, the fight's log and leaderboard and the hits ran
# on the server and passed; no boss order was refused.
for order in FetchActiveBossesOrder RequestInfusionDynamicsOrder \
  RequestInfusionLogAndLeaderboardOrder PerformInfusionOrder; do
  order_passed "$player_id" "$order"
done
! grep -q "^request $player_id [A-Za-z]*\(Boss\|Infusion\)[A-Za-z]* refused\$" \
  "$work/backend-stdout.txt" || backend_failed "the backend refused an order of the boss screens"
stop_backend_cleanly
echo "headless run (boss-online): ok"
