#!/usr/bin/python3
"""Runs the installed Orca screen reader with its debug log written line by
line, so that a test reads what Orca spoke as soon as it speaks it (Orca's own
log file is block-buffered). Arguments are Orca's.
"""
import builtins
import runpy
import sys

_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
