#!/usr/bin/env bash
# Builds the benchmarks in the release build and runs them on the offscreen platform.
# scripts/bench.sh ports [ROUNDS] [IDLE_SECONDS]: the port list's cost at start-up and while idle.
# scripts/bench.sh detection [ROUNDS]: a detection with the window's fixed waits and with
# waits that end at the reply, against the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release -DLUMET_BENCH=ON >/dev/null
benchmark="${1:-ports}"
shift || true
case "$benchmark" in
    ports | detection) ;;
    *) echo "usage: scripts/bench.sh ports|detection [ARGUMENTS]" >&2; exit 2 ;;
esac
cmake --build --preset release -j"$(nproc)" --target "lumet-bench-$benchmark"
QT_QPA_PLATFORM=offscreen "build/bench/lumet-bench-$benchmark" "$@"
