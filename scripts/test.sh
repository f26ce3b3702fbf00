#!/usr/bin/env bash
# Builds everything and runs every test: the release suite, then the bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

bash scripts/build.sh release -j "$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$jobs"

bash scripts/build.sh fuzz --target pairpath_fuzzers -j "$jobs"
ctest --test-dir build/fuzz --output-on-failure --no-tests=error -j "$jobs" -L fuzz
bash scripts/test-backend.sh
bash scripts/test-web.sh
