#!/usr/bin/env bash
# Builds the release preset and starts the program's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
exec build/release/tools/pairpath-dev/pairpath-dev --help "$@"
