#!/usr/bin/env bash
# Regenerates the README's screenshot (docs/screenshot.png) with the headless renderer: a fresh
# player in a throw-away data folder, the splash screen once it is ready. Builds as play.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build-game.sh
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$PWD/docs/screenshot.png"
printf 'wait 3\nscreenshot "%s"\nquit\n' "$out" |
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/velmora --headless --render --data-dir "$data" |
    grep -q '"ok":true,"command":"screenshot"' || { echo "screenshot failed" >&2; exit 1; }
echo "wrote docs/screenshot.png"
