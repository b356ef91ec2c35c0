#!/usr/bin/env bash
# check-example-assets.sh BUILD_DIR
# Regenerates the example game's assets with the tools already built in BUILD_DIR into a temporary
# game folder and fails, listing the files, when any byte differs from the committed assets of
# examples/lantern-run/ (its data/ asset folders, icon.ico, Default.png and generated/), or a file is
# missing on either side. The game document in data/ is checked by check-example-document.sh.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check-example-assets.sh BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
game="$top/examples/lantern-run"
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$top/tools/make-example-assets.sh" --build-dir "$1" --no-build --out "$fresh"
status=0
for part in data/atlases data/images data/effects data/fonts data/sounds data/fx generated icon.ico Default.png; do
  diff -r -q "$fresh/$part" "$game/$part" || status=1
done
# An asset folder that the tools no longer make.
for folder in "$game"/data/*/; do
  [ -d "$fresh/data/$(basename "$folder")" ] || { echo "not made by the tools: $folder"; status=1; }
done
if [ $status -ne 0 ]; then
  echo "the committed example assets differ from a fresh run of tools/make-example-assets.sh" >&2
  exit 1
fi
echo "example assets regenerate identically"
