#!/usr/bin/env bash
# The tool never reports success on failure: each case names the exit status it must give.
set -uo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
expect() {  # expect STATUS NAME COMMAND...
  local want="$1" name="$2"
  shift 2
  "$@" >"$dir/out" 2>"$dir/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$name: exit $got, wanted $want; stderr: $(cat "$dir/err")" >&2
    failures=$((failures + 1))
  fi
}

echo x >"$dir/blocker"
expect 1 "create-start, unwritable folder" \
  "$tool" create-start --mode normal66 --create-max 50 --allow-v -1 --seed 1 --data-dir "$dir/blocker/sub"
grep -q "cannot write" "$dir/err" || { echo "create-start: no reason given" >&2; failures=$((failures + 1)); }

mkdir -p "$dir/answers"
printf '{"origin":{"y":1,"x":1},"target":{"y":1,"x":2},"root":[]}\nnot json\n' >"$dir/answers/AnswerData.txt"
expect 2 "load-answer, malformed line" "$tool" load-answer --data-dir "$dir/answers"
grep -q "line 2" "$dir/err" || { echo "load-answer: the bad line is not named" >&2; failures=$((failures + 1)); }
expect 1 "load-answer, missing file" "$tool" load-answer --data-dir "$dir/none"

stage="$("$tool" random-board --mode normal66 --seed 3)"
for score in nan inf -inf 2.5abc 0x10 " 3"; do
  printf '%s\n%s\n' "$score" "$stage" >"$dir/gen.txt"
  expect 2 "build-table, score '$score'" "$tool" build-table --mode normal66 --output "$dir/t.txt" "$dir/gen.txt"
done
printf '412.5\r\n%s\r\n' "$stage" >"$dir/crlf.txt"
expect 0 "build-table, CR LF lines" "$tool" build-table --mode normal66 --output "$dir/t.txt" "$dir/crlf.txt"
if [ "$(tail -1 "$dir/t.txt")" != "$stage" ]; then
  echo "build-table: the CR LF stage was not kept as written" >&2
  failures=$((failures + 1))
fi

printf '4|4|0,0,0,0,0,1,1,0,0,2,2,0,0,0,0,0\n' >"$dir/table.txt"
for run in 1 2; do
  expect 0 "create-answer-big, run $run" "$tool" create-answer-big --table "$dir/table.txt" --data-dir "$dir/answers"
done
if [ "$(wc -l <"$dir/answers/AnswerDataB.txt")" -ne 1 ]; then
  echo "create-answer-big: a second run left a second copy" >&2
  failures=$((failures + 1))
fi

# A valid board larger than a board can be: refused at once, with the largest size named.
awk 'BEGIN { n = 300; printf "%d|%d|", n, n
  for (i = 0; i < n * n; ++i) { y = int(i / n); x = i % n
    v = (y == 0 || x == 0 || y == n - 1 || x == n - 1) ? 0 : int(((y - 1) * (n - 2) + x - 1) / 2) % 37 + 1
    printf "%s%d", (i ? "," : ""), v } }' >"$dir/huge.txt"
expect 2 "solve, a 300x300 board" timeout 30 "$tool" solve - <"$dir/huge.txt"
grep -q "larger than a board can be (32x32)" "$dir/err" || {
  echo "solve: the size limit is not named: $(cat "$dir/err")" >&2
  failures=$((failures + 1))
}

expect 2 "usage, missing argument" "$tool" solve
expect 2 "usage, unknown command" "$tool" no-such-command
expect 2 "usage, bad number" "$tool" random-board --count x
expect 0 "help" "$tool" --help
exit $((failures > 0))
