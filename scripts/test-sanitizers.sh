#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs every test there. A finding stops the test that made
# it and fails the run. The build is made file by file, without unity batches
# or precompiled headers, through scripts/check-includes.sh, so the same run
# proves that every file includes what it uses. For developers: run it before
# calling a change to memory-heavy code done (it is not part of CI).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build-asan}"
JOBS="${JOBS:-$(nproc)}"
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENQUOR_BUILD_BENCH=OFF \
    -DVENQUOR_UNITY=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
BUILD_DIR="$BUILD_DIR" JOBS="$JOBS" bash scripts/check-includes.sh
export QT_QPA_PLATFORM=offscreen
# The tests that also run on a PostgreSQL server get a throw-away one,
# stopped at the end.
if [ -z "${VQ_TEST_PG:-}" ]; then
  eval "$(bash "$ROOT/scripts/pg-test-server.sh" start)"
  # The run's own result stands, whatever stopping the server gives.
  trap 'rc=$?; bash "$ROOT/scripts/pg-test-server.sh" stop "$VQ_TEST_PG_DIR" || true; exit $rc' EXIT
fi
# Leaks are not findings here: Qt and fontconfig keep caches until exit.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 1800
