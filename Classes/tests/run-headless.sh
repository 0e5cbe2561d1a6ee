#!/usr/bin/env bash
# Runs the player for a few frames on a freshly written sample folder and checks what it
# prints and its exit code. Arguments: tarnwick, data-folder-writer, a work folder.
set -euo pipefail
player=$1 writer=$2 work=$3
rm -rf "$work"
mkdir -p "$work/documents"
"$writer" "$work/app"
status=0
# A relative data folder (the player changes directory during start-up).
(cd "$work" && "$player" -datafolder app -documentsfolder "$work/documents" -frames 5 \
  >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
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
echo "headless run: ok"
