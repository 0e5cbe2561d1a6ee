#!/usr/bin/env bash
# Runs the player for a few frames on a freshly written sample folder and checks what it
# prints and its exit code; then on the sample tool's folder, where the first scene's level
# start runs the game's composition and the offline start-up. Arguments: tarnwick,
# data-folder-writer, a work folder, sample-content.
set -euo pipefail
player=$1 writer=$2 work=$3 sample=$4
rm -rf "$work"
mkdir -p "$work/documents"
"$writer" "$work/app"
status=0
# A relative data folder (the player changes directory during start-up).
(cd "$work" && "$player" -datafolder app -documentsfolder "$work/documents" -frames 5 \
  -screenshot shot.png >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
cat "$work/stdout.txt"
fail() {
  echo "FAILED: $*"
  echo "--- stderr"
  cat "$work/stderr.txt"
  exit 1
}
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q '^Engine version: ' "$work/stdout.txt" || fail "no engine version"
grep -Eq '^Level 0 "[^"]+": [1-9][0-9]* objects, [0-9.]+ ms$' "$work/stdout.txt" || fail "no level 0"
grep -q '^Modules not present: ' "$work/stdout.txt" || fail "no module list"
grep -q '^Frames: 5 ' "$work/stdout.txt" || fail "not 5 frames"
grep -q '^FrameTimings sums' "$work/stdout.txt" || fail "no frame timings"
grep -q -- '-> applicationDidFinishLaunching()' "$work/stdout.txt" || fail "no launch line"
# Every global manager comes from the sample folder, none is made from code.
! grep -q 'Loading manager failed' "$work/stdout.txt" "$work/stderr.txt" || fail "a manager made from code"
# The screenshot of the last frame, relative to the directory the player started in.
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no PNG screenshot"
# Help exits 0 with the options; an unknown option exits 2 naming it.
help_status=0
"$player" --help >"$work/help.txt" 2>&1 || help_status=$?
[ "$help_status" -eq 0 ] && grep -q -- '-screenshot PATH\[@FRAME\]' "$work/help.txt" ||
  fail "--help: exit $help_status"
grep -q -- '-online ' "$work/help.txt" || fail "--help does not list -online"
# The game image's classes all register (a class registered twice stops the run time).
! grep -q 'registered twice\|interface not registered' "$work/stdout.txt" "$work/stderr.txt" ||
  fail "the game image does not register cleanly"
bad_status=0
"$player" -nosuchoption >"$work/bad.txt" 2>&1 || bad_status=$?
[ "$bad_status" -eq 2 ] && grep -q "unknown option '-nosuchoption'" "$work/bad.txt" ||
  fail "unknown option: exit $bad_status"
# The sample tool's folder: the level start composes the game and starts it offline.
"$sample" "$work/sample" >"$work/sample-tool.txt" 2>&1 || fail "sample-content failed"
mkdir -p "$work/sample-documents"
sample_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 5 >"$work/sample-stdout.txt" 2>"$work/stderr.txt") || sample_status=$?
cat "$work/sample-stdout.txt"
[ "$sample_status" -eq 0 ] || fail "sample folder: exit code $sample_status"
grep -q '^startup: offline$' "$work/sample-stdout.txt" || fail "no offline start-up"
grep -q '^startup: client configuration$' "$work/sample-stdout.txt" ||
  fail "the offline start-up did not read the client configuration"
! grep -q 'registered twice\|interface not registered\|ResolutionException' \
  "$work/sample-stdout.txt" "$work/stderr.txt" || fail "the composition did not resolve"
# The interface's navigation reports the screen states it enters.
grep -q '^screen: StartupUIState$' "$work/sample-stdout.txt" || fail "no screen line"
# A picture of the game's last frame is to show home: too few frames for it exit 3.
early_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 2 -screenshot early.png >"$work/early-stdout.txt" 2>"$work/stderr.txt") ||
  early_status=$?
[ "$early_status" -eq 3 ] && grep -Eq '^tarnwick: the screen state HomeUIState was not reached in [0-9]+ frames$' \
  "$work/stderr.txt" || fail "a game picture without home: exit $early_status"
