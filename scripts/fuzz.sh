#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer on) in
# build-fuzz/ and runs each for a while (default 60 s, first argument),
# adding new inputs to the committed corpora under tests/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DKX_FUZZ=ON >/dev/null
cmake --build build-fuzz -j4 --target fuzz_updateinfo fuzz_archive
export ASAN_OPTIONS=detect_leaks=0
for harness in updateinfo archive; do
  work=$(mktemp -d)
  ./build-fuzz/bin/fuzz_${harness} -max_total_time="$seconds" -max_len=4096 "$work" tests/fuzz/corpus/${harness}
  # Keep the corpus small: merge the new finds into it.
  ./build-fuzz/bin/fuzz_${harness} -merge=1 tests/fuzz/corpus/${harness} "$work" >/dev/null 2>&1
  rm -rf "$work"
done
