#!/usr/bin/env bash
# The objectives screen opened from home by a settled online player (the loopback backend with
# -settled), and offline the same way: the screen draws its own widgets (its backdrop and the
# first objective's row, in its list's window, inside the picture, between the main bar's title
# and its bottom bar), and its background picture ("opulent_hotel") and the portrait registry
# ("Characters/crops") are found (a missing picture would leave only its own widget blank,
# logged once: the shell's tests).
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
backend_options=(-settled)
# shellcheck source=loopback.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

# The drawn widgets come from the runs' layout records (-layoutcheck, common.sh): this group keeps
# its own when the layout check's folder is not given.
export TARNWICK_LAYOUT_DIR=${TARNWICK_LAYOUT_DIR:-$work/layout}
# Pixels of the 1334 x 750 landscape picture: the main bar's title ends at 177, its bottom bar
# starts at 646.
title_bottom=177 bar_top=646
view='UISceneLayout(Clone)/UI2D/ObjectivesView(Clone)'

# The widgets the last run recorded on its last showing of the objectives screen, one per line:
# the path, the drawn rectangle (x0 y0 x1 y1) and the text, tab-separated.
objectives_widgets() {
  local record
  record=$(ls -t "$TARNWICK_LAYOUT_DIR/$(basename "$work")".*.log.layout 2>/dev/null | head -1)
  [ -n "$record" ] || fail "no layout record in $TARNWICK_LAYOUT_DIR"
  awk -F'\t' '$1 == "state" { shown = ($3 == "ObjectivesUIState"); if (shown) n = 0; next }
    shown && $1 == "widget" { lines[++n] = $4 "\t" $6 "\t" $9 }
    END { for (i = 1; i <= n; ++i) print lines[i] }' "$record"
}

# The screen's own widgets of a run NAME (its stderr in STDERR).
check_objectives() { # name, stderr file
  local name=$1 errors=$2 widgets row
  widgets=$(objectives_widgets)
  grep -q "^$view/Backdrop"$'\t' <<<"$widgets" || fail "$name: the screen's backdrop was not drawn"
  row=$(grep "^$view/ItemsGridScroll/ItemsGrid/0000/ObjectiveName"$'\t' <<<"$widgets" || true)
  [ -n "$row" ] || fail "$name: no objective row was drawn"
  # The row's name: the first objective's (the tutorial's duel goal, "obj011", first by id), upper
  # case, drawn inside the screen's room.
  read -r x0 y0 x1 y1 <<<"$(cut -f2 <<<"$row")"
  [ "$(cut -f3 <<<"$row")" = "WIN YOUR FIRST DUEL" ] || fail "$name: the row reads: $row"
  [ "$x0" -ge 0 ] && [ "$x1" -le 1334 ] && [ "$y0" -ge "$title_bottom" ] &&
    [ "$y1" -le "$bar_top" ] || fail "$name: the row's name lies outside the screen: $x0 $y0 $x1 $y1"
  # The screen's pictures are all declared.
  for asset in Texture.opulent_hotel Text.Characters/crops; do
    ! grep -q "Cannot find asset declaration: $asset\$" "$errors" ||
      fail "$name: $asset is not declared"
  done
}

# A settled player's first screen after home brings the agent's level-up dialog (see common.sh):
# it is closed first, so that it covers none of the objectives screen.
: >"$work/stderr.txt"
online_run objectives ObjectivesUIState@30 \
  $(after_level_up NavigateToShopBank=None NavigateToObjectivesCommand)
check_objectives online "$work/stderr.txt"

open_screen objectives-offline ObjectivesUIState@30 \
  $(after_level_up NavigateToShopBank=None NavigateToObjectivesCommand)
check_objectives offline "$work/stderr.txt"
echo "headless run (objectives-online): ok"
