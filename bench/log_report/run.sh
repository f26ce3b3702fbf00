#!/usr/bin/env bash
# Time and memory of `pairpath-dev log-report` on N play-log records (100000 by default) in a
# local backend of its own: starts PostgreSQL and Parse Server in a temporary folder
# (scripts/backend.sh), fills them (fill_records.mjs), runs the report under /usr/bin/time -v and
# stops the servers again.
# Usage: bench/log_report/run.sh [N] [PAIRPATH_DEV] [KEEP_DIR]   (KEEP_DIR gets a copy of the report)
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
count="${1:-100000}"
dev="${2:-$root/build/release/tools/pairpath-dev/pairpath-dev}"
keep="${3:-}"
[ -x "$dev" ] || { echo "log-report bench: build pairpath-dev first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "log-report bench: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pairpath-log-report-bench.XXXXXX")"
chmod 755 "$work"
cleanup() {
  bash scripts/backend.sh stop "$work/backend" || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The write limit per address would stop the fill after a minute's worth.
bash scripts/backend.sh start "$work/backend" --rate-limit 1000000 >"$work/env" \
  2>"$work/backend.log" || {
  cat "$work/backend.log" >&2
  exit 1
}
# shellcheck disable=SC1091
source "$work/env"
node bench/log_report/fill_records.mjs "$work/backend/parse-config.json" "$count"
PAIRPATH_BACKEND_MASTER_KEY="$(node -e 'console.log(require(process.argv[1]).masterKey)' \
  "$work/backend/parse-config.json")"
export PAIRPATH_BACKEND_MASTER_KEY
/usr/bin/time -v "$dev" log-report --out "$work/report" 2>"$work/time.txt" || {
  cat "$work/time.txt" >&2
  exit 1
}
grep -E "^log-report: [0-9]+ records" "$work/time.txt"
grep -E "Elapsed \(wall clock\)|Maximum resident set size|User time|System time" "$work/time.txt"
ls -l "$work/report"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work/report/stages.csv" "$work/report/report.html" "$keep/"
fi
