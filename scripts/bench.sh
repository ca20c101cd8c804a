#!/usr/bin/env bash
# Builds the benchmarks in the release build and runs them on the offscreen platform.
# lumet-bench-ports [ROUNDS] [IDLE_SECONDS]: the port list's cost at start-up and while idle.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release -DLUMET_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)" --target lumet-bench-ports
QT_QPA_PLATFORM=offscreen build/bench/lumet-bench-ports "$@"
