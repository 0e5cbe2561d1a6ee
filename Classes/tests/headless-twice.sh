#!/usr/bin/env bash
# A headless run is a function of its input: one offline group run twice, alone and then beside
# busy loops competing for the processors, records the same layout states frame for frame.
# Arguments: tarnwick, a work folder, the sample tool's folder, the group (headless/GROUP.sh).
set -euo pipefail
tarnwick=$1 work=$2 sample_folder=$3 group=$4
script=$(dirname "${BASH_SOURCE[0]}")/headless/$group.sh
[ -x "$script" ] || { echo "FAILED: no headless group $group"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
busy=()
stop_busy() {
  local pid
  for pid in ${busy[@]+"${busy[@]}"}; do kill "$pid" 2>/dev/null || true; done
  for pid in ${busy[@]+"${busy[@]}"}; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT
run_group() { # the run's name
  mkdir -p "$work/$1-layout"
  if ! TARNWICK_LAYOUT_DIR="$work/$1-layout" "$script" "$tarnwick" "$work/$1" "$sample_folder" \
    >"$work/$1.txt" 2>&1; then
    echo "FAILED: the $1 run of $group"
    tail -60 "$work/$1.txt"
    exit 1
  fi
}
run_group quiet
# Three processes that want a processor each, as a shared runner's other work does.
for _ in 1 2 3; do
  bash -c 'while :; do :; done' &
  busy+=($!)
done
run_group loaded
stop_busy
# The records of the group's runs, in the order they ended (the runs follow each other). What the
# new player's seed draws is left out: the rules take that seed from the wall clock's milliseconds
# (docs/LIMITS.md), so home's class shop tile names another class and a mystery box's fanfare
# another agent from run to run (the window test leaves the tile out too); the group CI runs it on
# opens no box. A countdown the rules count by the wall clock ("Time left: 23h 59m 59s",
# "00:06:52") is left out too.
records() {
  local file
  while IFS= read -r file; do
    grep -Pv '^widget\t.*(/HomeView\(Clone\)/ItemsGrid/[0-9]+/NameLabel\t.*\tClass: |/MysteryBoxOpenDialog\(Clone\)/FanfareGroup/|\t[^\t]*([0-9]+h [0-9]+m [0-9]+s|[0-9]{2}:[0-9]{2}:[0-9]{2})[^\t]*$)' "$file" || true
  done < <(ls -tr "$work/$1-layout"/*.layout)
}
records quiet >"$work/quiet.records"
records loaded >"$work/loaded.records"
[ -s "$work/quiet.records" ] || { echo "FAILED: $group recorded no layout"; exit 1; }
if ! diff "$work/quiet.records" "$work/loaded.records" >"$work/records.diff"; then
  echo "FAILED: $group recorded other states under load ($(grep -c '^[<>]' "$work/records.diff") lines differ):"
  head -40 "$work/records.diff"
  exit 1
fi
echo "$group: $(grep -c '^state' "$work/quiet.records") states, the same frame for frame under load"
rm -rf "$work"