# The whole offline start: the download dialog, the faction choice by a tap on the first card,
# then home, where the player quits with 0 writing the last frame.
home_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 -screenshot home.png \
  >"$work/home-stdout.txt" 2>"$work/stderr.txt") || home_status=$?
cat "$work/home-stdout.txt"
[ "$home_status" -eq 0 ] || fail "the offline start did not reach home: exit $home_status"
for state in StartupDownloadingDialogUIState FactionSelectionUIState MainBarUIState HomeUIState; do
  grep -q "^screen: $state\$" "$work/home-stdout.txt" || fail "no screen: $state"
done
grep -q '^startup: client loaded$' "$work/home-stdout.txt" || fail "the client did not load"
[ "$(head -c 8 "$work/home.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "no PNG of home"
! grep -q 'ResolutionException\|NullReferenceException\|InjectionException' "$work/stderr.txt" ||
  fail "the way home raised"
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
# (The faction and war-plate pictures come from content delivery, which the offline start has
# not got: their lookups are the only exceptions allowed.)
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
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
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "opening the dialogs raised"
# A recipe of the laboratory opens its assembly details: the level-up dialog the rules queue
# over the laboratory is closed with its button, then (a step on the same state follows it) the
# second recipe card's button is tapped; the run ends once the details dialog has shown.
mkdir -p "$work/lab-documents"
lab_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/lab-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToCraftLaboratoryCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,704@30 -tap AgentLvlUpNotificationUIState:552,267@30 \
  -until AssemblyDetailsUIState -screenshot lab.png \
  >"$work/lab-stdout.txt" 2>"$work/stderr.txt") || lab_status=$?
[ "$lab_status" -eq 0 ] || fail "the assembly details did not show: exit $lab_status"
for state in CraftLaboratoryViewUIState AgentLvlUpNotificationUIState AssemblyDetailsUIState; do
  grep -q "^screen: $state\$" "$work/lab-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "opening the assembly details raised"
# The facilities list's first visit opens the safe category: a tap on its row's button opens
# the facility's details over the rules (before, the details raised for want of a timer, and
# the sample facilities' effects had no description to fill).
mkdir -p "$work/facility-documents"
facility_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/facility-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFacilitiesCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,704@30 -tap AgentLvlUpNotificationUIState:167,280@30 \
  -until FacilityDetailsUIState -screenshot facility.png \
  >"$work/facility-stdout.txt" 2>"$work/stderr.txt") || facility_status=$?
[ "$facility_status" -eq 0 ] || fail "the facility's details did not show: exit $facility_status"
grep -q '^screen: FacilityDetailsUIState$' "$work/facility-stdout.txt" ||
  fail "no screen: FacilityDetailsUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "opening the facility's details raised"
# Dialogs slide up under the main bar, so taps reach their buttons. A facility's details: the
# upgrade button (the first of the row of three) starts the safe's construction, and its
# ribbon follows.
mkdir -p "$work/upgrade-documents"
upgrade_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/upgrade-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFacilitiesCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,704@30 -tap AgentLvlUpNotificationUIState:167,280@30 \
  -tap FacilityDetailsUIState:606,546@40 -until UpgradeNotificationUIState -screenshot upgrade.png \
  >"$work/upgrade-stdout.txt" 2>"$work/stderr.txt") || upgrade_status=$?
[ "$upgrade_status" -eq 0 ] || fail "the upgrade ribbon did not show: exit $upgrade_status"
for state in FacilityDetailsUIState UpgradeNotificationUIState; do
  grep -q "^screen: $state\$" "$work/upgrade-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "the upgrade raised"
# The scope's assembly details: the craft button starts the craft (a new player holds its two
# lenses), and its ribbon follows.
mkdir -p "$work/craft-documents"
craft_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/craft-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToCraftLaboratoryCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,704@30 -tap AgentLvlUpNotificationUIState:552,267@30 \
  -tap AssemblyDetailsUIState:809,526@40 -until CraftStartedNotificationUIState \
  -screenshot craft.png >"$work/craft-stdout.txt" 2>"$work/stderr.txt") || craft_status=$?
