#!/usr/bin/env bash
# Builds the program and runs it. Port ComN is the device in LUMET_COM<N>, else the one the
# user's settings give that number (see the README).
# Unless LUMET_COM1 names a device, a simulated line with controllers at device IDs 0 and 2
# is started and mapped to Com1 (the port the window preselects); LUMET_SIM_ARGS replaces
# the simulator's arguments, and the simulator's commands (eeprom 0, announce 1, help) are
# read from this terminal while the window runs. Arguments go to the program
# (--product-step, --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# Before anything is built: without a display there is nothing to show the window on.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "No display to show the window on; run it in a desktop session, or on a virtual" \
        "display: scripts/deps.sh xvfb xauth && xvfb-run -a scripts/run.sh" >&2
    exit 1
fi

scripts/deps.sh
scripts/build.sh release lumet lumet-sim

if [ -z "${LUMET_COM1:-}" ]; then
    link="${XDG_RUNTIME_DIR:-/tmp}/lumet-sim-com1-$$"
    commands=/dev/null
    if [ -t 0 ]; then
        commands=/dev/tty
        echo "Type the simulator's commands here while the window runs (help lists them)."
    fi
    # shellcheck disable=SC2086
    build/sim/lumet-sim --link "$link" ${LUMET_SIM_ARGS:---ids 0,2} <"$commands" &
    sim=$!
    trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
    for _ in $(seq 250); do [ -e "$link" ] && break; sleep 0.02; done
    export LUMET_COM1="$link"
    echo "Com1 is the simulated line at $link"
fi

build/app/lumet "$@"
