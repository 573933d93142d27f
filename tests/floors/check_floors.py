#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every include under src/ runs down the floors written in cmake/Floors.cmake.

Scans every source file under src/ and reports an include that reaches a folder
on a higher floor, or one on the same floor that the including folder does not
name as its neighbour, or a Qt header from a module its floor does not link
(DITMORA_QT_<floor>; an empty list means no Qt at all).

Known violations may be listed in a baseline file, one "path -> target" a line.
The check fails on a violation that is not listed AND on a listed one that no
longer occurs, so the list can only shrink.

Usage: check_floors.py [--root DIR] [--floors FILE] [--baseline FILE] [--qt-include DIR] [--list]
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SET_COMMAND = re.compile(r"\bset\s*\(([^)]*)\)", re.IGNORECASE)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/.*|q\w+\.h)$")


class FloorMapError(Exception):
    pass


@dataclass(frozen=True)
class Violation:
    path: str      # relative to the root, with forward slashes
    line: int
    target: str    # the header as included: "ui/FormMain.h" or "<QTimer>"
    reason: str

    @property
    def key(self):
        return f"{self.path} -> {self.target}"

    def message(self):
        return f"{self.path}:{self.line}: includes {self.target}: {self.reason}"


class Floors:
    """The floor of each folder and the neighbours each may include."""

    def __init__(self, text, origin="Floors.cmake"):
        values = {}
        stripped = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
        for match in SET_COMMAND.finditer(stripped):
            words = match.group(1).split()
            if words:
                values[words[0]] = words[1:]
        order = values.get("DITMORA_FLOORS")
        if not order:
            raise FloorMapError(f"{origin}: no DITMORA_FLOORS list")
        self.names = order
        self.floor_of = {}
        for number, name in enumerate(order, start=1):
            for folder in values.get(f"DITMORA_FLOOR_{name}", []):
                if folder in self.floor_of:
                    raise FloorMapError(f"{origin}: folder {folder} is placed on two floors")
                self.floor_of[folder] = number
        self.beside = {}
        for key, folders in values.items():
            if not key.startswith("DITMORA_BESIDE_"):
                continue
            folder = key[len("DITMORA_BESIDE_"):]
            for other in folders:
                if folder not in self.floor_of or other not in self.floor_of:
                    raise FloorMapError(f"{origin}: {key} names a folder that has no floor")
                if self.floor_of[folder] != self.floor_of[other]:
                    raise FloorMapError(
                        f"{origin}: {key}: {other} is not on the floor of {folder}")
            self.beside[folder] = set(folders)
        # The Qt modules each floor links; a floor with no list is not checked.
        self.qt_modules = {}
        for key, modules in values.items():
            if key.startswith("DITMORA_QT_"):
                name = key[len("DITMORA_QT_"):]
                if name not in order:
                    raise FloorMapError(f"{origin}: {key} names no floor {name}")
                self.qt_modules[order.index(name) + 1] = set(modules)
        self.private = set(values.get("DITMORA_FLOOR_PRIVATE", []))
        cycle = self._cycle()
        if cycle:
            raise FloorMapError(
                f"{origin}: neighbours form a cycle: {' -> '.join(cycle)}")

    def _cycle(self):
        state = {}

        def visit(folder, trail):
            state[folder] = "open"
            for other in sorted(self.beside.get(folder, ())):
                if state.get(other) == "open":
                    return trail + [folder, other]
                if other not in state:
                    found = visit(other, trail + [folder])
                    if found:
                        return found
            state[folder] = "done"
            return None

        for folder in sorted(self.beside):
            if folder not in state:
                found = visit(folder, [])
                if found:
                    return found[found.index(found[-1]):]
        return None

    def describe(self, folder):
        number = self.floor_of[folder]
        return f"floor {number} ({self.names[number - 1]})"

    def judge(self, source, target, header=""):
        """Why `source` may not include `header` of folder `target`, or None when it may."""
        if source == target:
            return None
        low, high = self.floor_of[target], self.floor_of[source]
        if low > high:
            return (f"{source} is on {self.describe(source)}, {target} on "
                    f"{self.describe(target)}: an include must run down")
        if low < high:
            if header in self.private:
                return (f"{header} is private to {self.describe(target)}; "
                        f"{source} is on {self.describe(source)}")
            return None
        if target in self.beside.get(source, ()):
            return None
        allowed = ", ".join(sorted(self.beside.get(source, ()))) or "none"
        return (f"{source} and {target} are both on {self.describe(source)}, and "
                f"{source} may include only these beside it: {allowed}")


def strip_block_comments(lines):
    """The lines with /* ... */ comments blanked, so a commented-out include is not read."""
    inside = False
    for line in lines:
        out = []
        rest = line
        while rest:
            if inside:
                end = rest.find("*/")
                if end < 0:
                    rest = ""
                else:
                    inside = False
                    rest = rest[end + 2:]
            else:
                start = rest.find("/*")
                if start < 0:
                    out.append(rest)
                    rest = ""
                else:
                    out.append(rest[:start])
                    inside = True
                    rest = rest[start + 2:]
        yield "".join(out)


