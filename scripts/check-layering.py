#!/usr/bin/env python3
"""Checks the includes of the tree against README's layering table.

The table under "## How the code is laid out" names, for every folder, the
library (or program) its files belong to and the libraries it may use. A file
may include the headers of its own folder's library, of the libraries its row
names and of what those may use in turn. Every C++ file below the checked
folders must lie in a folder of the table. Prints each reach the table does
not allow, and each file of src/ its folder's CMakeLists.txt does not list,
and exits non-zero when there is one.

Usage: check-layering.py [ROOT]   (ROOT: the repository, by default the one
this script lies in)
"""
import os
import re
import sys

CHECKED = ("src", "platform", "vdev", "driver", "plugins", "tools")
SECTION = "## How the code is laid out"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")


def read_table(readme):
    """Rows (folders, libraries, may use) of the first table in SECTION."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        start = lines.index(SECTION)
    except ValueError:
        sys.exit(f"check-layering: {readme} has no '{SECTION}' section")
    rows = []
    header = None
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = [c.lower() for c in cells]
            continue
        if set(line) <= set("|-: "):
            continue
        row = dict(zip(header, cells))
        folders = [f.rstrip("/") for f in TICKED.findall(row.get("folder", ""))]
        # The library cell names its libraries before its first colon.
        libraries = TICKED.findall(row.get("library", "").split(":")[0])
        may_use = TICKED.findall(row.get("may use", ""))
        if not folders or not libraries:
            sys.exit(f"check-layering: table row without folder or library: {line}")
        rows.append((folders, libraries, may_use))
    if header is None or not {"folder", "library", "may use"} <= set(header):
        sys.exit(f"check-layering: the table under '{SECTION}' needs the columns "
                 "folder, library, may use")
    return rows


def allowed_rows(rows):
    """For each row index, the row indexes its files may include from."""
    by_library = {}
    for i, (_, libraries, _) in enumerate(rows):
        for library in libraries:
            by_library[library] = i
    unknown = sorted({u for _, _, may in rows for u in may if u not in by_library})
    if unknown:
        sys.exit("check-layering: 'may use' names libraries without a row: "
                 + ", ".join(unknown))
    allowed = []
    for i in range(len(rows)):
        seen = {i}
        todo = [i]
        while todo:
            for used in rows[todo.pop()][2]:
                j = by_library[used]
                if j not in seen:
                    seen.add(j)
                    todo.append(j)
        allowed.append(seen)
    return allowed


def source_files(root):
    for top in CHECKED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def header_index(files):
    """'dir/Name.h' for every folder above a header, and 'Name.h', to its paths."""
    index = {}
    for path in files:
        if not path.endswith(".h"):
            continue
        parts = path.split("/")
        name = parts[-1]
        index.setdefault(name, set()).add(path)
        for folder in parts[:-1]:
            index.setdefault(f"{folder}/{name}", set()).add(path)
    return index


def unlisted_files(root, files):
    """Files of src/ that their folder's CMakeLists.txt does not name."""
    faults = []
    listings = {}
    for path in files:
        if not path.startswith("src/"):
            continue
        folder, name = os.path.split(path)
        if folder not in listings:
            try:
                with open(os.path.join(root, folder, "CMakeLists.txt"), encoding="utf-8") as f:
                    listings[folder] = set(re.findall(r"[\w.+-]+", f.read()))
            except FileNotFoundError:
                listings[folder] = set()
        if name not in listings[folder]:
            faults.append(f"{path}: not listed in {folder}/CMakeLists.txt")
    return faults


def row_of(path, rows):
    best, best_len = None, -1
    for i, (folders, _, _) in enumerate(rows):
        for folder in folders:
            if (path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = i, len(folder)
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    rows = read_table(os.path.join(root, "README.md"))
    allowed = allowed_rows(rows)
    files = list(source_files(root))
    index = header_index(files)
    faults = []
    for path in files:
        mine = row_of(path, rows)
        if mine is None:
            faults.append(f"{path}: its folder has no row in README's layering table")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                included = m.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
                if os.path.isfile(os.path.join(root, beside)):
                    targets = {beside}
                else:
                    targets = index.get(included, set())
                    if "/" not in included:
                        # A bare name from another folder comes through that
                        # library's own include folder: any one of its holders.
                        targets = {t for t in targets if row_of(t, rows) in allowed[mine]} or targets
                for target in sorted(targets)[:1]:
                    theirs = row_of(target, rows)
                    if theirs is not None and theirs not in allowed[mine]:
                        faults.append(
                            f"{path}:{number}: includes {included} ({target}, "
                            f"{'/'.join(rows[theirs][1])}), which "
                            f"{'/'.join(rows[mine][1])} may not use")
    faults += unlisted_files(root, files)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layering: {len(faults)} fault(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
