# What the window tests share: the tools they need (skip, 77, without one), a fresh work folder
# with a copy of the sample, the player's caches in it, the clean-up of the processes they start
# (`pids`), `fail` with the runs' output, and `wait_for` a line. Sourced after the caller set
# `work` and `sample_folder`.
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool: the window tests need it"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cp -r "$sample_folder" "$work/sample"
export ONDRA_CACHES_FOLDER="$work/caches" ONDRA_TEMPORARY_FOLDER="$work/tmp" LIBGL_ALWAYS_SOFTWARE=1
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  for out in "$work"/*-stdout.txt "$work"/*-stderr.txt; do
    [ -e "$out" ] && { echo "--- $(basename "$out")"; tail -40 "$out"; }
  done
  exit 1
}
# Waits (up to $2 seconds) until the file holds a line matching the pattern.
wait_for() { # file, seconds, pattern, what
  local file=$1 seconds=$2 pattern=$3 what=$4 deadline=$((SECONDS + $2))
  until grep -q -- "$pattern" "$file" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $seconds s"
    sleep 0.1
  done
}
