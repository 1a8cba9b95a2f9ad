#!/usr/bin/env bash
# Builds the Debian package ctrldesk-kx460_<version>_<arch>.deb with
# dpkg-buildpackage from a clean copy of this tree's files (no build folder
# leaks in) and puts it, with its .buildinfo and .changes, into OUT
# (default: build/package, or $KX460_BUILD_DIR/package).
#   ./scripts/package.sh [OUT]
# Install it with `sudo apt install ./build/package/ctrldesk-kx460_*.deb`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-${KX460_BUILD_DIR:-$here/build}/package}
"$here/scripts/setup-deps.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kx460-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/ctrldesk-kx460
mkdir "$src"
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git tracks and the new ones it does not ignore.
  (cd "$here" && git ls-files -z --cached --others --exclude-standard) |
    while IFS= read -r -d '' file; do
      [ -e "$here/$file" ] || continue
      mkdir -p "$src/$(dirname "$file")"
      cp -a "$here/$file" "$src/$file"
    done
else
  tar -C "$here" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$src" -xf -
fi

cd "$src"
export DEB_BUILD_OPTIONS="parallel=${KX460_JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
dpkg-buildpackage -us -uc -b
mkdir -p "$out"
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$out"/
ls -1 "$out"/*.deb
