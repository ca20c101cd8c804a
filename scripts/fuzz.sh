#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs each for SECONDS (default 60), starting from the seeds in
# fuzz/corpus/ (which are left as they are). A finding stops the script with its input
# saved under build-fuzz/findings/; once mended, it goes into fuzz/corpus/<target>/, where
# the test build replays it. scripts/fuzz.sh 600 for a longer hunt.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/deps.sh clang libclang-rt-14-dev
targets=(reply_locator simulator page_replies exchanges settings_file)
scripts/build.sh fuzz "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    echo "fuzz_$target: ${seconds}s"
    build-fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$target-" "$corpus" "fuzz/corpus/$target" \
        2>"build-fuzz/$target.log" || { tail -60 "build-fuzz/$target.log" >&2; exit 1; }
    grep -E "stat::number_of_executed_units|stat::new_units_added" "build-fuzz/$target.log"
done
