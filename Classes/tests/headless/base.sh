#!/usr/bin/env bash
# The player's headless runs over the sample content: the base screens, the More menu, the settings and the nickname dialog, the factions screen and the shared dialogs by their commands.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The base screens, the More menu, the settings and the nickname dialog open from their
# navigation commands, one after the other, and so does the level-up dialog the rules queue for
# the new player's agent over the first of them.
mkdir -p "$work/base-documents"
base_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/base-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFacilitiesCommand@10 \
  -command FacilitiesUIState:NavigateToGearShopCommand@10 \
  -command GearShopScreenUIState:NavigateToCraftLaboratoryCommand@10 \
  -command CraftLaboratoryViewUIState:NavigateToMoreMenu@10 \
  -command MoreMenuUIState:NavigateToSettings@10 \
  -command SettingsUIState:ShowChangeNickname@10 \
  -until NicknameUIState -screenshot base.png \
  >"$work/base-stdout.txt" 2>"$work/stderr.txt") || base_status=$?
[ "$base_status" -eq 0 ] || fail "the screens did not open: exit $base_status"
for state in FacilitiesUIState AgentLvlUpNotificationUIState GearShopScreenUIState \
  CraftLaboratoryViewUIState MoreMenuUIState SettingsUIState NicknameUIState; do
  grep -q "^screen: $state\$" "$work/base-stdout.txt" || fail "no screen: $state"
done
for command in NavigateToFacilitiesCommand NavigateToGearShopCommand \
  NavigateToCraftLaboratoryCommand NavigateToMoreMenu NavigateToSettings ShowChangeNickname; do
  grep -q "^command: $command\$" "$work/base-stdout.txt" || fail "not run: $command"
done
# (A picture the sample lacks logs "Cannot find asset declaration", which the layout check's
# missing-asset rule fails on; here only other exceptions count.)
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "opening the screens raised"
# The factions screen, the settings' about dialog (its button's command), the agents check and the
# sample agent box on sale (raised by name, the box with its record id as the store's box list
# raises it).
mkdir -p "$work/dialog-documents"
dialog_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/dialog-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFactionsCommand@10 \
  -command FactionsUIState:NavigateToSettings@10 \
  -command SettingsUIState:ShowAbout@10 \
  -command AboutUIState:ShowAgentsCheck@10 \
  -command AgentsCheckUIState:ShowMysteryBox=mbox_agents@10 \
  -until MysteryBoxUIState -screenshot dialogs.png \
  >"$work/dialog-stdout.txt" 2>"$work/stderr.txt") || dialog_status=$?
[ "$dialog_status" -eq 0 ] || fail "the dialogs did not open: exit $dialog_status"
for state in FactionsUIState SettingsUIState AboutUIState AgentsCheckUIState MysteryBoxUIState; do
  grep -q "^screen: $state\$" "$work/dialog-stdout.txt" || fail "no screen: $state"
done
for command in NavigateToFactionsCommand NavigateToSettings ShowAbout ShowAgentsCheck \
  ShowMysteryBox=mbox_agents; do
  grep -q "^command: $command\$" "$work/dialog-stdout.txt" || fail "not run: $command"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "opening the dialogs raised"
# The settings dialog once it has slid in (the about dialog it opens takes its place).
mkdir -p "$work/settings-documents"
settings_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/settings-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFactionsCommand@10 \
  -command FactionsUIState:NavigateToSettings@10 -until SettingsUIState@60 \
  -screenshot settings.png >"$work/settings-stdout.txt" 2>"$work/stderr.txt") ||
  settings_status=$?
[ "$settings_status" -eq 0 ] || fail "the settings did not open: exit $settings_status"
# The credits over the settings, from the settings' own command, showing the sample's text.
open_screen credits CreditsUIState -command HomeUIState:NavigateToFactionsCommand@10 \
  -command FactionsUIState:NavigateToSettings@10 -command SettingsUIState:ShowCredits@10
grep -q '^command: ShowCredits$' "$work/credits-stdout.txt" || fail "not run: ShowCredits"
! grep -q 'no credits' "$work/stderr.txt" || fail "the credits dialog found no text"
# The factions screen's two dialogs from its buttons, once the level-up dialog over it has
# closed: the assistance granted (the request passes for a new player) and the rewards list of
# the shown faction, and over it a gear reward's details through the delegate its row calls (a
# new player's loyalty is 0, under every sample reward's threshold, so no row opens them itself).
open_screen assistance AssistanceGrantedUIState -command HomeUIState:NavigateToFactionsCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:490,516@60
open_screen faction-rewards RewardDetailsUIState -command HomeUIState:NavigateToFactionsCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,567@30 -tap AgentLvlUpNotificationUIState:844,531@60 \
  -command RewardsListUIState:ShowRewardDetails=reward_0@40
grep -q '^screen: RewardsListUIState$' "$work/faction-rewards-stdout.txt" ||
  fail "the rewards list did not open"
# Home's tiles: a new player's tutorial keeps every tile but the missions one disabled, whose tap
# (once home's entry has played) opens the globe. (The other tiles' events are the home tests'.)
mkdir -p "$work/tile-documents"
tile_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/tile-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 -tap HomeUIState:508,256@60 \
  -until GlobeUIState >"$work/tile-stdout.txt" 2>"$work/stderr.txt") || tile_status=$?
[ "$tile_status" -eq 0 ] || fail "home's missions tile did not open the globe: exit $tile_status"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
  fail "the missions tile raised"
echo "headless run (base): ok"
