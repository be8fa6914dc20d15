#!/usr/bin/env bash
# Installs what is missing and builds the game (not the tests) incrementally in build/, as
# play.sh and the screenshot script need it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
fi
cmake --build build --target velmora
