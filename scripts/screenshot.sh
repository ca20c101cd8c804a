#!/usr/bin/env bash
# Takes the README's pictures under Xvfb, on a simulated line with controllers at device IDs 0
# and 2: docs/main-window.png, the main window after opening Com1 and detecting the
# controllers; docs/product-step-page.png, the window with the product/step page added as a
# tab; docs/message-box.png, the box of a failed open (Com2 has no device) over the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xauth
scripts/build.sh release lumet-sim lumet-screenshot

link="$(mktemp -u /tmp/lumet-shot-XXXXXX)"
build/sim/lumet-sim --link "$link" --ids 0,2 >/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

LUMET_COM1="$link" LUMET_COM2=/dev/lumet-no-such-adapter xvfb-run -a -s "-screen 0 1280x800x24" \
    build/tools/screenshot/lumet-screenshot docs/main-window.png docs/product-step-page.png \
    docs/message-box.png
echo "docs/main-window.png docs/product-step-page.png docs/message-box.png"
