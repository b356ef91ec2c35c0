#!/usr/bin/env bash
# play.sh: builds the player (optimised) and runs it on the bundled example game, in a window.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build/release"}

"$top/scripts/install-deps.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGP_BUILD_TESTS=OFF -DGP_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)" --target player

cd "$top/examples/lantern-run"
exec "$build/player/player"
