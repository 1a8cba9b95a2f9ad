#!/usr/bin/env bash
# Configures and builds the project into ./build (or $KX460_BUILD_DIR), with
# warnings as errors (KX460_WERROR=OFF in the environment turns that off).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KX460_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKX460_WERROR="${KX460_WERROR:-ON}" >/dev/null
cmake --build "$build" -j"${KX460_JOBS:-$(nproc)}"
