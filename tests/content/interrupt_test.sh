#!/usr/bin/env bash
# Ctrl-C during create-start ends the run after the step under way: exit 0, "finish", whole pairs.
set -euo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$tool" create-start --mode normal66 --create-max 100000000 --allow-v 200 --jobs 4 \
  --data-dir "$dir" >"$dir/out" 2>"$dir/err" &
pid=$!
# Wait until boards are being written, so the stop lands mid-run.
for _ in $(seq 1 100); do
  [ -s "$dir/StageData.txt" ] && break
  sleep 0.1
done
kill -INT "$pid"
wait "$pid"
grep -qx finish "$dir/out"
lines=$(wc -l <"$dir/StageData.txt")
if [ $((lines % 2)) -ne 0 ] || [ "$lines" -eq 0 ]; then
  echo "StageData.txt has $lines line(s)" >&2
  exit 1
fi
# Every pair is a score line and a stage string.
awk 'NR % 2 == 1 && !/^-?[0-9.]+$/ { exit 1 } NR % 2 == 0 && !/^8\|8\|/ { exit 1 }' "$dir/StageData.txt"
