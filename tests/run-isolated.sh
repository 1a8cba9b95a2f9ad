#!/usr/bin/env bash
# Runs one test program in a sandbox of its own: private XDG folders, HOME,
# device socket and device-family prefix. Tests marked as needing X get an Xvfb
# display of their own with a small window manager (1600x1200, or
# KX460_XVFB_SCREEN, for example 2400x1300x24).
set -u
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/kx460-test.XXXXXX")
chmod 700 "$sandbox"
mkdir -p "$sandbox"/{run,config,data,home,sysconfig,cache}
chmod 700 "$sandbox/run"
export XDG_RUNTIME_DIR="$sandbox/run"
export XDG_CONFIG_HOME="$sandbox/config"
export XDG_DATA_HOME="$sandbox/data"
export XDG_CACHE_HOME="$sandbox/cache"
export XDG_CONFIG_DIRS="$sandbox/sysconfig"
export HOME="$sandbox/home"
export KX460_VDEV_SOCKET="$sandbox/run/kx460-vdev.sock"
export KX460_DEVICE_PREFIX="test.kx460.$$.$RANDOM"
export KX460_TEST_SANDBOX="$sandbox"

xvfb_pid=""
wm_pid=""
# The processes this sandbox started, by pid: every process whose environment
# carries this sandbox's KX460_TEST_SANDBOX (the test and everything it
# started, detached daemons included, inherit it), this script excepted.
sandbox_pids() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    { tr '\0' '\n' < "$environ"; } 2>/dev/null | grep -qxF "KX460_TEST_SANDBOX=$sandbox" && echo "$pid"
  done
}
cleanup() {
  # End whatever the test left running in its sandbox: daemons, peers.
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
  local pids
  pids=$(sandbox_pids)
  [ -n "$pids" ] && kill $pids 2>/dev/null
  for f in "$sandbox"/run/*.pid; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null
  done
  rm -f /dev/shm/sem."${KX460_DEVICE_PREFIX}"* 2>/dev/null
  rm -rf "$sandbox"
}
trap cleanup EXIT

if [ "${KX460_NEEDS_X:-0}" = 1 ]; then
  unset QT_QPA_PLATFORM
  for n in $(seq 100 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${KX460_XVFB_SCREEN:-1600x1200x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      break
    fi
    xvfb_pid=""
  done
  if [ -z "$xvfb_pid" ]; then
    echo "run-isolated: could not start Xvfb" >&2
    exit 1
  fi
  if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.3
  fi
fi

"$@"
rc=$?
exit $rc
