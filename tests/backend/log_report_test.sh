#!/usr/bin/env bash
# pairpath-dev log-report against the local backend that scripts/test-backend.sh started: three
# installations send their events through the game's own play log (send-log), and the report
# reads them back with the master key, two records a page. Also: --since, a wrong master key, a
# backend that is down, and a small server of our own that pages badly (log_report_pages.mjs). Everything the tool prints on stderr goes to WORK/tool.err, which the
# caller searches for keys.
# Usage: log_report_test.sh PAIRPATH_DEV WORK   (WORK/backend is the running backend's folder)
set -uo pipefail
dev="$1"
work="$2"
out="$work/log-report"
mkdir -p "$out"
failed=0
fail() {
  echo "log-report: $*" >&2
  failed=1
}
master_key="$(node -e 'console.log(require(process.argv[1]).masterKey)' \
  "$work/backend/parse-config.json")"

# Records the other tests left are older than the next whole second.
since="$(date -u -d '+1 second' +%Y-%m-%dT%H:%M:%S)"
sleep 1.1
send() {
  local installation="$1"
  shift
  "$dev" send-log "$@" --data-dir "$out/$installation" >/dev/null 2>>"$work/tool.err" ||
    fail "send-log $* for $installation failed"
}
send one SG0
send one MC0
send one MC1
send one T30S2H0,2, --shop --replace
send two MC0
send two MH1
send two BHG0
send three MC0

report() {
  PAIRPATH_BACKEND_MASTER_KEY="$master_key" "$dev" log-report --out "$out/$1" "${@:2}" \
    2>"$out/$1.err"
  local rc=$?
  cat "$out/$1.err" >>"$work/tool.err"
  return $rc
}

report new --since "$since" --page-size 2 --min-events 1 || fail "the report exited non-zero: $(cat "$out/new.err")"
expected="mode,stage,clears,hint_clears,give_ups,hint_give_ups
M,0,3,0,0,0
M,1,1,1,0,0
B,0,0,0,0,1
S,0,0,0,1,0"
[ "$(cat "$out/new/stages.csv" 2>/dev/null)" = "$expected" ] ||
  fail "stages.csv is $(cat "$out/new/stages.csv" 2>/dev/null), wanted $expected"
grep -q "read 3 of 3 records" "$out/new.err" || fail "no progress line: $(cat "$out/new.err")"
grep -q "3 records of 3 installations, 7 stage events" "$out/new.err" ||
  fail "unexpected summary: $(cat "$out/new.err")"
grep -q '"snapshots":1' "$out/new/report.html" || fail "the page lacks the shop snapshot"

# Every record of the backend, one page each, and none when none was updated since.
report all || fail "the report of every record exited non-zero: $(cat "$out/all.err")"
report future --since 2099-01-01 || fail "the report of no record exited non-zero"
[ "$(cat "$out/future/stages.csv" 2>/dev/null)" = "mode,stage,clears,hint_clears,give_ups,hint_give_ups" ] ||
  fail "records updated in 2099 were found"

# Status 1 with the reason, and no output, for a refused key and a backend that is down.
expect_failure() {
  local name="$1" words="$2"
  shift 2
  if env "$@" "$dev" log-report --out "$out/$name" 2>"$out/$name.err"; then
    fail "$name: exited 0"
  elif [ $? -ne 1 ]; then
    fail "$name: wanted status 1"
  fi
  cat "$out/$name.err" >>"$work/tool.err"
  grep -q -- "$words" "$out/$name.err" || fail "$name: said $(cat "$out/$name.err")"
  [ ! -e "$out/$name/stages.csv" ] || fail "$name: wrote a table"
}
expect_failure wrong-key "refused the request (HTTP 403)" PAIRPATH_BACKEND_MASTER_KEY=wrong-key
expect_failure no-key "PAIRPATH_BACKEND_MASTER_KEY" PAIRPATH_BACKEND_MASTER_KEY=
expect_failure down "could not be reached" PAIRPATH_BACKEND_MASTER_KEY="$master_key" \
  PAIRPATH_BACKEND_ENDPOINT="$PAIRPATH_TEST_DOWN_URL"

# A backend that hands out shorter pages than asked for is read to its end; one that hands out
# the same page again stops the read instead of looping.
node "$(dirname "$0")/log_report_pages.mjs" >"$out/pages.port" &
pages_pid=$!
for _ in $(seq 1 50); do
  [ -s "$out/pages.port" ] && break
  sleep 0.1
done
pages="http://127.0.0.1:$(cat "$out/pages.port")"
PAIRPATH_BACKEND_ENDPOINT="$pages/short/parse" report short --page-size 1000 ||
  fail "the report of short pages exited non-zero: $(cat "$out/short.err")"
grep -q "5 records of 5 installations, 10 stage events" "$out/short.err" ||
  fail "short pages were not read to the end: $(cat "$out/short.err")"
expect_failure stuck "the same page again" PAIRPATH_BACKEND_MASTER_KEY="$master_key" \
  PAIRPATH_BACKEND_ENDPOINT="$pages/stuck/parse"
kill "$pages_pid" 2>/dev/null || true

[ "$failed" -eq 0 ] && echo "log-report: 11 checks passed"
exit "$failed"
