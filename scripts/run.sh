#!/usr/bin/env bash
# Builds the release preset and starts the game (arguments are passed on, e.g. --lang en).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release --target pairpath
exec build/release/src/main/pairpath "$@"
