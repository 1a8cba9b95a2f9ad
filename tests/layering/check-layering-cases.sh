#!/usr/bin/env bash
# scripts/check-layering.py on the tree (it must pass) and on small trees of
# its own making, one fault each (each must fail with the fault named).
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
check="$here/scripts/check-layering.py"
work=$(mktemp -d "${TMPDIR:-/tmp}/kx460-layering.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! out=$("$check" "$here" 2>&1); then
  fail "the tree breaks its own layering table:"
  echo "$out"
fi

# A tree with a bottom library, a core library above it and a gui library
# above that, each file including only what its row allows.
make_tree() {
  local root=$1
  mkdir -p "$root"/src/base "$root"/src/thing/core "$root"/src/thing/gui "$root"/platform
  cat >"$root/README.md" <<'TABLE'
## How the code is laid out

| folder | library | may use |
|---|---|---|
| `platform` | `base0` | nothing |
| `src/base` | `base`: the bottom | `base0` |
| `src/thing/core` | `core`: no widgets | `base` |
| `src/thing/gui` | `gui`: widgets | `core` |

## Next section
TABLE
  echo 'B.h' >"$root/src/base/CMakeLists.txt"
  echo 'Core.cpp Core.h' >"$root/src/thing/core/CMakeLists.txt"
  echo 'Gui.cpp Gui.h' >"$root/src/thing/gui/CMakeLists.txt"
  echo '#pragma once' >"$root/platform/P.h"
  printf '#pragma once\n#include "platform/P.h"\n' >"$root/src/base/B.h"
  printf '#pragma once\n#include "base/B.h"\n' >"$root/src/thing/core/Core.h"
  printf '#include "Core.h"\n' >"$root/src/thing/core/Core.cpp"
  printf '#pragma once\n#include "thing/Core.h"\n' >"$root/src/thing/gui/Gui.h"
  printf '#include "Gui.h"\n#include "platform/P.h"\n' >"$root/src/thing/gui/Gui.cpp"
}

# case name | what to change in the tree | what the check must say
expect_fault() {
  local name=$1 change=$2 message=$3
  local root="$work/$name"
  make_tree "$root"
  (cd "$root" && eval "$change")
  if out=$("$check" "$root" 2>&1); then
    fail "$name: passed"
  elif ! grep -qF -- "$message" <<<"$out"; then
    fail "$name: does not say '$message':"
    echo "$out"
  fi
}

make_tree "$work/clean"
if ! out=$("$check" "$work/clean" 2>&1); then
  fail "clean: a tree that keeps to its table fails:"
  echo "$out"
fi

expect_fault core-includes-gui \
  "printf '#include \"thing/Gui.h\"\n' >>src/thing/core/Core.cpp" \
  'src/thing/core/Core.cpp:2: includes thing/Gui.h (src/thing/gui/Gui.h, gui), which core may not use'
expect_fault bottom-includes-core \
  "printf '#include \"thing/Core.h\"\n' >>src/base/B.h" \
  'src/base/B.h:3: includes thing/Core.h'
expect_fault bare-name-from-above \
  "printf '#include \"Gui.h\"\n' >>src/thing/core/Core.h" \
  'includes Gui.h (src/thing/gui/Gui.h, gui), which core may not use'
expect_fault folder-without-row \
  "mkdir -p src/stray && echo '#include \"base/B.h\"' >src/stray/S.cpp" \
  'src/stray/S.cpp: its folder has no row'
expect_fault file-not-listed \
  "touch src/thing/gui/Extra.cpp" \
  'src/thing/gui/Extra.cpp: not listed in src/thing/gui/CMakeLists.txt'
expect_fault unknown-library \
  "sed -i 's/| \`base\` |\$/| \`nosuch\` |/; s/| \`core\` |\$/| \`nosuch\` |/' README.md" \
  "'may use' names libraries without a row: nosuch"

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all layering cases passed"
