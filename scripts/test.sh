#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (offscreen). The
# tests that also run on a PostgreSQL server get a throw-away one, stopped
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
if [ -z "${VQ_TEST_PG:-}" ]; then
  eval "$(bash "$ROOT/scripts/pg-test-server.sh" start)"
  # The run's own result stands, whatever stopping the server gives.
  trap 'rc=$?; bash "$ROOT/scripts/pg-test-server.sh" stop "$VQ_TEST_PG_DIR" || true; exit $rc' EXIT
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
