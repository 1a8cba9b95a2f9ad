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
if [ -x "$bin/ctrldesk-kx460" ]; then
  exec "$bin/ctrldesk-kx460" "$@"
elif [ -x "$bin/vqusb_cp" ]; then
  exec "$bin/vqusb_cp" "$@"
elif [ -x "$bin/kx460-vdev" ]; then
  echo "The editor is not built yet; starting the virtual KX460 (kx460-vdevctl talks to it)."
  exec "$bin/kx460-vdev" "$@"
else
  echo "Nothing to start yet." >&2
  exit 1
fi
