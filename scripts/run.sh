#!/usr/bin/env bash
# Installs what is missing, builds what the editor needs (not the tests), and starts the
# editor on the virtual KX460. The driver component starts the virtual device
# (kx460-vdev) on its own when none is running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KX460_BUILD_DIR:-$here/build}
jobs=${KX460_JOBS:-$(nproc)}
say() { printf 'run.sh: %s\n' "$*"; }

say "checking the Debian packages of scripts/setup-deps.sh (installs the missing ones)"
"$here/scripts/setup-deps.sh"
say "configuring $build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
say "building the editor, the driver component, the virtual device, its command line and control panel, the effect plug-ins with the factory presets, the manual ($jobs jobs; the tests are left out)"
cmake --build "$build" --target kx460-editor -j"$jobs"
bin="$build/bin"
# The driver's installation record (system-scope settings "Path"), which the
# editor's Control Panel button reads to find vqusb_cp: a generated folder put
# first on XDG_CONFIG_DIRS names build/bin, without touching /etc.
sysconf="$build/xdg-system"
mkdir -p "$sysconf/Varnak"
printf '[General]\nPath=%s/\n' "$bin" > "$sysconf/Varnak/Varnak Quellmar USB Driver.conf"
export XDG_CONFIG_DIRS="$sysconf:${XDG_CONFIG_DIRS:-/etc/xdg}"
say "starting $bin/ctrldesk-kx460 (the virtual device starts with it; '$bin/kx460-vdevctl quit' ends the device)"
exec "$bin/ctrldesk-kx460" "$@"
