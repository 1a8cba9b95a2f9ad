#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: the bugprone and concurrency checks) over
# every source file of the project in the build's compile_commands.json, in
# parallel; prints the findings and fails when there is any. Needs a build
# (./scripts/build.sh) for the generated headers. KX460_TIDY_JOBS sets the
# number of jobs (all processors by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${KX460_BUILD_DIR:-$here/build}" && pwd)
folders='src|params|protocol|platform|vdev|driver|plugins|tools|tests|bench'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s)
status=0
"${RUN_CLANG_TIDY:-run-clang-tidy}" -clang-tidy-binary "${CLANG_TIDY:-clang-tidy}" \
  -p "$build" -j "${KX460_TIDY_JOBS:-$(nproc)}" -quiet \
  -header-filter="^($here/($folders)/|$build/include/)" \
  "^$here/($folders)/" >"$log" 2>&1 || status=$?
# Without the colour codes and the lines that name each run or count what
# was filtered out.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -Ev '^(clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter)' ||
  true
echo "clang-tidy: $(grep -c '^clang-tidy' "$log") files in $(( $(date +%s) - start )) s"
exit "$status"
