#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those
# that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-charts-dev qt6-serialport-dev qt6-tools-dev qt6-svg-dev
  libqt6opengl6-dev libgl-dev libopengl-dev libglx-dev libegl-dev libvulkan-dev libxkbcommon-dev
  libqt6sql6-sqlite libsqlite3-dev sqlite3
  libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-urw-base35 xvfb xauth socat qt6-translations-l10n breeze-icon-theme
  libzip-dev libxlsxwriter-dev libshp-dev libfreexl-dev libcurl4-openssl-dev libssl-dev libpcsclite-dev libcups2-dev libpugixml-dev libxml2-dev
  nlohmann-json3-dev
  qt6-pdf-dev
  wkhtmltopdf
  libreoffice-writer-nogui
  python3-dbfread
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages present."
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
