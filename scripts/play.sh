#!/usr/bin/env bash
# play.sh: builds the player (optimised) in build/release and runs it on the bundled example game.
# Only the player's own packages are installed, and only the player is configured and built, with
# JOBS parallel jobs (every core by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$top/build/release"}
jobs=${JOBS:-$(nproc)}

"$top/scripts/install-deps.sh" player

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGP_BUILD_TESTS=OFF -DGP_BUILD_BENCHMARKS=OFF \
  -DGP_BUILD_TOOLS=OFF
cmake --build "$build" -j "$jobs" --target player

cd "$top/examples/lantern-run"
exec "$build/player/player"
