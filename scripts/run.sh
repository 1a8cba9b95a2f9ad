#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor on the virtual KX460.
# The driver component starts the virtual device (kx460-vdev) on its own when
# none is running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KX460_BUILD_DIR:-$here/build}
"$here/scripts/setup-deps.sh"
"$here/scripts/build.sh"
bin="$build/bin"
# The driver's installation record (system-scope settings "Path"), which the
# editor's Control Panel button reads to find vqusb_cp: a generated folder put
# first on XDG_CONFIG_DIRS names build/bin, without touching /etc.
sysconf="$build/xdg-system"
mkdir -p "$sysconf/Varnak"
printf '[General]\nPath=%s/\n' "$bin" > "$sysconf/Varnak/Varnak Quellmar USB Driver.conf"
export XDG_CONFIG_DIRS="$sysconf:${XDG_CONFIG_DIRS:-/etc/xdg}"
exec "$bin/ctrldesk-kx460" "$@"
