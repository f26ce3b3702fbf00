#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs their bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
start=$SECONDS
bash scripts/build.sh fuzz --target pairpath_fuzzers -j "$jobs"
ctest --test-dir build/fuzz --output-on-failure --no-tests=error -j "$jobs" -L fuzz
echo "test-fuzz: passed in $((SECONDS - start)) s"
