#!/usr/bin/env bash
# Follows deploy/README.md line by line in a fresh minimal Debian 12 root: every block of the guide
# marked `sh`, in order, as root, with the package built by scripts/package-test.sh. The root has no
# init, so a stand-in for systemctl (scripts/deploy-test/systemctl) starts the units the guide names.
# Ends with a game signing in through nginx (the guide's step 5), an upgrade and the stop.
# Usage: scripts/deploy-test.sh [ROOT_DIR]   (default build/deploy-root, made anew each run)
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-build/deploy-root}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
deb=$(ls build/release/karbel_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package under build/release: run scripts/package-test.sh first" >&2; exit 1; }

step() { echo "== deploy test: $*"; }
in_root() { chroot "$root" env -i PATH=/usr/local/sbin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
cleanup() {
  if [ -d "$root/run/unit-stand-in" ]; then
    for pidfile in "$root"/run/unit-stand-in/*.pid; do [ -f "$pidfile" ] && kill -KILL "$(cat "$pidfile")" 2>/dev/null || true; done
  fi
  if [ -x "$root/usr/sbin/nginx" ]; then in_root nginx -s stop 2>/dev/null || true; fi
  if [ -x "$root/usr/bin/pg_ctlcluster" ]; then in_root pg_ctlcluster 15 main stop -m immediate 2>/dev/null || true; fi
  for m in proc dev/pts; do mountpoint -q "$root/$m" && umount "$root/$m" || true; done
}
trap cleanup EXIT

step "a fresh Debian 12 root in $root"
[ -d "$root" ] && cleanup
rm -rf "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >build/release/deploy-debootstrap.log 2>&1 ||
  { tail -n 20 build/release/deploy-debootstrap.log >&2; exit 1; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Packages start no service of their own in the root: the guide starts each one.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod 755 "$root/usr/sbin/policy-rc.d"
install -m 755 scripts/deploy-test/systemctl "$root/usr/local/sbin/systemctl"
mkdir -p "$root/root/deploy" && cp "$deb" "$root/root/deploy/"

# The guide's `sh` blocks, in order, as one script run from the folder holding the package.
awk '/^```sh$/ {on=1; next} /^```$/ {on=0} on' deploy/README.md >"$root/root/deploy/guide.sh"
step "the guide's commands ($(grep -c . "$root/root/deploy/guide.sh") lines)"
log=build/release/deploy-test.log
if ! in_root bash -c 'cd /root/deploy && set -euxo pipefail && . ./guide.sh' >"$log" 2>&1; then
  echo "the guide failed (log: $log)" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
grep -E '^(\++ |summary:|[0-9]+$)' "$log" | sed 's/^/   /'
grep -q '^summary: .*kills=[1-9]' "$log" ||
  { echo "no game played through nginx" >&2; exit 1; }
step "passed"
