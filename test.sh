#!/usr/bin/env bash
# Runs every test of Velmora Hotel: installs what is missing, checks the formatting and that no
# include points up a layer, builds the tests with AddressSanitizer and UBSan (incrementally) and
# runs them with ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh
tools/check-layers.sh
if [ ! -f build-test/build.ninja ]; then
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
        -DVELMORA_WERROR=ON >/dev/null
fi
cmake --build build-test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j "$(nproc)" "$@"
