#!/usr/bin/env bash
# Two runs of the tool, each its own process, write the same manifest (no address, time or
# uninitialised byte reaches a file). Arguments: sample-content, a work folder.
set -euo pipefail
tool=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
"$tool" "$work/first"
"$tool" "$work/second"
[ -s "$work/first/manifest.txt" ] || { echo "FAILED: no manifest"; exit 1; }
if ! cmp -s "$work/first/manifest.txt" "$work/second/manifest.txt"; then
  echo "FAILED: the two runs' manifests differ"
  diff "$work/first/manifest.txt" "$work/second/manifest.txt" || true
  exit 1
fi
rm -rf "$work"
echo "sample content two runs: same manifest"
