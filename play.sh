#!/usr/bin/env bash
# Plays Velmora Hotel: installs what is missing, builds incrementally and starts the game.
# Extra arguments go to the game (for example --headless, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
fi
cmake --build build --target velmora
exec build/velmora "$@"