[ "$craft_status" -eq 0 ] || fail "the craft ribbon did not show: exit $craft_status"
for state in AssemblyDetailsUIState CraftStartedNotificationUIState; do
  grep -q "^screen: $state\$" "$work/craft-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "the craft raised"
# The settings dialog after its slide, pictured on the first frame of the about dialog it opens.
mkdir -p "$work/settings-documents"
settings_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/settings-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToFactionsCommand@10 \
  -command FactionsUIState:NavigateToSettings@10 -command SettingsUIState:ShowAbout@40 \
  -until AboutUIState -screenshot settings.png \
  >"$work/settings-stdout.txt" 2>"$work/stderr.txt") || settings_status=$?
[ "$settings_status" -eq 0 ] || fail "the about dialog did not open: exit $settings_status"
# The agent box's buy (its first button): a new player's 24 gold does not pay the sale price of
# 80, so the buy asks for gold with the not-enough-gold notification (which then opens the bank).
mkdir -p "$work/box-documents"
box_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/box-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:ShowMysteryBox=mbox_agents@10 -tap MysteryBoxUIState:250,25@40 \
  -until NotEnoughGoldNotificationUIState -screenshot box.png \
  >"$work/box-stdout.txt" 2>"$work/stderr.txt") || box_status=$?
