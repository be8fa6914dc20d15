#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when some are missing. Extra
# package names on the command line are installed too (tools/fuzz.sh asks for clang this way).
set -euo pipefail
PACKAGES=(cmake g++ ninja-build pkg-config clang-format nlohmann-json3-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev librecast-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core xvfb xauth)
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
