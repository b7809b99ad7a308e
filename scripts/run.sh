#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests nor the
# benchmarks: scripts/test.sh builds those) and starts it. Without a display
# it runs under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The program and what it loads at run time: the libraries it links (the
# control library zumbel among them) are its dependencies.
bash scripts/build.sh venquor
BUILD_DIR="${BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$BUILD_DIR/venquor" "$@"
fi
exec "$BUILD_DIR/venquor" "$@"