def folder_of_include(src, file_dir, quote, header):
    """The src/ folder a header lives in, or None for a header from elsewhere."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.normpath(os.path.join(file_dir, header)))
    candidates.append(os.path.normpath(os.path.join(src, header)))
    for candidate in candidates:
        relative = os.path.relpath(candidate, src)
        if relative.startswith(".."):
            continue
        parts = relative.split(os.sep)
        if len(parts) > 1 and os.path.exists(candidate):
            return parts[0], "/".join(parts)
    # A header that does not exist (yet) is still placed by its first folder.
    parts = header.replace("\\", "/").split("/")
    if len(parts) > 1 and os.path.isdir(os.path.join(src, parts[0])):
        return parts[0], header
    return None


DEFAULT_QT_INCLUDES = ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6",
                       "/usr/include/qt6")


def qt_module_of(header, qt_include):
    """The Qt module ("Widgets") whose headers hold `header`, or None when not found."""
    if header.startswith("Qt") and "/" in header:
        return header.split("/", 1)[0][2:]
    if not qt_include or not os.path.isdir(qt_include):
        return None
    for entry in sorted(os.listdir(qt_include)):
        if entry.startswith("Qt") and os.path.exists(os.path.join(qt_include, entry, header)):
            return entry[2:]
    return None


def judge_qt(floors, source, header, qt_include):
    """Why `source` may not include the Qt header, or None when it may."""
    allowed = floors.qt_modules.get(floors.floor_of[source])
    if allowed is None:
        return None
    if not allowed:
        return f"{source} is on {floors.describe(source)}, which is built without Qt"
    module = qt_module_of(header, qt_include)
    if module is None or module in allowed:
        return None
    return (f"<{header}> is Qt{module}; {source} is on {floors.describe(source)}, which links "
            f"only {', '.join('Qt' + m for m in sorted(allowed))}")


def scan(root, floors, qt_include=None):
    """Every violation under root/src, and the src/ folders that have no floor."""
    src = os.path.join(root, "src")
    violations = []
    unplaced = []
    for folder in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, folder)) and folder not in floors.floor_of:
            unplaced.append(folder)
    for directory, subdirs, files in os.walk(src):
        subdirs.sort()
        relative_dir = os.path.relpath(directory, src)
        if relative_dir == ".":
            continue
        source = relative_dir.split(os.sep)[0]
        if source not in floors.floor_of:
            continue
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            shown = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as handle:
                lines = list(strip_block_comments(handle.read().splitlines()))
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, header = match.groups()
                placed = folder_of_include(src, directory, quote, header)
                if placed and placed[0] not in floors.floor_of:
                    continue  # a folder without a floor, reported once above
                if placed:
                    target, written = placed
                    reason = floors.judge(source, target, written)
                    if reason:
                        violations.append(Violation(shown, number, written, reason))
                elif QT_HEADER.match(header):
                    reason = judge_qt(floors, source, header, qt_include)
                    if reason:
                        violations.append(Violation(shown, number, f"<{header}>", reason))
    return violations, unplaced


def read_baseline(path):
    if not path or not os.path.exists(path):
        return []
    entries = []
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.split("#", 1)[0].strip()
            if line:
                entries.append(" ".join(line.split()))
    return entries


def check(root, floors_file, baseline_file, out=sys.stdout, qt_include=None):
    """Prints what is wrong; returns the exit status (0 when the house is in order)."""
    try:
        with open(floors_file, encoding="utf-8") as handle:
            floors = Floors(handle.read(), os.path.relpath(floors_file, root))
    except (OSError, FloorMapError) as error:
        print(f"error: {error}", file=out)
        return 2
    violations, unplaced = scan(root, floors, qt_include)
    failed = False
    for folder in unplaced:
        print(f"src/{folder}: this folder has no floor: place it in "
              f"{os.path.relpath(floors_file, root)}", file=out)
        failed = True
    known = read_baseline(baseline_file)
    seen = set()
    for violation in violations:
        seen.add(violation.key)
        if violation.key not in known:
            print(violation.message(), file=out)
            failed = True
    stale = [entry for entry in known if entry not in seen]
    for entry in stale:
        print(f"{os.path.relpath(baseline_file, root)}: \"{entry}\" no longer occurs: "
              f"remove it from the list", file=out)
        failed = True
    if not failed:
        print(f"every include runs down ({len(known)} known exceptions left)", file=out)
    return 1 if failed else 0


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_root = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=default_root, help="source tree (holds src/)")
    parser.add_argument("--floors", help="floor map (default ROOT/cmake/Floors.cmake)")
    parser.add_argument("--baseline", help="known violations (default: beside this script)")
    parser.add_argument("--qt-include", help="Qt's header folder (holds QtCore/, QtWidgets/...)")
    parser.add_argument("--list", action="store_true",
                        help="print every violation in the baseline's form and exit")
    args = parser.parse_args(argv)
    floors_file = args.floors or os.path.join(args.root, "cmake", "Floors.cmake")
    baseline_file = args.baseline or os.path.join(here, "baseline.txt")
    qt_include = args.qt_include or next(
        (path for path in DEFAULT_QT_INCLUDES if os.path.isdir(path)), None)
    if args.list:
        with open(floors_file, encoding="utf-8") as handle:
            floors = Floors(handle.read())
        violations, _ = scan(args.root, floors, qt_include)
        for key in dict.fromkeys(v.key for v in violations):
            print(key)
        return 0
    return check(args.root, floors_file, baseline_file, qt_include=qt_include)


if __name__ == "__main__":
    sys.exit(main())
