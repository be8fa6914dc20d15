#!/usr/bin/env bash
# Regenerates the screenshots of docs/ with the headless renderer, each from a fresh player in a
# throw-away data folder: the README's splash screen (docs/screenshot.png), the first hotel's first
# level as play starts (docs/level-hotel1-start.png) and the same level busy a little later, after
# a few scripted taps: guests checked in, the clerk fetching coffee (docs/level-hotel1-busy.png).
# Builds as play.sh does; VELMORA_BIN names another build's game instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${VELMORA_BIN:-}"
if [ -z "$bin" ]; then
    tools/build-game.sh
    bin=build/velmora
fi

# Runs the driver commands on standard input in a fresh game; fails unless every screenshot
# command answered ok.
shoot() {
    local data wanted
    data="$(mktemp -d)"
    wanted="$1"
    local answers
    answers="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --render \
        --data-dir "$data" 2>/dev/null || true)"
    rm -rf "$data"
    local got
    got="$(grep -c '"ok":true,"command":"screenshot"' <<<"$answers" || true)"
    if [ "$got" != "$wanted" ]; then
        echo "screenshot failed:" >&2
        grep -v '"ok":true' <<<"$answers" >&2 || true
        exit 1
    fi
}

docs="$PWD/docs"
printf 'wait 3\nscreenshot "%s"\nquit\n' "$docs/screenshot.png" | shoot 1
echo "wrote docs/screenshot.png"

# The level: the target card's Play, then the first guests arrive; the player checks each in at
# the desk and gives it a room, and sends the clerk for the first guest's coffee.
{
    printf 'wait 4\nload Hotel_1_1\nwait 4\ntap TargetPlayButton\nwait 1.5\n'
    printf 'screenshot "%s"\n' "$docs/level-hotel1-start.png"
    printf 'wait 5.5\ntap CheckInLine\nwait 0.5\ntap Room_1\nwait 11\n'
    printf 'tap CheckInLine\nwait 0.5\ntap Room_2\ntap CoffeeMachine\nwait 0.6\n'
    printf 'screenshot "%s"\nquit\n' "$docs/level-hotel1-busy.png"
} | shoot 2
echo "wrote docs/level-hotel1-start.png and docs/level-hotel1-busy.png"

# One level of each other hotel, a little into play: the garden resort's gate just opened for its
# queue, the snowy lodge's fire lit with its logs for the frozen guests, the
# lagoon resort's garden serving a guest on the way to its room.
{
    printf 'wait 4\nload Hotel_2_9\nwait 17\ntap WelcomeGate\nwait 2.5\ntap CheckInLine\n'
    printf 'wait 0.3\ntap Room_1\nwait 1\nscreenshot "%s"\n' "$docs/level-hotel2-busy.png"
    printf 'load Hotel_3_10\nwait 18\ntap Woodpile\ntap LogRack\nwait 7\ntap Fireplace\nwait 3\n'
    printf 'screenshot "%s"\n' "$docs/level-hotel3-busy.png"
    printf 'load Hotel_4_8\nwait 10\ntap CheckInLine\nwait 0.3\ntap Room_1\nwait 8\n'
    printf 'tap FlowerGarden\nwait 1.5\nscreenshot "%s"\nquit\n' "$docs/level-hotel4-busy.png"
} | shoot 3
echo "wrote docs/level-hotel2-busy.png, docs/level-hotel3-busy.png and docs/level-hotel4-busy.png"

# The lobby of a new player: the first hotel's island, the play button and the currency bar.
{
    printf 'wait 6\nload Menu\nwait 8\nscreenshot "%s"\nquit\n' "$docs/lobby.png"
} | shoot 1
echo "wrote docs/lobby.png"
