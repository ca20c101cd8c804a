#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the tests need and
# this machine lacks, plus any packages named as arguments. Safe to run again: it does
# nothing when all is present.
set -euo pipefail

packages=(
    cmake g++ ninja-build               # the build
    qt6-base-dev qt6-serialport-dev     # Qt Widgets and QtSerialPort
    qt6-qpa-plugins                     # Qt's platform plugins, offscreen included (widget tests)
    qt6-translations-l10n               # Qt's own Chinese texts (message-box buttons)
    libgtest-dev libgmock-dev           # the tests
    clang-format                        # the source-format check
    fonts-wqy-microhei                  # a CJK font, so the Chinese captions render
    "$@"
)

# One query for all: it is run before every build and every start of the program.
# (dpkg-query fails when it knows a package by no name: that one is simply missing.)
installed=" $({ dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true; } |
    awk '$3 == "installed" { printf "%s ", $4 }')"
missing=()
for package in "${packages[@]}"; do
    [[ "$installed" == *" $package "* ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
