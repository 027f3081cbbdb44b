#!/usr/bin/env bash
# Installs the Debian 12 packages Gallivex needs to build, run and test, when any is missing.
# With the argument "fuzz" also clang and its libFuzzer, for scripts/fuzz.sh alone.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libarchive-dev zlib1g-dev libdeflate-dev libjpeg-dev
          googletest libgtest-dev xvfb xauth x11-utils imagemagick fonts-dejavu-core
          libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev libjpeg-turbo-progs mame mame-data)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
