#!/usr/bin/env bash
# scripts/bench.sh startup [ROUNDS] [BASELINE]: the time from `scripts/run.sh` starting to
# its window being mapped, on a tree already built, on a virtual display; the median of
# ROUNDS (5). With BASELINE, another checkout, its run.sh is timed in alternate rounds of
# the same run, side by side (this machine is shared, so only such pairs compare).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
trees=("$PWD")
[ -n "${2:-}" ] && trees+=("$(cd "$2" && pwd)")
scripts/deps.sh xvfb xdotool

export DISPLAY=":$((100 + $$ % 400))"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.05; done

# Milliseconds from run.sh's start to the window being viewable; run.sh is then ended with
# everything it started (its own session).
time_to_window() {
    local start end session
    start=$(date +%s%N)
    (cd "$1" && exec setsid scripts/run.sh </dev/null >/dev/null 2>&1) &
    session=$!
    until xdotool search --onlyvisible --class lumet >/dev/null 2>&1; do sleep 0.01; done
    end=$(date +%s%N)
    kill -TERM -- "-$session" 2>/dev/null || true
    wait "$session" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for tree in "${trees[@]}"; do
    time_to_window "$tree" >/dev/null  # builds what is missing; not counted
done
declare -A times
for _ in $(seq "$rounds"); do
    for tree in "${trees[@]}"; do
        times[$tree]+="$(time_to_window "$tree") "
    done
done
for tree in "${trees[@]}"; do
    printf '%s: median %s ms of %s (%s)\n' "$tree" \
        "$(tr ' ' '\n' <<<"${times[$tree]}" | grep . | median)" "$rounds" "${times[$tree]% }"
done
