#!/usr/bin/env bash
# Plays Velmora Hotel: installs what is missing, builds incrementally and starts the game.
# Extra arguments go to the game (for example --headless, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")"
tools/build-game.sh
exec build/velmora "$@"
