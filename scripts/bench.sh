#!/usr/bin/env bash
# Builds the benchmarks in the release build and runs them on the offscreen platform.
# scripts/bench.sh ports [ROUNDS] [IDLE_SECONDS]: the port list's cost at start-up and while idle.
# scripts/bench.sh detection [ROUNDS]: a detection with the window's fixed waits and with
# waits that end at the reply, against the simulator.
# scripts/bench.sh startup [ROUNDS] [BASELINE]: scripts/run.sh to the mapped window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
benchmark="${1:-ports}"
shift || true
case "$benchmark" in
    ports | detection) ;;
    startup) exec scripts/bench-startup.sh "$@" ;;
    *) echo "usage: scripts/bench.sh ports|detection|startup [ARGUMENTS]" >&2; exit 2 ;;
esac
scripts/build.sh release -DLUMET_BENCH=ON "lumet-bench-$benchmark"
QT_QPA_PLATFORM=offscreen "build/bench/lumet-bench-$benchmark" "$@"
