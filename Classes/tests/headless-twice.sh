#!/usr/bin/env bash
# A headless run is a function of its input: one group run twice, alone and then pinned to one
# processor beside a busy loop pinned to the same one, records the same layout states frame for
# frame, every widget and text of them.
# Arguments: tarnwick, a work folder, the sample tool's folder, the group (headless/GROUP.sh),
# and optionally the records of a run of the group made before under other load (PREFIX: the
# files PREFIX.*.layout, as common.sh names them), which then stand for the first run: the suite's
# own run of the group, so that the group is run once more instead of twice.
set -euo pipefail
tarnwick=$1 work=$2 sample_folder=$3 group=$4 earlier=${5:-}
script=$(dirname "${BASH_SOURCE[0]}")/headless/$group.sh
[ -x "$script" ] || { echo "FAILED: no headless group $group"; exit 1; }
command -v taskset >/dev/null || { echo "FAILED: taskset (util-linux) is missing"; exit 1; }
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
run_group() { # the run's name, then the command that runs the group's script
  local name=$1
  shift
  mkdir -p "$work/$name-layout"
  if ! TARNWICK_LAYOUT_DIR="$work/$name-layout" "$@" "$script" "$tarnwick" "$work/$name" \
    "$sample_folder" >"$work/$name.txt" 2>&1; then
    echo "FAILED: the $name run of $group"
    tail -60 "$work/$name.txt"
    exit 1
  fi
}
if [ -z "$earlier" ]; then
  run_group quiet env
fi
# The processor the loaded run shares: one of those this test may use, chosen by the group's
# name so that the groups' checks running side by side mostly load different ones.
read -ra cpus < <(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) printf "%d ", c } END { print "" }')
[ "${#cpus[@]}" -gt 0 ] || { echo "FAILED: no processor to pin the loaded run to"; exit 1; }
cpu=${cpus[$(($(echo "$group" | cksum | cut -d' ' -f1) % ${#cpus[@]}))]}
# A process that wants that processor all the time, as a shared runner's other work does: the
# run gets half of it, its wall clock twice its frames' cost. (Three such processes made it a
# quarter and cost CI three times the group's processor time for the same check.)
# The loop ends by itself once this script has gone, however it went (a test killed by its
# time-out runs no exit trap), so it never outlives the test and loads a later run.
taskset -c "$cpu" bash -c 'while kill -0 "$1" 2>/dev/null; do :; done' busy-loop "$$" &
busy+=($!)
run_group loaded taskset -c "$cpu"
stop_busy
# The records of the group's runs, in the order they ended (the runs follow each other).
records() { # the files' prefix
  local file
  while IFS= read -r file; do
    cat "$file"
  done < <(ls -tr "$1".*.layout)
}
# The runs' records as common.sh names them: the work folder's name first.
if [ -n "$earlier" ]; then
  compgen -G "$earlier.*.layout" >/dev/null || { echo "FAILED: no records at $earlier"; exit 1; }
  records "$earlier" >"$work/quiet.records"
else
  records "$work/quiet-layout/quiet" >"$work/quiet.records"
fi
records "$work/loaded-layout/loaded" >"$work/loaded.records"
[ -s "$work/quiet.records" ] || { echo "FAILED: $group recorded no layout"; exit 1; }
if ! diff "$work/quiet.records" "$work/loaded.records" >"$work/records.diff"; then
  echo "FAILED: $group recorded other states under load ($(grep -c '^[<>]' "$work/records.diff") lines differ):"
  head -40 "$work/records.diff"
  exit 1
fi
echo "$group: $(grep -c '^state' "$work/quiet.records") states, the same frame for frame on one loaded processor"
rm -rf "$work"
