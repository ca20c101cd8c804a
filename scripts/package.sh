#!/usr/bin/env bash
# Builds the Debian package of the program in build-package/ and prints its path as the
# last line. With --check it then checks the package as CI does: its files, lintian, and
# that the program in it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file lintian desktop-file-utils appstream help2man
scripts/build.sh package
(cd build-package && cpack >/dev/null)
package="$(ls "$PWD"/build-package/lumet_*.deb)"

if [ "${1:-}" = "--check" ]; then
    scripts/check-package.sh "$package"
fi
echo "$package"
