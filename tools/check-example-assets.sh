#!/usr/bin/env bash
# check-example-assets.sh BUILD_DIR
# Regenerates the example game's assets with the tools already built in BUILD_DIR into a temporary
# folder and fails, listing the files, when any byte differs from the committed
# examples/lantern-run/generated/ (or a file is missing on either side).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check-example-assets.sh BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$top/tools/make-example-assets.sh" --build-dir "$1" --no-build --out "$fresh"
if ! diff -r -q "$fresh" "$top/examples/lantern-run/generated"; then
  echo "the committed example assets differ from a fresh run of tools/make-example-assets.sh" >&2
  exit 1
fi
echo "example assets regenerate identically"
