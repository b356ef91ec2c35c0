#!/usr/bin/env bash
# install-deps.sh: installs the Debian packages the project builds, tests and runs with, and those the
# asset tools use (libpng, FreeType with the DejaVu fonts, sox with its Ogg Vorbis writer). Safe to run
# again: it installs only what is missing, and asks for sudo only when it is not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libglew-dev libgl1-mesa-dri
  libpugixml-dev libbox2d-dev libois-dev
  xvfb xauth
  libpng-dev libfreetype-dev fonts-dejavu-core sox libsox-fmt-all
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  run=(sudo)
fi
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
