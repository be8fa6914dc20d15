#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan) in build-fuzz/ and runs one
# of them, or all of them in turn, for a number of seconds each from its seed corpus.
#   tools/fuzz.sh TARGET SECONDS     e.g. tools/fuzz.sh save_fuzz 3600
#   tools/fuzz.sh all SECONDS        every target (CI runs this with 20 seconds)
# The seed corpus in fuzz/corpus/TARGET is only read; new inputs go to build-fuzz/corpus/TARGET,
# and a crashing input is kept in build-fuzz/findings/ and named on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: tools/fuzz.sh TARGET|all SECONDS" >&2
    exit 2
fi
tools/install-deps.sh clang libclang-rt-14-dev
target="$1"
seconds="$2"
flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_WINDOW=OFF -DVELMORA_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
mapfile -t all < <(cd fuzz && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')
if [ "$target" = "all" ]; then
    targets=("${all[@]}")
else
    if [ ! -f "fuzz/$target.cpp" ]; then
        echo "no fuzz target '$target' (have: ${all[*]})" >&2
        exit 2
    fi
    targets=("$target")
fi
cmake --build build-fuzz --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-fuzz/findings
failed=()
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    log="build-fuzz/$t.log"
    echo "fuzzing $t for ${seconds}s"
    if ! "build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" \
        "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
        grep -E -A12 "^==[0-9]+==|runtime error|terminate called" "$log" | head -40
        echo "$t: finding kept in build-fuzz/findings/ (log: $log)"
        failed+=("$t")
        continue
    fi
    grep -E "^stat::number_of_executed_units|^Done" "$log" | tr '\n' ' '
    echo
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
