#!/usr/bin/env bash
# Checks a built Debian package: the files it installs, lintian (no errors or warnings), the desktop
# entry and AppStream data, and that the program in it starts.
set -euo pipefail
package="$1"
files="$(dpkg-deb -c "$package" | awk '{print $6}')"
for expected in ./usr/bin/lumet ./usr/bin/lumet-sim ./usr/bin/lumetctl \
    ./usr/share/applications/io.lumet.Lumet.desktop \
    ./usr/share/metainfo/io.lumet.Lumet.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/io.lumet.Lumet.png \
    ./usr/share/icons/hicolor/256x256/apps/io.lumet.Lumet.png \
    ./usr/share/man/man1/lumet.1.gz ./usr/share/man/man1/lumetctl.1.gz \
    ./usr/share/man/man1/lumet-sim.1.gz \
    ./usr/share/doc/lumet/copyright ./usr/share/doc/lumet/changelog.gz; do
    grep -qx "$expected" <<<"$files" || { echo "package lacks $expected" >&2; exit 1; }
done
lintian --fail-on error,warning "$package"

# lumetctl's manual page has what its command table gives it.
page="$(dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/man/man1/lumetctl.1.gz | gzip -d)"
for section in '.SH COMMANDS' '.SH "EXIT STATUS"' '\fB\-\-on\-delay\fR=\fI0\-255\fR'; do
    grep -qF "$section" <<<"$page" || { echo "lumetctl.1 lacks $section" >&2; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
desktop-file-validate "$root/usr/share/applications/io.lumet.Lumet.desktop"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/io.lumet.Lumet.metainfo.xml"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lumet" --version)"
[ "$version" = "Lumet 1.0" ] || { echo "the packaged lumet says: $version" >&2; exit 1; }
version="$("$root/usr/bin/lumetctl" --version)"
[ "$version" = "lumetctl 1.0" ] || { echo "the packaged lumetctl says: $version" >&2; exit 1; }
echo "package checked: $package"
