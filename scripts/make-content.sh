#!/usr/bin/env bash
# Regenerates the shipped stage tables and answer texts in content/ with the developer tool.
# Usage: scripts/make-content.sh [work-dir]   (JOBS=N to set the thread count)
# Seeds are fixed so that the same tool makes the same tables.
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
for entry in "${modes[@]}"; do
  read -r mode table answer tag count attempts seed <<<"$entry"
  dir="$work/$mode"
  rm -rf "$dir"
  mkdir -p "$dir"
  start=$(date +%s)
  "$dev" create-start --mode "$mode" --create-max "$attempts" --jobs "$jobs" --seed "$seed" \
    --data-dir "$dir" >/dev/null 2>"$dir/create.log"
  "$dev" build-table --mode "$mode" --count "$count" --output "$dir/$table" "$dir/StageData.txt" \
    2>"$dir/table.log"
  "$dev" "$answer" --table "$dir/$table" --jobs "$jobs" --data-dir "$dir" >/dev/null 2>&1
  end=$(date +%s)
  cp "$dir/$table" "content/$table"
  cp "$dir/AnswerData$tag.txt" "content/AnswerData$tag.txt"
  echo "$mode: $(wc -l <"content/$table") stages in $((end - start)) s with $jobs jobs"
  cat "$dir/table.log"
done
