#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/web-build.sh), checks the content with the
# developer tool under node against the native tool, then runs the page in headless Chromium
# (tests/web). PNGs of each step go to build/web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh >/dev/null
# The page as built, logging nowhere (scripts/web.sh may have pointed it at a backend); the play
# log's browser test starts a backend of its own.
env -u PAIRPATH_BACKEND_ENDPOINT -u PAIRPATH_BACKEND_APP_ID -u PAIRPATH_BACKEND_CLIENT_KEY \
  bash scripts/web-backend-settings.sh build/web/page

# The same checks under node and natively: same output, same exit status, on the shipped
# content and on the deliberately broken one.
native=build/release/tools/pairpath-dev/pairpath-dev
bash scripts/build.sh release --target pairpath-dev >/dev/null
web=(node --no-experimental-fetch build/web/tools/pairpath-dev/pairpath-dev.js)
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for args in "check-content" "check-content --dir tests/content/broken"; do
  # shellcheck disable=SC2086
  "$native" $args >"$out/native.out" 2>"$out/native.err" && native_rc=0 || native_rc=$?
  # shellcheck disable=SC2086
  "${web[@]}" $args >"$out/web.out" 2>"$out/web.err" && web_rc=0 || web_rc=$?
  if [ "$native_rc" != "$web_rc" ] || ! cmp -s "$out/native.out" "$out/web.out" ||
    ! cmp -s "$out/native.err" "$out/web.err"; then
    echo "test-web: pairpath-dev $args differs under node (status $web_rc) from the native tool (status $native_rc):" >&2
    diff "$out/native.out" "$out/web.out" >&2 || true
    diff "$out/native.err" "$out/web.err" >&2 || true
    exit 1
  fi
  echo "test-web: pairpath-dev $args: same result under node and natively (status $web_rc)"
done

# Playwright from the lock file, driving the system's Chromium.
if ! command -v chromium >/dev/null; then
  echo "test-web: chromium is missing (scripts/web-setup.sh installs it)" >&2
  exit 1
fi
lock_stamp=tests/web/node_modules/.lock-installed
if [ ! -f "$lock_stamp" ] || ! cmp -s tests/web/package-lock.json "$lock_stamp"; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp tests/web/package-lock.json "$lock_stamp"
fi
export PAIRPATH_WEB_PAGE="$PWD/build/web/page"
export PAIRPATH_WEB_SHOTS="$PWD/build/web/browser-test"
export PAIRPATH_CHROMIUM="$(command -v chromium)"
cd tests/web && node --test
