#!/usr/bin/env bash
# Configures, builds and tests one preset: scripts/test-preset.sh PRESET [-DNAME=VALUE...]
# The -D settings are applied on every run, so a build folder made earlier gets them too.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
jobs="$(nproc)"
start=$SECONDS
cmake --preset "$preset" "$@" >/dev/null
cmake --build "build/$preset" -j "$jobs"
ctest --preset "$preset" --no-tests=error -j "$jobs"
echo "test-preset $preset: passed in $((SECONDS - start)) s"
