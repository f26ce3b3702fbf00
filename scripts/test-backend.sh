#!/usr/bin/env bash
# The play log against a real backend on loopback: starts PostgreSQL and Parse Server (see
# scripts/backend.sh) and a misbehaving HTTP server, runs the backend tests and the developer
# tool's send-log against them, checks that no key reached a log, and stops every server again,
# also when a test fails. Run by scripts/test.sh; PAIRPATH_SKIP_BACKEND_TEST=1 leaves it out.
# Usage: scripts/test-backend.sh [preset]   (release by default; asan runs the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
if [ "${PAIRPATH_SKIP_BACKEND_TEST:-}" = 1 ]; then
  echo "backend test: left out (PAIRPATH_SKIP_BACKEND_TEST=1)"
  exit 0
fi
started=$(date +%s)

preset="${1:-release}"
bash scripts/build.sh "$preset" --target backend_tests pairpath-dev >/dev/null
tests="$root/build/$preset/tests/backend/backend_tests"
dev="$root/build/$preset/tools/pairpath-dev/pairpath-dev"
if [ "$preset" = asan ]; then
  export LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pairpath-backend-test.XXXXXX")"
chmod 755 "$work"
canned_pid=""
cleanup() {
  if [ -n "$canned_pid" ]; then kill "$canned_pid" 2>/dev/null || true; fi
  bash scripts/backend.sh stop "$work/backend" || true
  [ -d "$work/scale" ] && bash scripts/backend.sh stop "$work/scale" || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The tests below send far more than a player would; the shipped rate limit is checked at the end.
PAIRPATH_BACKEND_RATE_LIMIT=100000 bash scripts/backend.sh start "$work/backend" \
  >"$work/backend.env" 2>"$work/backend.log" || {
  cat "$work/backend.log" >&2
  exit 1
}
# shellcheck disable=SC1091
source "$work/backend.env"

# A self-signed certificate, which the client must refuse.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/tls.key" -out "$work/tls.crt" 2>/dev/null
node tests/backend/canned_server.mjs "$work/tls.key" "$work/tls.crt" >"$work/canned.port" &
canned_pid=$!
for _ in $(seq 1 50); do
  [ -s "$work/canned.port" ] && break
  sleep 0.1
done
[ -s "$work/canned.port" ] || { echo "backend test: the canned server did not start" >&2; exit 1; }
read -r canned_port canned_tls_port <"$work/canned.port"
export PAIRPATH_TEST_CANNED_URL="http://127.0.0.1:$canned_port"
export PAIRPATH_TEST_CANNED_TLS_URL="https://127.0.0.1:$canned_tls_port"
# A port with nothing listening: the backend that is down.
down_port="$(node -e 'const s = require("net").createServer();
                      s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')"
export PAIRPATH_TEST_DOWN_URL="http://127.0.0.1:$down_port/parse"
export PAIRPATH_LOG="$work/engine.log"

status=0
"$tests" 2>&1 | tee "$work/tests.out" || status=1

# The developer tool, as a person would use it.
check_line() {
  local expected="$1"
  shift
  local got
  got="$("$dev" send-log "$@" --data-dir "$work/tool-data" 2>>"$work/tool.err")" || got="(failed)"
  if [ "$got" != "$expected" ]; then
    echo "send-log $*: expected $expected, got $got" >&2
    status=1
  fi
}
first="$("$dev" send-log SG0 --data-dir "$work/tool-data" 2>>"$work/tool.err")" || first=""
user_id="$(echo "$first" | sed -n 's/^{"UserId":"\([0-9a-f]\{8\}\)","Stage":"SG0","Shop":""}$/\1/p')"
if [ -z "$user_id" ]; then
  echo "send-log SG0: unexpected output: $first" >&2
  status=1
fi
check_line "{\"UserId\":\"$user_id\",\"Stage\":\"SG0,MC1\",\"Shop\":\"\"}" MC1
check_line "{\"UserId\":\"$user_id\",\"Stage\":\"SG0,MC1\",\"Shop\":\"T30S2H0,2,\"}" \
  T30S2H0,2, --shop --replace
if PAIRPATH_BACKEND_ENDPOINT="$PAIRPATH_TEST_DOWN_URL" "$dev" send-log MC2 \
  --data-dir "$work/tool-data" >/dev/null 2>>"$work/tool.err"; then
  echo "send-log to a backend that is down exited 0" >&2
  status=1
fi
if PAIRPATH_BACKEND_CLIENT_KEY=wrong-key "$dev" send-log MC2 \
  --data-dir "$work/tool-data" >/dev/null 2>>"$work/tool.err"; then
  echo "send-log with a wrong client key exited 0" >&2
  status=1
fi
# A part the backend refuses (not a shop snapshot) is reported as not landed.
if "$dev" send-log T1S0Hx --shop --replace --data-dir "$work/tool-data" >/dev/null \
  2>>"$work/tool.err"; then
  echo "send-log of a part the backend refuses exited 0" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "send-log: 6 checks passed"

# Every attack on that installation's record, then its next part must still land.
node tests/backend/attack_suite.mjs "$work/backend/parse-config.json" "$user_id" \
  >"$work/attacks.out" 2>&1 || {
  cat "$work/attacks.out" >&2
  status=1
}
tail -n 1 "$work/attacks.out"
check_line "{\"UserId\":\"$user_id\",\"Stage\":\"SG0,MC1,MC2\",\"Shop\":\"T30S2H0,2,\"}" MC2
bash tests/backend/log_report_test.sh "$dev" "$work" || status=1

# Three instances behind the balancer: one killed a third of the way through 1,000 installations
# and started again, with every send landing and the instance back in service; then the shipped
# limit on writes per address holds across the three as it does for one (at the end).
scale="$work/scale"
if bash scripts/backend.sh start "$scale" --instances 3 --rate-limit 1000000 >/dev/null \
  2>"$work/scale.log"; then
  node bench/backend/load.mjs --dir "$scale" --installations 1000 --kill-instance 2 \
    --restart "bash scripts/backend.sh instance start 2 $scale" || status=1
  # Every query the client makes has an index to use.
  bash scripts/backend.sh explain "$scale" >"$work/explain.out" || { cat "$work/explain.out"; status=1; }
  bash scripts/backend.sh stop "$scale"
  if bash scripts/backend.sh start "$scale" --instances 3 >/dev/null 2>>"$work/scale.log"; then
    node tests/backend/rate_limit_check.mjs "$scale/parse-config.json" || status=1
    bash scripts/backend.sh stop "$scale"
  else
    cat "$work/scale.log" >&2
    status=1
  fi
else
  cat "$work/scale.log" >&2
  status=1
fi

# No key in any log: the servers', the engine's, the tests' and the tool's.
master_key="$(node -e 'console.log(require(process.argv[1]).masterKey)' \
  "$work/backend/parse-config.json")"
for key in "$PAIRPATH_BACKEND_CLIENT_KEY" "$master_key"; do
  if grep -rlF -- "$key" "$work"/backend/instances/*/parse.out "$work"/backend/instances/*/logs \
    "$work/backend/pg/server.log" "$work/backend/balancer.out" "$work"/scale/instances/*/parse.out \
    "$work"/scale/instances/*/logs "$work/scale/balancer.out" "$work/scale/pg/server.log" \
    "$work/tests.out" "$work/tool.err" \
    $([ -f "$work/engine.log" ] && echo "$work/engine.log") 2>/dev/null; then
    echo "backend test: a key appears in the logs above" >&2
    status=1
  fi
done

# The shipped rate limit, on the same backend started again without the raised limit.
bash scripts/backend.sh stop "$work/backend"
bash scripts/backend.sh start "$work/backend" >/dev/null 2>>"$work/backend.log" || {
  cat "$work/backend.log" >&2
  exit 1
}
node tests/backend/rate_limit_check.mjs "$work/backend/parse-config.json" || status=1

echo "backend test: $(($(date +%s) - started)) s"
exit "$status"
