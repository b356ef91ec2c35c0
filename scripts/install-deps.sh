#!/usr/bin/env bash
# install-deps.sh [SET...]: installs the Debian packages of the given sets, all of them when none is
# named. Safe to run again: it installs only what is missing, and asks for sudo only when it is not
# run as root.
#   player  what building and running the player needs (compiler, CMake, SDL2 with SDL2_image and
#           SDL2_mixer, GLEW and Mesa's GL drivers, pugixml, Box2D, OIS)
#   tests   the test and benchmark libraries (GoogleTest, Google Benchmark) and Xvfb for the tests
#           that draw
#   tools   what the asset tools use (libpng, FreeType with the DejaVu fonts, sox with its Ogg Vorbis
#           writer); the tests run the tools
#   all     every set
set -euo pipefail

player=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libglew-dev libgl1-mesa-dri
  libpugixml-dev libbox2d-dev libois-dev
)
tests=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
tools=(libpng-dev libfreetype-dev fonts-dejavu-core sox libsox-fmt-all)

[ $# -eq 0 ] && set -- all
packages=()
for name in "$@"; do
  case "$name" in
    player) packages+=("${player[@]}") ;;
    tests) packages+=("${tests[@]}") ;;
    tools) packages+=("${tools[@]}") ;;
    all) packages+=("${player[@]}" "${tests[@]}" "${tools[@]}") ;;
    *)
      echo "install-deps.sh: unknown set '$name' (player, tests, tools or all)" >&2
      exit 2
      ;;
  esac
done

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
