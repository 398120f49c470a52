#!/usr/bin/env bash
# Builds the profile-reader fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds.
# Usage: bash scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/deps.sh
command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing (apt-get install clang)"; exit 1; }
out=build-fuzz
mkdir -p "$out/corpus"
qtflags=$(pkg-config --cflags --libs Qt6Core)
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. fuzz/fuzz_profile.cpp varnel/profile_core.cpp $qtflags -o "$out/fuzz_profile"
printf '[a]\r\nk = v\r\nl0=x\r\nl1=\r\nl2=z\r\n' > "$out/corpus/seed.ini"
"$out/fuzz_profile" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
