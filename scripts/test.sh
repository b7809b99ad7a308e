#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (offscreen). The
# tests that also run on a PostgreSQL server get a throw-away one, stopped
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
if [ -z "${VQ_TEST_PG:-}" ]; then
  eval "$(bash scripts/pg-test-server.sh start)"
  trap 'bash scripts/pg-test-server.sh stop "$VQ_TEST_PG_DIR"' EXIT
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
