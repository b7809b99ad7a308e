#!/usr/bin/env bash
# Proves that every file includes what it uses: builds everything file by
# file, without unity batches and without the precompiled headers (either
# lends a source the includes of another), into ./build-nounity (or
# $BUILD_DIR), then compiles every header of the tree alone
# (scripts/check-headers.py). A source or header that leans on its neighbours
# fails the run, with every such file listed. scripts/test-sanitizers.sh
# builds its own folder through it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
BUILD_DIR="${BUILD_DIR:-build-nounity}"
JOBS="${JOBS:-$(nproc)}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}"
fi
# Also on a folder configured before with batches or the header on.
cmake -S . -B "$BUILD_DIR" -DVENQUOR_UNITY=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
# Every failing file at once, not only the first.
cmake --build "$BUILD_DIR" -j "$JOBS" -- -k 0
python3 "$ROOT/scripts/check-headers.py" "$ROOT" "$BUILD_DIR" "$JOBS"
