#!/usr/bin/env bash
# Installs the Debian packages Tolvex needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev libqt5sql5-sqlite libqt5serialport5-dev qttools5-dev-tools qttools5-dev
  libqwt-qt5-dev libspdlog-dev libfmt-dev libpugixml-dev
  libantlr4-runtime-dev antlr4 libboost-dev
  p7zip-full libfreexl-dev python3 python3-xlwt socat libbenchmark-dev xvfb xauth
  fonts-wqy-microhei qttranslations5-l10n
  clang libclang-rt-14-dev clang-format lld
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: packages missing (${missing[*]}); run this script as root or install sudo." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
