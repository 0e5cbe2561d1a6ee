#!/usr/bin/env bash
# The player's headless runs against a loopback backend that starts new players settled (the
# tutorial complete, so the main bar's buttons take taps) and owning every agent, three more copies
# of the first, the recombinator of the second's rarity and a wounded last (-training-agents): the
# wounded agent's heal dialog opened from its dossier and then paid for, the agents screen opened
# from the main bar's agents button, the dossier from a card of its buy and assign tab, the gear
# effects from the dossier's gear item, the player profile from the main bar's profile button and
# a stat's effects from it, the second agent evolved in the evolution tab up to its success dialog,
# and the first agent trained in the training tab up to its success dialog, closed by a tap.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled -training-agents)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# Pixels of the 1334 x 750 landscape picture: the main bar's agents button (bottom left, above
# the bottom bar) and its profile button (top left); the first card's button of the tab.
agents_button=94,599
profile_button=68,57
# The wound lasts seven minutes from the first login (this group's first run): the heal comes
# first. The third card (the wounded agent) opens its dossier, whose heal button (at the bottom
# right, where the dossier's one action shows) opens the heal dialog.
online_run agents-heal HealAgentUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:985,608@60 -tap AgentsDossierUIState:1167,521@30
player_id=$(logged_in_player)
# The heal dialog's heal button (alone in the middle of its bottom row: the agent cannot be
# replaced; the price is below the new player's money: it heals at once) closes the dialog; the same card then opens the fit agent's dossier (the steps follow the
# dialog's: the screen shows again without a report), once the backend has passed the heal;
# pictured once the spent money's figure has faded from the main bar (two seconds).
heal=HealAgentUIState
online_run agents-healed AgentsDossierUIState@120 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:985,608@60 -tap AgentsDossierUIState:1167,521@30 \
  -tap "$heal:667,495@30" -await "$work/backend-stdout.txt=PurchaseAgentHealOrder" \
  -tap "$heal:985,608@60"
order_passed "$player_id" PurchaseAgentHealOrder
online_run agents-bar AgentsScreenUIState@150 -tap "HomeUIState:$agents_button@40"
online_run agents-bar-dossier AgentsDossierUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:473,608@60
# The first agent's dossier shows its gear bonus's item, alone in the middle of the gear row at
# the right; the item's button (under its icon) opens the gear's effects.
online_run agents-gear-effects GearEffectDetailsUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:473,608@60 -tap AgentsDossierUIState:1068,403@30
online_run profile-bar APDistributionUIState@30 -tap "HomeUIState:$profile_button@40"
# The first stat item's stat button (the right one of its two) opens that stat's effects, once
# the level-up dialog the rules queue over the profile (the first screen after home) is closed
# with its button (the profile's step follows the dialog's: it shows again without a report).
online_run profile-effects StatEffectsUIState@30 -tap "HomeUIState:$profile_button@40" \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:1089,407@30
# The motto: a tap on the profile's motto field, typing, then the button beside the field sends it
# (the backend passes the order), and the line above the field shows it between quotation marks.
# (The level-up dialog was closed for good by the run above.)
online_run profile-motto APDistributionUIState@30 -tap "HomeUIState:$profile_button@40" \
  -tap "APDistributionUIState:#mottoInput/Box@30" \
  -type "APDistributionUIState:Watchful@10" -tap "APDistributionUIState:#mottoSubmitButton@10" \
  -await "$work/backend-stdout.txt=ChangeMottoOrder"
order_passed "$player_id" ChangeMottoOrder
grep -q '^typed: Watchful$' "$work/profile-motto-stdout.txt" || fail "profile-motto: nothing typed"
# The evolution tab's toggle (beside the main bar's title), its main slot, the
# second row of the choices list (the second agent at level 1; the first agent's row comes first),
# then each consume slot and the list's one row (the first agent's spare copies), then the
# evolve button (below the slots). The steps follow one another: the list shows again without a
# report, and each tap after a list has closed waits for its slide out. Before the training
# below: the evolution spends two of the first agent's spare copies and leaves the two that
# training merges. The evolution's success dialog is taken five seconds in, once its badge has
# counted up from the level before to the level reached.
choices=AgentChoicesListUIState
online_run agents-evolved AgentEvolutionSuccessUIState@300 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:1257,154@60 -tap AgentsScreenUIState:438,266@60 \
  -tap "$choices:667,323@30" -tap "$choices:667,266@60" -tap "$choices:667,226@60" \
  -tap "$choices:896,266@60" -tap "$choices:667,226@60" -tap "$choices:#EvolveButton@60"
order_passed "$player_id" EvolveAgentOrder
# Last (the runs above see the first agent untrained): the tab's train toggle (beside the main
# bar's title), then the first agent's train button (two of its copies at
# training level 1 merge); then the trained agent's dossier (its stats at the new training level
# beside the next one's). The success dialog has no button: two seconds in, long before its
# animation would close it, a tap on the dim beside it (the click blocker, its place read from
# the layout record) closes it, so that the main bar's back button, which the dim covered, leads
# home.
online_run agents-trained-closed HomeUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:1121,154@60 -tap AgentsScreenUIState:#TrainButton@60 \
  -tap 'AgentTrainingSuccessUIState:#UI2D/ClickBlocker@120' \
  -tap 'AgentTrainingSuccessUIState:#MainBar(Clone)/BackButton@40'
order_passed "$player_id" TrainAgentOrder
grep -q '^touch: UI2D/ClickBlocker at ' "$work/agents-trained-closed-stdout.txt" ||
  fail "agents-trained-closed: the dim was not tapped"
[ "$(sed -n '/^screen: AgentTrainingSuccessUIState$/,$s/^screen: //p' \
  "$work/agents-trained-closed-stdout.txt" | tr '\n' ' ')" = "AgentTrainingSuccessUIState HomeUIState " ] ||
  fail "agents-trained-closed: the dialog did not close by the tap beside it"
online_run agents-trained-dossier AgentsDossierUIState@30 -tap "HomeUIState:$agents_button@40" \
  -tap AgentsScreenUIState:473,608@60
echo "headless run (agents-online): ok"
