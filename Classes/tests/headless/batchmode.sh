#!/usr/bin/env bash
# The player's batch mode over the sample content: "-batchmode" runs without a graphics device,
# on the null device and without a render step, and the game still starts offline and reaches home
# (a player past the faction choice, "-settled": with no picture drawn there is nothing to tap).
# Arguments: tarnwick, a work folder, the sample tool's folder (see common.sh).
set -euo pipefail
# Nothing is drawn here: the null device's screen is 128 x 128, so the screens' widgets lie cut at
# its edges, which is no player's picture. The layout check reads the drawn runs only.
unset TARNWICK_LAYOUT_DIR
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
mkdir -p "$work/batch-documents"
batch_status=0
(cd "$work" && "$player" -batchmode -datafolder sample -documentsfolder "$work/batch-documents" \
  -frames 3000 -settled -until HomeUIState \
  >"$work/batch-stdout.txt" 2>"$work/stderr.txt") || batch_status=$?
[ "$batch_status" -eq 0 ] || fail "the batch-mode run did not reach home: exit $batch_status"
grep -q '^screen: HomeUIState$' "$work/batch-stdout.txt" || fail "no screen: HomeUIState"
# No rendering API was tried: batch mode says so, and no context was made for its frames.
grep -q '^Batch mode: no graphics device' "$work/stderr.txt" || fail "not in batch mode"
grep -q '^No graphics device: frames run in batch mode' "$work/batch-stdout.txt" ||
  fail "the batch-mode run made a graphics device"
! grep -q 'No rendering API could be created' "$work/batch-stdout.txt" ||
  fail "the batch-mode run tried to make a rendering API"
# Without a device the post-processing has no screen texture to make (it says so and stays off).
! grep -v 'Cannot find asset declaration\|PostProcessManager: failed to allocate screen size' \
  "$work/stderr.txt" | has 'Exception\|failed' || fail "the batch-mode run raised"
# The stage sums are each frame's own times added up: together no more than the run's frame time
# (the mean frame time over the frames run), and no more fixed steps than the clock could give.
awk '
  /^Frames: / { frames = $2 + 0; steps = $NF + 0 }
  /^Frame time: / { sub(/^Frame time: mean /, ""); mean = $1 + 0 }
  /^FrameTimings sums/ { line = $0; sub(/^[^:]*: /, "", line); n = split(line, parts, ", ")
    for (i = 1; i <= n; ++i) { split(parts[i], field, " "); sums += field[2] } seen = 1 }
  END {
    if (!seen || frames == 0) { print "no frame summary"; exit 1 }
    total = frames * mean
    if (sums > total * 1.001 + 0.01) { printf "stage sums %.3f ms over the run'"'"'s %.3f ms\n", sums, total; exit 1 }
    if (steps > frames * 8) { printf "%d fixed steps over %d frames\n", steps, frames; exit 1 }
  }' "$work/batch-stdout.txt" >"$work/batch-sums.txt" ||
  fail "the batch-mode frame sums: $(cat "$work/batch-sums.txt")"
echo "batch mode reached home"
