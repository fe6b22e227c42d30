#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Quiet and quick when
# everything is already there; apt-get update runs only when something must be installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev
  libqt6svg6 qt6-qpa-plugins
  libsqlite3-dev unixodbc-dev tdsodbc libsqliteodbc
  libzip-dev libcsv-dev libssl-dev libcurl4-openssl-dev libqrencode-dev libzint-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zbar-tools sqlite3 libxml2-utils python3 python3-cryptography openssl unrtf
  xdg-utils file
  qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
