#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test. Each test runs in a
# sandbox of its own (tests/run-isolated.sh), which starts Xvfb and a window
# manager for the tests that need a real display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KX460_BUILD_DIR:-$here/build}
"$here/scripts/setup-deps.sh"
# Every C++ file is formatted as .clang-format says.
"$here/scripts/check-format.sh"
# Every include keeps to README's layering table.
"$here/scripts/check-layering.py"
# A compiler warning fails the build here, whatever the environment says.
KX460_WERROR=ON "$here/scripts/build.sh"
# Static analysis over the project's sources (.clang-tidy says which checks).
"$here/scripts/clang-tidy.sh"
cd "$build"
ctest --output-on-failure -j"$(( $(nproc) > 8 ? 8 : $(nproc) ))" "$@"
