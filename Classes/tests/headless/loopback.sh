# shellcheck shell=bash
# Sourced by the headless runs against the loopback backend (after common.sh): starts the backend
# as backend.sh does, and `online_run` runs the player on the copy it wrote (`-datafolder online`
# from the work folder).
# shellcheck source=backend.sh
source "$(dirname "${BASH_SOURCE[0]}")/backend.sh"
mkdir -p "$work/online-documents"

# One online run of the same device (its documents kept from run to run) that ends once the final
# state has shown, with its picture: NAME.png, its output in NAME-stdout.txt. Its steps wait for
# screen states and backend log lines (-await), so the frames are only a bound: 20,000 (a run's
# undrawn frames are short, and a reply on a loaded machine may take thousands of them).
online_run() { # name, final state (STATE[@FRAMES]), the player's other options
  local name=$1 final=$2 until=${2%@*} status=0
  shift 2
  (cd "$work" && "$player" -datafolder online -documentsfolder "$work/online-documents" -online \
    -frames 20000 "$@" -until "$final" -screenshot "$name.png" >"$work/$name-stdout.txt" \
    2>>"$work/stderr.txt") || status=$?
  [ "$status" -eq 0 ] || backend_failed "$name: $until did not show online: exit $status"
  grep -q "^screen: $until\$" "$work/$name-stdout.txt" || backend_failed "$name: no screen: $until"
  ! grep -v 'Cannot find asset declaration' "$work/stderr.txt" | has 'Exception\|failed' ||
    backend_failed "$name: the run raised online"
}
# The player the backend saw log in last.
logged_in_player() {
  sed -n 's/^login //p' "$work/backend-stdout.txt" | tail -1
}
# The backend passed the player's order COMMAND.
order_passed() { # player, command
  grep -q "^request $1 $2 passed\$" "$work/backend-stdout.txt" ||
    backend_failed "the backend passed no $2"
}
# SIGTERM stops the backend cleanly.
stop_backend_cleanly() {
  kill -TERM "$backend_pid"
  local backend_status=0
  wait "$backend_pid" || backend_status=$?
  backend_pid=
  [ "$backend_status" -eq 0 ] || backend_failed "the backend stopped with $backend_status"
  grep -q '^stopped$' "$work/backend-stdout.txt" || backend_failed "the backend did not stop cleanly"
}
