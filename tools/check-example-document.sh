#!/usr/bin/env bash
# check-example-document.sh BUILD_DIR
# Writes the example game's document twice with the docgen already built in BUILD_DIR into temporary
# folders and fails, listing the files, when the two runs differ or when any byte differs from the
# committed model files of examples/lantern-run/data/ (or a model file is missing on either side).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check-example-document.sh BUILD_DIR" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
data="$top/examples/lantern-run/data"
first=$(mktemp -d)
second=$(mktemp -d)
committed=$(mktemp -d)
trap 'rm -rf "$first" "$second" "$committed"' EXIT
"$top/tools/make-example-document.sh" --build-dir "$1" --no-build --out "$first" >/dev/null
"$top/tools/make-example-document.sh" --build-dir "$1" --no-build --out "$second" >/dev/null
if ! diff -r -q "$first" "$second"; then
  echo "two runs of docgen wrote different documents" >&2
  exit 1
fi
# The model files only: the asset folders beside them are check-example-assets.sh's.
find "$data" -maxdepth 1 -type f -name 'KX*.xml' -exec cp {} "$committed" \;
if ! diff -r -q "$first" "$committed"; then
  echo "the committed example document differs from a fresh run of tools/make-example-document.sh" >&2
  exit 1
fi
echo "example document regenerates identically"
