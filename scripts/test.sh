#!/usr/bin/env bash
# Builds everything with warnings as errors and the address and undefined-behaviour
# sanitizers, checks the source format and runs every test, the fuzz targets' seeds and
# saved findings among them (scripts/fuzz.sh SECONDS hunts for new findings).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/format.sh --check
scripts/build.sh test
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset test -j"$(nproc)"
