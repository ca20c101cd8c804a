#!/usr/bin/env bash
# Builds everything with warnings as errors and the address and undefined-behaviour
# sanitizers, checks the source format, runs every test, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/format.sh --check
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLUMET_WERROR=ON -DLUMET_SANITIZE=ON
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
# A short run of each fuzz target from its seeds; scripts/fuzz.sh SECONDS hunts longer.
scripts/fuzz.sh 20
