#!/usr/bin/env bash
# Takes docs/main-window.png: the main window under Xvfb, on a simulated line with controllers
# at device IDs 0 and 2, after opening Com1 and detecting the controllers; and
# docs/product-step-page.png, the product/step page that the program does not show.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xauth
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMET_TESTS=OFF -DLUMET_WERROR=OFF -DLUMET_SANITIZE=OFF >/dev/null
cmake --build build -j"$(nproc)" --target lumet-sim lumet-screenshot

link="$(mktemp -u /tmp/lumet-shot-XXXXXX)"
build/sim/lumet-sim --link "$link" --ids 0,2 >/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

LUMET_COM1="$link" xvfb-run -a -s "-screen 0 1280x800x24" \
    build/tools/screenshot/lumet-screenshot docs/main-window.png docs/product-step-page.png
echo "docs/main-window.png docs/product-step-page.png"
