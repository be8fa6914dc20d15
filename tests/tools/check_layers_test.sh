#!/usr/bin/env bash
# The layer check passes a well-layered tree, then fails on each include planted against the
# direction, naming the file, the line and the header, and fails on a file outside every layer.
#   check_layers_test.sh CHECK_SCRIPT FIXTURE_DIR WORK_DIR
set -euo pipefail
check="$1" fixture="$2" work="$3"

fresh() {
    rm -rf "$work"
    mkdir -p "$work"
    cp -R "$fixture/." "$work/"
}
expect_failure() {  # $1: text the report must contain
    local out
    if out="$("$check" "$work/src" "$work/layers.conf" 2>&1)"; then
        echo "FAIL: the check passed a tree with $1"
        exit 1
    fi
    if ! grep -qF -- "$1" <<<"$out"; then
        echo "FAIL: the report does not name $1:"
        echo "$out"
        exit 1
    fi
}

fresh
"$check" "$work/src" "$work/layers.conf" || { echo "FAIL: the well-layered tree was refused"; exit 1; }

fresh
echo '#include "core/boot.hpp"' >>"$work/src/data/save.cpp"
expect_failure 'src/data/save.cpp:2: includes "core/boot.hpp" (data may not include game)'

fresh
printf '#pragma once\n  #  include "data/save.hpp"\n' >"$work/src/core/bus.hpp"
expect_failure 'src/core/bus.hpp:2: includes "data/save.hpp" (foundation may not include data)'

fresh
echo '#include "core/bus.hpp"' >>"$work/src/engine/clock.hpp"
expect_failure 'src/engine/clock.hpp:4: includes "core/bus.hpp" (engine may not include foundation)'

fresh
mkdir -p "$work/src/extra"
echo '#include "engine/clock.hpp"' >"$work/src/extra/stray.cpp"
expect_failure 'src/extra/stray.cpp: belongs to no layer'

echo "layer check: all cases behave"
