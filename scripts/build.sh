#!/usr/bin/env bash
# scripts/build.sh PRESET [-DNAME=VALUE]... [TARGET]...
# Builds TARGETs (everything when none is named) of the CMake preset PRESET. The build folder
# is configured only when it needs it: when it has not been, when CMakePresets.json changed
# since, or when -D options are given. A folder that another generator configured (Make,
# before the presets chose Ninja) is configured afresh rather than refused.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:?usage: scripts/build.sh PRESET [-DNAME=VALUE]... [TARGET]...}"
shift
options=()
targets=()
for argument in "$@"; do
    case "$argument" in
        -D*) options+=("$argument") ;;
        *) targets+=("$argument") ;;
    esac
done

# The preset's binaryDir, as "${sourceDir}/FOLDER" in CMakePresets.json.
folder="$(awk -v name="\"$preset\"" '
    $1 == "\"name\":" && $2 == name "," { found = 1 }
    found && $1 == "\"binaryDir\":" { gsub(/[",]|\$\{sourceDir\}\//, "", $2); print $2; exit }
' CMakePresets.json)"
[ -n "$folder" ] || { echo "scripts/build.sh: no configure preset '$preset'" >&2; exit 2; }

cache="$folder/CMakeCache.txt"
# Touched after each configure from the presets (CMake leaves an unchanged cache as it was).
configured="$folder/.configured-from-presets"
if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    rm -rf "$cache" "$folder/CMakeFiles"
fi
if [ ! -f "$cache" ] || [ CMakePresets.json -nt "$configured" ] || [ ${#options[@]} -gt 0 ]; then
    cmake --preset "$preset" "${options[@]}" >/dev/null
    touch "$configured"
fi
# Ninja itself configures again when a CMakeLists.txt changed.
ninja -C "$folder" -j"$(nproc)" "${targets[@]}"
