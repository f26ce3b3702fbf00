#!/usr/bin/env bash
# Every quality gate, one line each: formatting, the layer check, the release suite built with
# warnings as errors, the sanitizer suite (the benchmarks are built once, in release), the bounded
# fuzz runs, then the play log against a real backend. Stops at the first gate that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

bash scripts/check-format.sh
bash scripts/check-layers.sh
bash scripts/test-preset.sh release -DPAIRPATH_WERROR=ON
bash scripts/test-preset.sh asan -DPAIRPATH_WERROR=ON -DPAIRPATH_BENCHMARKS=OFF
bash scripts/test-fuzz.sh
bash scripts/test-backend.sh
bash scripts/test-web.sh
