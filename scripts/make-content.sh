#!/usr/bin/env bash
# Regenerates the shipped stage tables and answer texts in content/ with the developer tool.
# Usage: scripts/make-content.sh [work-dir]   (JOBS=N to set the thread count of each mode)
# Seeds are fixed so that the same tool makes the same tables, whatever the thread count.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
work="${1:-$(mktemp -d)}"
jobs="${JOBS:-$(nproc)}"
# DEV=path/to/pairpath-dev uses an existing build of the tool.
dev="${DEV:-}"
if [ -z "$dev" ]; then
  bash scripts/build.sh release --target pairpath-dev >/dev/null
  dev="$root/build/release/tools/pairpath-dev/pairpath-dev"
fi

# mode, table file, answer command, tag, stages, attempts, seed
modes=(
  "normal66 normal66.txt create-answer-min M 825 60000 6601"
  "block77 block77.txt create-answer-block S 379 9000 7701"
  "normal88 normal88.txt create-answer-big B 53 10000 8801"
)

# One mode from start boards to answers, in its own folder of the work dir.
make_mode() {
  local mode="$1" table="$2" answer="$3" count="$5" attempts="$6" seed="$7"
  local dir="$work/$mode"
  local start end
  start=$(date +%s)
  "$dev" create-start --mode "$mode" --create-max "$attempts" --jobs "$jobs" --seed "$seed" \
    --data-dir "$dir" >/dev/null 2>"$dir/create.log"
  "$dev" build-table --mode "$mode" --count "$count" --output "$dir/$table" "$dir/StageData.txt" \
    2>"$dir/table.log"
  "$dev" "$answer" --table "$dir/$table" --jobs "$jobs" --data-dir "$dir" >/dev/null \
    2>"$dir/answer.log"
  end=$(date +%s)
  echo "$((end - start))" >"$dir/seconds"
}

# The modes share no files, so they run side by side: the cores one mode leaves idle near its
# end go to the others. Each runs in a process group of its own, so that a failure or Ctrl-C
# stops every tool still running.
set -m
pids=()
stop_all() {
  for pid in "${pids[@]}"; do
    kill -- "-$pid" 2>/dev/null || true
  done
}
trap 'stop_all; exit 130' INT TERM
for entry in "${modes[@]}"; do
  read -r mode _ <<<"$entry"
  rm -rf "${work:?}/$mode"
  mkdir -p "$work/$mode"
  # shellcheck disable=SC2086 # the entry's fields are the function's arguments
  make_mode $entry &
  pids+=($!)
done
failed=0
for _ in "${pids[@]}"; do
  if ! wait -n; then
    failed=1
    stop_all
  fi
done 2>/dev/null
if [ "$failed" -ne 0 ]; then
  for entry in "${modes[@]}"; do
    read -r mode _ <<<"$entry"
    [ -f "$work/$mode/seconds" ] || echo "$mode: not finished, see $work/$mode/*.log" >&2
  done
  echo "content generation failed; content/ is unchanged" >&2
  exit 1
fi

# content/ changes only once every mode has made its files.
for entry in "${modes[@]}"; do
  read -r mode table _ tag _ <<<"$entry"
  cp "$work/$mode/$table" "content/$table"
  cp "$work/$mode/AnswerData$tag.txt" "content/AnswerData$tag.txt"
  echo "$mode: $(wc -l <"content/$table") stages in $(cat "$work/$mode/seconds") s with $jobs jobs"
  cat "$work/$mode/table.log"
done
