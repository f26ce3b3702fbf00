#!/usr/bin/env bash
# Builds the browser build (the page in build/web/page, the developer tool for node) on the
# cached library prefix of scripts/web-setup.sh. Extra arguments go to cmake --build.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$(bash scripts/web-setup.sh | tail -1)"
export NODE_PATH=/usr/share/nodejs PAIRPATH_WEB_PREFIX="$prefix"
jobs="$(nproc)"
if ((jobs > 8)); then jobs=8; fi
# A new prefix (other library versions) needs a fresh configure.
if [ ! -f build/web/build.ninja ] ||
  ! grep -qxF "CMAKE_FIND_ROOT_PATH:UNINITIALIZED=$prefix" build/web/CMakeCache.txt 2>/dev/null; then
  rm -rf build/web/CMakeCache.txt build/web/CMakeFiles
  cmake --preset web >/dev/null
fi
echo "web-build: building the page (build/web/page)" >&2
cmake --build build/web -j "$jobs" "$@"
