#!/usr/bin/env bash
# Installs the Debian packages the game, the server and the tests need; does nothing when all are there.
# Usage: scripts/setup.sh [play|test]
set -euo pipefail
mode="${1:-play}"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libcurl4-openssl-dev
  nlohmann-json3-dev libsqlite3-dev libpq-dev libcpp-httplib-dev prometheus-cpp-dev libboost1.81-dev libdbus-1-dev fonts-nanum
)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev postgresql nginx xvfb xauth imagemagick chromium chromium-driver
            dpkg-dev debootstrap lintian desktop-file-utils appstream)
  packages+=(clang-14 libclang-rt-14-dev)  # scripts/fuzz.sh: libFuzzer with the sanitizers
else
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
