#!/bin/sh
# Runs a command in a new user and network namespace (links and routes of its own). Exits 77
# (skipped) where such namespaces cannot be made or the ip tool is missing.
if ! command -v ip >/dev/null 2>&1 || ! unshare -rn true 2>/dev/null; then
  echo "no network namespace here: skipped"
  exit 77
fi
export TARNWICK_NETWORK_NAMESPACE=1
exec unshare -rn "$@"
