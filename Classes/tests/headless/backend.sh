# shellcheck shell=bash disable=SC2154 # tarnwick, work and fail come from common.sh
# Sourced by the online runs after common.sh: the loopback backend (the edge peer with the order
# host as its game server, nginx over the served files, on 127.0.0.1) started on the run's sample
# copy, writing the data folder copy "online" the player runs on; stopped when the run ends.
# backend_failed says what the backend printed, then fails. A script that sets the array
# `backend_options` before sourcing this passes them on (e.g. -settled).
backend=${TARNWICK_LOOPBACK_BACKEND:-$(dirname "$tarnwick")/../tools/loopback-backend/loopback-backend}
[ -x "$backend" ] || fail "no loopback backend at $backend"
touch "$work/stderr.txt"
# The game server's clock is the frame clock (a fixed start moved on by the player's frames), so
# that the times it stamps and tells are a function of the run's input too (a group that moves
# it, -clock, moves it from there).
"$backend" -sample "$work/sample" -out "$work/online" -ports "$work/ports.txt" \
  -frame-clock ${backend_options[@]+"${backend_options[@]}"} \
  >"$work/backend-stdout.txt" 2>"$work/backend-stderr.txt" &
backend_pid=$!
stop_backend() {
  if [ -n "${backend_pid:-}" ]; then
    kill -TERM "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
}
exit_steps+=(stop_backend)
backend_failed() {
  echo "--- backend stdout"
  cat "$work/backend-stdout.txt"
  echo "--- backend stderr"
  cat "$work/backend-stderr.txt"
  fail "$@"
}
# Ready once it has written its ports (whole: it renames the file into place). The wait is for
# that file or the backend's end; the ten minutes are only a bound for a backend that hangs (it
# copies the data folder first, which a loaded machine under the sanitizers takes long over).
for _ in $(seq 1 6000); do
  [ -s "$work/ports.txt" ] && break
  kill -0 "$backend_pid" 2>/dev/null || backend_failed "the backend stopped before it was ready"
  sleep 0.1
done
[ -s "$work/ports.txt" ] || backend_failed "the backend did not get ready in ten minutes"
grep -q '^edge [0-9]*$' "$work/ports.txt" && grep -q '^http [0-9]*$' "$work/ports.txt" ||
  backend_failed "no ports: $(cat "$work/ports.txt")"
