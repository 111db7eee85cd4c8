#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 brenu developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages from the build folder $1 and checks them as Debian and the desktop
# would: lintian, the menu entries, the AppStream data, the systemd unit and its hardening, the
# dependencies against the archive. Then it unpacks both into a throwaway root, starts the unpacked
# server on its shipped configuration and asks it something, and runs the unpacked app's self-test.
set -euo pipefail
build=$(cd "${1:?usage: check_packages.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== Building the packages"
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
app_deb=$(ls "$work"/packages/brenu_*.deb)
server_deb=$(ls "$work"/packages/brenu-server_*.deb)

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$app_deb" "$server_deb" || fail "lintian found errors"

echo "== Dependencies"
for deb in "$app_deb" "$server_deb"; do
    depends=$(dpkg-deb -f "$deb" Depends)
    # dpkg-shlibdeps names the C library for every program it looked at.
    [[ "$depends" == *"libc6 (>="* ]] || fail "$(basename "$deb"): no dependencies from dpkg-shlibdeps: $depends"
done
[[ "$(dpkg-deb -f "$server_deb" Depends)" == *libsqlite3-0* ]] || fail "brenu-server does not depend on SQLite"
[[ "$(dpkg-deb -f "$app_deb" Depends)" == *libqt6quick6* ]] || fail "brenu does not depend on Qt Quick"
# Every package named there exists in the archive this machine installs from.
apt-get install --simulate -qq "$app_deb" "$server_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install them"; }
# Listed first and matched after: with pipefail, `grep -q` quitting early can kill the writer of a
# pipe with SIGPIPE and fail a check that matched.
server_control=$(dpkg-deb --ctrl-tarfile "$server_deb" | tar -t) || fail "cannot list the control files of brenu-server"
grep -qx './conffiles' <<<"$server_control" || fail "brenu-server has no conffiles"

echo "== Unpacking into $work/root"
root="$work/root"
dpkg-deb -x "$app_deb" "$root"
dpkg-deb -x "$server_deb" "$root"

echo "== Menu entries, icon and link handler"
desktop-file-validate "$root"/usr/share/applications/brenu.desktop "$root"/usr/share/applications/brenu-widget.desktop
grep -qx 'MimeType=x-scheme-handler/brenu;' "$root/usr/share/applications/brenu.desktop" || fail "brenu.desktop does not open brenu:// links"
for entry in brenu brenu-widget; do
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$entry.desktop")
    [ -x "$root/usr/bin/$program" ] || fail "$entry.desktop starts $program, which the package does not install"
done
for size in 16 24 32 48 64 128 256; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/brenu.png" ] || fail "no ${size}x${size} icon"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/brenu.svg" ] || fail "no scalable icon"

echo "== AppStream"
appstreamcli validate --no-net "$root"/usr/share/metainfo/app.brenu.brenu.metainfo.xml

echo "== systemd unit"
unit="$root/lib/systemd/system/brenu-server.service"
[ -f "$unit" ] || fail "no systemd unit"
# The unit names the installed paths: point them into the throwaway root for the checks.
mkdir -p "$work/unit"
sed "s|/usr/sbin/brenu-server|$root/usr/sbin/brenu-server|" "$unit" >"$work/unit/brenu-server.service"
MANPATH="$root/usr/share/man" systemd-analyze verify "$work/unit/brenu-server.service"
# An exposure of at most 2.0 of 10: the sandbox has not been loosened.
systemd-analyze security --offline=true --threshold=20 "$work/unit/brenu-server.service" | tail -n 1

echo "== The unpacked server on its shipped configuration"
config="$root/etc/brenu-server/brenu-server.conf"
[ -f "$config" ] || fail "no configuration file"
mkdir "$work/data"
"$root/usr/sbin/brenu-server" --config "$config" --data "$work/data" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 600); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; fail "the server ended"; }
    sleep 0.1
done
[ -n "$port" ] || fail "the server did not start listening"
status=$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 "http://127.0.0.1:$port/api/todos/")
[ "$status" = 401 ] || fail "GET /api/todos/ answered $status, not 401"
[ -f "$work/data/brenu.sqlite3" ] || fail "the server kept no database in its data folder"
[[ "$("$root/usr/sbin/brenu-server" --version)" == "brenu-server "* ]] || fail "brenu-server --version"

echo "== The unpacked app"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/brenu" --self-test >"$work/self-test.log" 2>&1 || { cat "$work/self-test.log"; fail "brenu --self-test"; }
grep -q 'Self-test passed' "$work/self-test.log" || fail "brenu --self-test said nothing"
for program in brenu brenu-widget brenu-agent; do
    [[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version)" == *"0."* ]] || fail "$program --version"
    [ -s "$root/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done

echo "Packages are good: $(basename "$app_deb") $(basename "$server_deb")"