[ "$box_status" -eq 0 ] || fail "the box's buy did not ask for gold: exit $box_status"
grep -q '^screen: MysteryBoxUIState$' "$work/box-stdout.txt" || fail "no screen: MysteryBoxUIState"
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "the box's buy raised"
# Screens whose commands take the key of a record, each in a run of its own that ends once the
# screen has shown, with its picture: a new player's start, then the commands given.
open_screen() { # name, final state, the -command options
  local name=$1 until=$2 status=0
  shift 2
  mkdir -p "$work/$name-documents"
  (cd "$work" && "$player" -datafolder sample -documentsfolder "$work/$name-documents" \
    -frames 3000 -tap FactionSelectionUIState:667,151@30 "$@" -until "$until" \
    -screenshot "$name.png" >"$work/$name-stdout.txt" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || fail "$name: $until did not show: exit $status"
  grep -q "^screen: $until\$" "$work/$name-stdout.txt" || fail "$name: no screen: $until"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
    fail "opening $until raised"
}
# The level-up dialog the rules queue for the new player's agent opens over the first screen
# after home: each run below opens the bank first and closes that dialog with its button, then
# (a step on the same state follows it) runs the command of the screen it ends on.
after_level_up() { # the first screen's command, the last command
  echo -command "HomeUIState:$1@10" -tap AgentLvlUpNotificationUIState:667,704@30 \
    -command "AgentLvlUpNotificationUIState:$2@40"
}
# The store on each tab: the bank and the mystery boxes from the commands that take a focus item,
# the special and events stores from the store's own tab commands.
# shellcheck disable=SC2046 # the words of after_level_up are the options
open_screen store-bank BankUIState \
  $(after_level_up NavigateToShopMysteryBox=None NavigateToShopBank=None)
grep -q '^command: NavigateToShopBank=None$' "$work/store-bank-stdout.txt" ||
  fail "not run: NavigateToShopBank=None"
# shellcheck disable=SC2046
open_screen store-boxes MysteryBoxStoreUIState \
  $(after_level_up NavigateToShopBank=IntelRefill NavigateToStore=EnergyRefill)
# shellcheck disable=SC2046
open_screen store-special SpecialStoreUIState \
  $(after_level_up NavigateToShopBank=MoneyRefill NavigateToSpecialStore)
# shellcheck disable=SC2046
open_screen store-events EventsStoreUIState \
  $(after_level_up NavigateToShopBank=None NavigateToEventsStore)
for state in StoreUIState BankUIState SpecialStoreUIState; do
  grep -q "^screen: $state\$" "$work/store-special-stdout.txt" || fail "no screen: $state"
done
# The help at the gear topic (the sample catalogue's help texts), the mission map of the first
# sample location.
# shellcheck disable=SC2046
open_screen help HelpUIState $(after_level_up NavigateToShopBank=None ShowHelp=Gear)
# shellcheck disable=SC2046
open_screen map MapUIState \
  $(after_level_up NavigateToShopBank=None NavigateToDownloadedMapCommand=location_0)
grep -q '^command: NavigateToDownloadedMapCommand=location_0$' "$work/map-stdout.txt" ||
  fail "not run: NavigateToDownloadedMapCommand=location_0"
# A key that names no record ends the run with 4 and says so: a help topic without a text, a
# structure while the offline player has no bastion (no alliance); a command of that set without
# its key, or a key to a command that takes none, is refused before the start (2).
refused() { # expected exit code, expected text, the player's options
  local code=$1 text=$2 status=0
  shift 2
  mkdir -p "$work/refused-documents"
  (cd "$work" && "$player" -datafolder sample -documentsfolder "$work/refused-documents" \
    -frames 3000 -tap FactionSelectionUIState:667,151@30 "$@" >"$work/refused-stdout.txt" \
    2>"$work/stderr.txt") || status=$?
  [ "$status" -eq "$code" ] && grep -q -- "$text" "$work/stderr.txt" ||
    fail "$*: exit $status, not $code with \"$text\""
}
# (The run's final state is the screen asked for: home would end it before the command.)
refused 4 "the command ShowHelp finds nothing under 'Villains'" \
  -command HomeUIState:ShowHelp=Villains@10 -until HelpUIState
refused 4 "the command NavigateToHQDeployment finds nothing under 'hq_0'" \
  -command HomeUIState:NavigateToHQDeployment=hq_0@10 -until HQDeploymentUIState
refused 2 "NavigateToStore needs an argument" -command HomeUIState:NavigateToStore@10
refused 2 "NavigateToMoreMenu takes no argument" -command HomeUIState:NavigateToMoreMenu=x@10
refused 2 "STATE:NAME" -command 'HomeUIState:ShowHelp=Gear;id@10'
# The gear shop's first visit shows its categories closed: a tap on the regular gadgets' header
# opens it and its row draws; the row's button opens the gear's details, whose purchase (a new
# player pays its money) starts the delivery with its ribbon. (The speed-up that would end the
# delivery with the other ribbon is not tapped: the ribbon's button is not placed for a tap yet.)
mkdir -p "$work/gear-documents"
gear_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/gear-documents" \
  -frames 3000 -tap FactionSelectionUIState:667,151@30 \
  -command HomeUIState:NavigateToGearShopCommand@10 \
  -tap AgentLvlUpNotificationUIState:667,704@30 -tap AgentLvlUpNotificationUIState:396,238@60 \
  -tap AgentLvlUpNotificationUIState:470,118@60 -tap GearDetailsUIState:470,586@80 \
  -until PurchaseStartedNotificationUIState -screenshot gear.png \
  >"$work/gear-stdout.txt" 2>"$work/stderr.txt") || gear_status=$?
[ "$gear_status" -eq 0 ] || fail "the gear purchase did not show its ribbon: exit $gear_status"
for state in GearShopScreenUIState GearDetailsUIState PurchaseStartedNotificationUIState; do
  grep -q "^screen: $state\$" "$work/gear-stdout.txt" || fail "no screen: $state"
done
! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | grep -q 'Exception\|failed' ||
  fail "the gear purchase raised"
# A player without an alliance: the landing page (offline nothing is suggested), then from it
# the alliance search.
open_screen alliance-search SearchAllianceUIState \
  -command HomeUIState:NavigateToAllianceLandingPage@10 \
  -command AllianceNonMemberUIState:NavigateToSearchAlliance@10
grep -q '^screen: AllianceNonMemberUIState$' "$work/alliance-search-stdout.txt" ||
  fail "no screen: AllianceNonMemberUIState"
# The application folder's app-info setting turns the offline emulation off: no offline start.
echo "TarnwickUseOfflineEmulation=false" >>"$work/sample/Info.txt"
online_status=0
(cd "$work" && "$player" -datafolder sample -documentsfolder "$work/sample-documents" \
  -frames 5 >"$work/online-stdout.txt" 2>"$work/stderr.txt") || online_status=$?
[ "$online_status" -eq 0 ] || fail "online setting: exit code $online_status"
! grep -q '^startup: offline$' "$work/online-stdout.txt" || fail "offline despite the setting"
echo "headless run: ok"
