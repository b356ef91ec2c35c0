#!/usr/bin/env bash
# make-example-document.sh [--build-dir DIR] [--no-build] [--out DIR]
# Rebuilds the example game's document: builds docgen (in DIR, by default build/tools, the plain build
# the asset tools use) and runs it on examples/lantern-run/, which writes the model files
# ("<class>.0.attributes.xml" and "<class>.0.connections.xml") into examples/lantern-run/data/, or
# into the --out folder, replacing the model files of an earlier run. It reads the asset tables and
# files that tools/make-example-assets.sh writes; run that first when the assets change. --no-build
# uses the docgen already in DIR. The output is the same bytes on every run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/tools"
out=
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: make-example-document.sh [--build-dir DIR] [--no-build] [--out DIR]" >&2; exit 2 ;;
  esac
done

if [ $do_build -eq 1 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGP_BUILD_TESTS=OFF \
    -DGP_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target docgen >/dev/null
fi
[ -x "$build/tools/docgen" ] || {
  echo "make-example-document.sh: $build/tools/docgen is missing (build it, or leave out --no-build)" >&2
  exit 1
}
if [ -n "$out" ]; then
  "$build/tools/docgen" "$top/examples/lantern-run" --out "$out"
else
  "$build/tools/docgen" "$top/examples/lantern-run"
fi
