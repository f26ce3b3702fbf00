#!/usr/bin/env bash
# The same binary writes the same bytes in every tour. The second walk runs on one processor, so
# its worker threads (advert pictures) fall behind the frames as far as they ever do.
set -uo pipefail
program="$1" lang="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
one_cpu=()
if command -v taskset >/dev/null; then
  # The first processor this shell may use.
  one_cpu=(taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')")
fi
"$program" --tour "$dir/a" --lang "$lang" >/dev/null || exit 1
"${one_cpu[@]}" "$program" --tour "$dir/b" --lang "$lang" >/dev/null || exit 1
failures=0
for a in "$dir"/a/*.png; do
  name="$(basename "$a")"
  if ! cmp -s "$a" "$dir/b/$name"; then
    echo "$name differs between two walks" >&2
    failures=$((failures + 1))
  fi
done
[ "$(ls "$dir/a" | wc -l)" -eq "$(ls "$dir/b" | wc -l)" ] || { echo "the walks wrote different files" >&2; failures=$((failures + 1)); }
exit $((failures > 0))
