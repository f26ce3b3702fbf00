#!/usr/bin/env bash
# An input the tool cannot read is an I/O failure (status 1), never a usage error or a hang: every
# command that reads a file, a folder or stdin, against a missing path, a folder and a pipe.
set -uo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

mkdir "$dir/folder"
mkfifo "$dir/fifo"
# Content folders whose stage table is each kind of unreadable input.
for kind in missing folder fifo; do
  mkdir "$dir/content-$kind"
  printf '\n' >"$dir/content-$kind/AnswerDataM.txt"
done
mkdir "$dir/content-folder/normal66.txt"
mkfifo "$dir/content-fifo/normal66.txt"
# Data folders whose AnswerData.txt is each kind.
for kind in missing folder fifo; do mkdir "$dir/data-$kind"; done
mkdir "$dir/data-folder/AnswerData.txt"
mkfifo "$dir/data-fifo/AnswerData.txt"

# Each row: the command with INPUT where the path of that kind goes (or stdin, for "-").
commands=(
  "build-table --mode normal66 --output $dir/t.txt INPUT"
  "create-answer-min --table INPUT --data-dir $dir/answers"
  "create-answer-big --table INPUT --data-dir $dir/answers"
  "check-content --jobs 1 --dir CONTENT"
  "load-answer --data-dir DATA"
  "solve - <INPUT"
  "pairs - <INPUT"
  "board - <INPUT"
  "shape - <INPUT"
  "diff - 1:1 <INPUT"
  "erase - 1:1 1:2 <INPUT"
)
for kind in missing folder fifo; do
  for command in "${commands[@]}"; do
    # Stdin is never missing (the shell refuses first), and a pipe there is ordinary input.
    if [ "$kind" != folder ] && [[ "$command" == *"<INPUT"* ]]; then continue; fi
    line="${command//INPUT/$dir/$kind}"
    line="${line//CONTENT/$dir/content-$kind}"
    line="${line//DATA/$dir/data-$kind}"
    # shellcheck disable=SC2086
    timeout 20 bash -c "\"\$0\" $line" "$tool" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ "$got" -ne 1 ]; then
      echo "$kind: pairpath-dev $line: exit $got, wanted 1; stderr: $(cat "$dir/err")" >&2
      failures=$((failures + 1))
    elif ! grep -q "cannot" "$dir/err"; then
      echo "$kind: pairpath-dev $line: no reason given: $(cat "$dir/err")" >&2
      failures=$((failures + 1))
    fi
  done
done
exit $((failures > 0))
