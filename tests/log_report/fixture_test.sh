#!/usr/bin/env bash
# pairpath-dev log-report on a fixture of records (good, cut, malformed): the exact stage table,
# a page that holds the data, and the exit status of each kind of failure.
# Usage: fixture_test.sh PAIRPATH_DEV FIXTURE_DIR
set -uo pipefail
dev="$1"
fixture="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/pairpath-log-report.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "log_report_fixture: $*" >&2
  failed=1
}

# Exit status and the start of stderr of one run.
expect_status() {
  local want="$1" words="$2"
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" != "$want" ]; then
    fail "$* exited $rc, wanted $want: $(cat "$work/err")"
  elif ! grep -q -- "$words" "$work/err"; then
    fail "$* said \"$(cat "$work/err")\", wanted it to mention \"$words\""
  fi
}

# Each backend setting unset, so no run below can reach one by accident.
unset PAIRPATH_BACKEND_ENDPOINT PAIRPATH_BACKEND_APP_ID PAIRPATH_BACKEND_CLIENT_KEY \
  PAIRPATH_BACKEND_MASTER_KEY

expect_status 0 "13 records of 11 installations, 192 stage events, 2 cut first events skipped, 7 malformed" \
  "$dev" log-report --records "$fixture/records.jsonl" --out "$work/report" --min-events 1
cmp -s "$fixture/stages.csv" "$work/report/stages.csv" ||
  fail "stages.csv differs: $(diff "$fixture/stages.csv" "$work/report/stages.csv" | head -20)"
grep -q '"malformed":7' "$work/report/report.html" || fail "the page lacks the malformed count"
# The user id "<b>x</b>" of a malformed record reaches the page only escaped.
if grep -q '<b>x' "$work/report/report.html"; then fail "outside text reached the page unescaped"; fi
grep -q 'u003cb>x' "$work/report/report.html" || fail "the malformed record's user id is not listed"

# --since keeps the records updated at or after the time (the line that is no record always
# counts as a malformed one).
expect_status 0 "10 records of 9 installations" \
  "$dev" log-report --records "$fixture/records.jsonl" --out "$work/since" --since 2027-01-03T10:00Z
expect_status 0 "1 record of 0 installations, 0 stage events, 0 cut first events skipped, 1 malformed record;" \
  "$dev" log-report --records "$fixture/records.jsonl" --out "$work/none" --since 2030-01-01
[ "$(cat "$work/none/stages.csv")" = "mode,stage,clears,hint_clears,give_ups,hint_give_ups" ] ||
  fail "an empty play log does not give the bare header"

# Bad input is status 2; a file or a backend that fails, status 1.
expect_status 2 "not a date" "$dev" log-report --out "$work/x" --since 2027-02-30
expect_status 2 "not a date" "$dev" log-report --out "$work/x" --since yesterday
expect_status 1 "records.missing" "$dev" log-report --records "$fixture/records.missing" --out "$work/x"
expect_status 1 "PAIRPATH_BACKEND_ENDPOINT" "$dev" log-report --out "$work/x"
PAIRPATH_BACKEND_ENDPOINT=http://127.0.0.1:9/parse expect_status 1 "PAIRPATH_BACKEND_MASTER_KEY" \
  "$dev" log-report --out "$work/x"
PAIRPATH_BACKEND_ENDPOINT=http://backend.example.org/parse PAIRPATH_BACKEND_MASTER_KEY=k \
  expect_status 1 "use https" "$dev" log-report --out "$work/x"
touch "$work/file"
expect_status 1 "file" "$dev" log-report --records "$fixture/records.jsonl" --out "$work/file/sub"

[ "$failed" -eq 0 ] && echo "log_report_fixture: passed"
exit "$failed"
