#!/usr/bin/env bash
# The play log under load on loopback (bench/backend/load.mjs): K installations × 5 parts against
# one instance and against three behind the balancer, then one instance on an empty database and
# on one already holding 100,000 installations, whose median send latencies must stay within 20 %.
#   scripts/bench-backend.sh [--installations K] [--concurrency C] [--seeded N]
# K defaults to 1,000 (at most 10,000), C to 32, N to 100,000. Each backend runs in a temporary
# folder, with the write limit raised out of the way, and is stopped on any exit; every run is
# bounded by load.mjs's time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
installations=1000
concurrency=32
seeded=100000
while [ $# -gt 0 ]; do
  case "$1" in
    --installations) installations="$2"; shift 2 ;;
    --concurrency) concurrency="$2"; shift 2 ;;
    --seeded) seeded="$2"; shift 2 ;;
    *) echo "bench-backend: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ "$seeded" =~ ^[0-9]{1,7}$ ]] || { echo "bench-backend: --seeded takes a count" >&2; exit 2; }

bash scripts/setup.sh
work="$(mktemp -d "${TMPDIR:-/tmp}/pairpath-bench-backend.XXXXXX")"
chmod 755 "$work"
cleanup() {
  for d in "$work"/n*; do
    [ -d "$d" ] && bash scripts/backend.sh stop "$d" >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

load() {
  node bench/backend/load.mjs --dir "$1" --installations "$installations" \
    --concurrency "$concurrency" --time-limit 600 --json "$2"
}

for n in 1 3; do
  bash scripts/backend.sh start "$work/n$n" --instances "$n" --rate-limit 1000000 >/dev/null \
    2>"$work/n$n.log" ||
    { cat "$work/n$n.log" >&2; exit 1; }
  load "$work/n$n" "$work/n$n.json"
  bash scripts/backend.sh stop "$work/n$n"
done

# The same instance count, empty and then with the seeded installations beside this run's.
bash scripts/backend.sh start "$work/n1seeded" --rate-limit 1000000 >/dev/null 2>"$work/seeded.log" ||
  { cat "$work/seeded.log" >&2; exit 1; }
load "$work/n1seeded" "$work/empty.json"
echo "bench-backend: storing $seeded installations" >&2
bash scripts/backend.sh sql "$work/n1seeded" -- -v count="$seeded" <bench/backend/seed.sql >/dev/null
bash scripts/backend.sh explain "$work/n1seeded"
load "$work/n1seeded" "$work/seeded.json"

node -e '
  const [empty, seeded, count] = [require(process.argv[1]), require(process.argv[2]), process.argv[3]];
  const ratio = seeded.p50ms / empty.p50ms;
  console.log(`bench-backend: median send ${empty.p50ms} ms on an empty database, ` +
              `${seeded.p50ms} ms with ${count} installations stored (${(100 * (ratio - 1)).toFixed(0)} %)`);
  process.exit(ratio <= 1.2 ? 0 : 1);' "$work/empty.json" "$work/seeded.json" "$seeded"
