#!/usr/bin/env bash
# Every picture a guide names must be in the repository beside it, as a PNG file.
#   tests/docs/check-guide-images.sh docs/user-guide.md
set -u
guide="${1:?usage: $0 guide.md}"
[ -f "$guide" ] || { echo "no guide: $guide" >&2; exit 1; }
dir="$(dirname "$guide")"
names=$(grep -oE '!\[[^]]*\]\([^)]+\)' "$guide" | sed -E 's/.*\(([^)]+)\)/\1/')
[ -n "$names" ] || { echo "$guide names no picture" >&2; exit 1; }
missing=0
count=0
while IFS= read -r name; do
  count=$((count + 1))
  file="$dir/$name"
  if [ ! -f "$file" ]; then
    echo "missing: $name" >&2
    missing=$((missing + 1))
  elif [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "not a PNG: $name" >&2
    missing=$((missing + 1))
  fi
done <<< "$names"
echo "$count pictures named, $missing missing or damaged"
[ "$missing" -eq 0 ]
