#!/usr/bin/python3
"""Reads a running program's accessibility tree over AT-SPI, as a screen
reader does, and prints it as JSON: one object per node with its name, role,
description, value (for value controls), states and children.

    read_tree.py PID [--wait SECONDS] [--root NAME]
    read_tree.py PID --press NAME
    read_tree.py PID --listen NAME --seconds N
    read_tree.py PID --focus NAME
    read_tree.py PID --walk KEY --count N

Waits until the program with process id PID shows up on the accessibility
bus. --root prints only the first subtree whose node has that name. --press
runs the first action of the first node with that name. --listen prints a
line "listening", then one JSON line per value change event of nodes with
that name (name, value, description, value text) for N seconds. --focus gives the
keyboard focus to the first node with that name. --walk presses KEY (an
xdotool key name) N times and prints, as JSON, the focus after each press:
its name, role and the names of the groups it lies in.
"""
import json
import sys
import time

import pyatspi


def find_application(pid, wait):
    deadline = time.monotonic() + wait
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)


def current_value(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def describe(node, depth=0):
    if depth > 40:
        return None
    states = node.getState().getStates()
    out = {
        "name": node.name or "",
        "role": node.getRoleName(),
        "description": node.description or "",
        "states": sorted(pyatspi.stateToString(s) for s in states),
        "children": [],
    }
    value = current_value(node)
    if value is not None:
        out["value"] = value
    try:
        attributes = dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)
    except Exception:
        attributes = {}
    if attributes:
        out["attributes"] = attributes
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        described = describe(child, depth + 1)
        if described is not None:
            out["children"].append(described)
    return out


def find_named(tree, name):
    if tree["name"] == name:
        return tree
    for child in tree["children"]:
        found = find_named(child, name)
        if found is not None:
            return found
    return None


def find_node(node, name, depth=0):
    if node.name == name:
        return node
    if depth > 40:
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        found = find_node(child, name, depth + 1)
        if found is not None:
            return found
    return None


def press(app, name):
    node = find_node(app, name)
    if node is None:
        print("no node named %r" % name, file=sys.stderr)
        return 1
    action = node.queryAction()
    if action.nActions < 1:
        print("%r has no action" % name, file=sys.stderr)
        return 1
    action.doAction(0)
    print("pressed %s" % name)
    return 0


def focus(app, name):
    node = find_node(app, name)
    if node is None:
        print("no node named %r" % name, file=sys.stderr)
        return 1
    if not node.queryComponent().grabFocus():
        print("%r took no focus" % name, file=sys.stderr)
        return 1
    print("focused %s" % name)
    return 0


def groups_of(node):
    names = []
    parent = node.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
        names.append(parent.name or "")
        parent = parent.parent
    return names


def walk(pid, key, count):
    import subprocess
    from gi.repository import GLib

    stops = []
    pending = {"presses": 0}

    def on_focus(event):
        source = event.source
        try:
            if not event.detail1 or source.get_process_id() != pid:
                return
            stops.append({"name": source.name or "", "role": source.getRoleName(),
                          "groups": groups_of(source)})
        except Exception:
            return

    def press():
        if pending["presses"] >= count:
            GLib.timeout_add(400, pyatspi.Registry.stop)
            return False
        pending["presses"] += 1
        subprocess.run(["xdotool", "key", key], check=False)
        return True

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(300, press)
    pyatspi.Registry.start()
    json.dump(stops, sys.stdout)
    return 0


def listen(pid, name, seconds):
    from gi.repository import GLib

    def on_event(event):
        source = event.source
        try:
            if source.name != name or source.get_process_id() != pid:
                return
            attributes = dict(a.split(":", 1) for a in source.getAttributes() if ":" in a)
            line = {
                "name": source.name,
                "value": source.queryValue().currentValue,
                "description": source.description or "",
                "valuetext": attributes.get("valuetext", ""),
            }
        except Exception:
            return
        print(json.dumps(line), flush=True)

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-value")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(args[0])
    wait = 20.0
    root = None
    if "--wait" in args:
        wait = float(args[args.index("--wait") + 1])
    if "--root" in args:
        root = args[args.index("--root") + 1]
    app = find_application(pid, wait)
    if app is None:
        print("no application with process id %d on the accessibility bus" % pid, file=sys.stderr)
        return 1
    if "--press" in args:
        return press(app, args[args.index("--press") + 1])
    if "--focus" in args:
        return focus(app, args[args.index("--focus") + 1])
    if "--walk" in args:
        count = int(args[args.index("--count") + 1]) if "--count" in args else 10
        return walk(pid, args[args.index("--walk") + 1], count)
    if "--listen" in args:
        seconds = float(args[args.index("--seconds") + 1]) if "--seconds" in args else 5.0
        return listen(pid, args[args.index("--listen") + 1], seconds)
    tree = describe(app)
    if root is not None:
        tree = find_named(tree, root)
        if tree is None:
            print("no node named %r" % root, file=sys.stderr)
            return 1
    json.dump(tree, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
