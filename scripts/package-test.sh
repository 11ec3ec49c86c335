#!/usr/bin/env bash
# Builds the Debian package and tries it as a new user would: installs it with apt into a fresh minimal
# Debian 12 root (debootstrap), then runs the installed programs there, where no source tree exists.
# Needs root (debootstrap, chroot) and the release build (cmake --preset release && cmake --build --preset release).
# Usage: scripts/package-test.sh [ROOT_DIR]   (default build/package-root, made anew each run)
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-build/package-root}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"

step() { echo "== package test: $*"; }

step "building the package"
(cd build/release && cpack -G DEB >cpack.log 2>&1) || { tail -n 30 build/release/cpack.log >&2; exit 1; }
deb=$(ls build/release/karbel_*_amd64.deb | head -n 1)

step "lintian $deb"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' | tee build/release/lintian.log || true
appstreamcli validate --no-net packaging/org.karbel.Karbel.metainfo.xml
if grep -q '^E:' build/release/lintian.log; then
  echo "lintian reports errors" >&2
  exit 1
fi

step "a fresh Debian 12 root in $root"
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc" || true
}
trap cleanup EXIT
cleanup
rm -rf "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >build/release/debootstrap.log 2>&1 ||
  { tail -n 20 build/release/debootstrap.log >&2; exit 1; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 bash -euo pipefail -c "$1"; }

step "apt-get install ./$(basename "$deb")"
in_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$deb") desktop-file-utils >/tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; exit 1; }"

step "the installed programs"
in_root 'karbel --version'
# Whole outputs first: head closing the pipe early would end the program with SIGPIPE.
in_root 'karbel-server --help >/tmp/server-help.txt && head -n 3 /tmp/server-help.txt'
in_root 'karbel-tables --help >/tmp/tables-help.txt && head -n 1 /tmp/tables-help.txt'
in_root 'desktop-file-validate /usr/share/applications/org.karbel.Karbel.desktop && echo "desktop entry valid"'
in_root 'test -f /usr/share/icons/hicolor/256x256/apps/org.karbel.Karbel.png && test -f /usr/lib/systemd/system/karbel-server.service && echo "icon and service unit installed"'

step "a headless 120 s run from the installed files"
summary=$(in_root 'KARBEL_HOME=/tmp/home karbel --headless --seconds 120 --seed 1 2>/tmp/run.log | grep "^summary:" || { tail -n 20 /tmp/run.log; exit 1; }')
echo "$summary"
kills=$(sed -n 's/.* kills=\([0-9]*\).*/\1/p' <<<"$summary")
if [ -z "$kills" ] || [ "$kills" -eq 0 ]; then
  echo "the installed game played no battle (kills=${kills:-none})" >&2
  exit 1
fi
step "passed"
