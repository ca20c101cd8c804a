#!/usr/bin/env bash
# Builds everything with warnings as errors and the address and undefined-behaviour
# sanitizers, checks the source format, runs every test, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/format.sh --check
cmake --preset test
cmake --build --preset test -j"$(nproc)"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset test -j"$(nproc)"
# A short run of each fuzz target from its seeds; scripts/fuzz.sh SECONDS hunts longer.
scripts/fuzz.sh 20
