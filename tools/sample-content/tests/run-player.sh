#!/usr/bin/env bash
# The player starts on the sample content's data folder: writes it, runs a few frames and checks
# that level 0 loads and no global manager is made from code. Arguments: tarnwick,
# sample-content, a work folder.
set -euo pipefail
player=$1 tool=$2 work=$3
rm -rf "$work"
mkdir -p "$work/documents"
"$tool" "$work/app"
status=0
"$player" -datafolder "$work/app" -documentsfolder "$work/documents" -frames 3 \
  >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
fail() {
  echo "FAILED: $*"
  cat "$work/stdout.txt"
  echo "--- stderr"
  cat "$work/stderr.txt"
  exit 1
}
[ "$status" -eq 0 ] || fail "exit code $status"
grep -Eq '^Level 0 "[^"]+": [1-9][0-9]* objects, [0-9.]+ ms$' "$work/stdout.txt" || fail "no level 0"
grep -q '^Frames: 3 ' "$work/stdout.txt" || fail "not 3 frames"
! grep -q 'Loading manager failed' "$work/stdout.txt" "$work/stderr.txt" || fail "a manager made from code"
echo "sample content player run: ok"
