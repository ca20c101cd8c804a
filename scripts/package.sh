#!/usr/bin/env bash
# Builds the Debian package of the program in build-package/ and prints its path as the
# last line. With --check it then checks the package as CI does: its files, lintian, and
# that the program in it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file lintian desktop-file-utils appstream
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLUMET_TESTS=OFF -DLUMET_WERROR=ON -DLUMET_SANITIZE=OFF >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack >/dev/null)
package="$(ls "$PWD"/build-package/lumet_*.deb)"

if [ "${1:-}" = "--check" ]; then
    scripts/check-package.sh "$package"
fi
echo "$package"
