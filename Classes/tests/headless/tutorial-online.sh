#!/usr/bin/env bash
# The tutorial's first steps played by taps against the loopback backend, as tutorial.sh plays
# them offline: a new player's faction choice, home's arrow on the missions tile, the globe's
# tutorial and level-up dialogs, the arrow on Kingston's spot to its map and M's dialog there,
# then the first mission under the arrow. Every tap's place is read from the record of the drawn
# widgets.
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"
arrow="TutorialArrow/ArrowSprite/ArrowPicture^"
dialog="TutorialDialog/DialogClickBlocker"
steps=(-tap "FactionSelectionUIState:=Grid/00/ChooseButton@30" -tap "HomeUIState:=$arrow@60"
  -tap "AgentLvlUpNotificationUIState:=$dialog@40"
  -tap "AgentLvlUpNotificationUIState:=AgentLvlUpNotification(Clone)/ConfirmButton@70"
  -tap "AgentLvlUpNotificationUIState:=$arrow@130"
  -tap "MapUIState:=$dialog@90" -tap "MapUIState:=$arrow@30")
online_run tutorial-mission PveMissionUIState@60 "${steps[@]}"
screens=$(sed -n '/^screen: FactionSelectionUIState$/,$s/^screen: //p' "$work/tutorial-mission-stdout.txt" |
  tr '\n' ' ')
[ "$screens" = "FactionSelectionUIState MainBarUIState HomeUIState GlobeUIState AgentLvlUpNotificationUIState MapUIState PveMissionUIState " ] ||
  backend_failed "tutorial-mission: the screens were: $screens"
# The arrow found each target: the missions tile, Kingston's spot, then the first mission's
# building.
grep -q '^tap: TutorialArrow/ArrowSprite/ArrowPicture 515,' "$work/tutorial-mission-stdout.txt" &&
  grep -q '^tap: TutorialArrow/ArrowSprite/ArrowPicture 497,368$' "$work/tutorial-mission-stdout.txt" ||
  backend_failed "tutorial-mission: the arrow was not on its targets"
stop_backend_cleanly
echo "headless run (tutorial-online): ok"
