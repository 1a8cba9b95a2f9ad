#!/usr/bin/env bash
# Takes the manual's pictures afresh: runs the tests that take the screenshots
# the chapters of docs/manual/en name ("../../screenshots/NAME.png") and copies
# those screenshots from the build tree into docs/screenshots. The pictures are
# never edited by hand; the labelled ones are drawn by the build from these
# (tools/manualgen). Needs a configured build (./scripts/build.sh first).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KX460_BUILD_DIR:-$here/build}
say() { printf 'manual-pictures.sh: %s\n' "$*"; }

mapfile -t names < <(grep -ohE 'screenshots/[A-Za-z0-9_.@-]+\.png' "$here"/docs/manual/*/*.md |
                     sed 's#screenshots/##; s#\.png$##' | sort -u)
# The tests that take them: every test source that names one of them.
tests=()
for name in "${names[@]}"; do
  for source in $(grep -rlE "[\"/]$name(\.png)?\"" "$here/tests" --include='*.cpp'); do
    tests+=("$(basename "$source" .cpp)")
  done
done
mapfile -t tests < <(printf '%s\n' "${tests[@]}" | sort -u)
say "building, then running ${tests[*]}"
cmake --build "$build" -j"${KX460_JOBS:-4}" | tail -3
regex=$(printf '^%s$|' "${tests[@]}")
(cd "$build" && ctest -R "${regex%|}" --output-on-failure) || say "some of these tests failed; their pictures may be old"

missing=0
for name in "${names[@]}"; do
  shot=$(ls -t "$build"/tests/*/screenshots/"$name".png 2>/dev/null | head -1 || true)
  if [ -z "$shot" ]; then
    say "no test took $name.png"
    missing=1
    continue
  fi
  cp "$shot" "$here/docs/screenshots/$name.png"
done
say "copied ${#names[@]} pictures into docs/screenshots"
exit $missing
