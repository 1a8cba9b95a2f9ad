#!/usr/bin/env bash
# Checks that every tracked *.cpp and *.h is formatted as .clang-format says.
# Lists the files that differ from clang-format's output and exits non-zero
# when there is any. Uses clang-format-14 if present, else clang-format (set
# CLANG_FORMAT to use another one).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
      cf=$candidate
      break
    fi
  done
fi
if [ -z "$cf" ] || ! command -v "$cf" >/dev/null 2>&1; then
  echo "check-format: neither clang-format-14 nor clang-format is on PATH;" \
       "install clang-format (scripts/setup-deps.sh does)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no tracked *.cpp or *.h files" >&2
  exit 2
fi

status=0
output=$(printf '%s\0' "${files[@]}" \
           | xargs -0 -n 64 "$cf" --dry-run --Werror --style=file 2>&1) || status=$?

if [ "$status" -eq 0 ]; then
  echo "check-format: ${#files[@]} files formatted ($("$cf" --version))"
  exit 0
fi

bad=$(printf '%s\n' "$output" \
        | sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*\[-Wclang-format-violations\]$/\1/p' \
        | sort -u)
if [ -z "$bad" ]; then
  # clang-format failed for another reason (a bad .clang-format, say).
  printf '%s\n' "$output" >&2
  echo "check-format: $cf failed" >&2
  exit 2
fi
echo "check-format: these files differ from $cf's output:" >&2
printf '%s\n' "$bad" | sed 's/^/  /' >&2
echo "check-format: $(printf '%s\n' "$bad" | wc -l) file(s); run" \
     "'$cf -i <file>' on them" >&2
exit 1
