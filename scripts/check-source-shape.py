#!/usr/bin/env python3
"""Fails when a source file grows past 700 lines or a function past 120.

Large files and long functions are where a change starts to touch more than
it means to; the limits keep each file to one job. Functions are found by the
project's brace style: a body opens with "{" alone on its line, right under
the signature, and closes with "}" at the same indentation.

Usage: check-source-shape.py ROOT   (checks ROOT/src, ROOT/tests, ROOT/bench, ROOT/fuzz)
"""
import pathlib
import re
import sys

MAX_FILE_LINES = 700
MAX_FUNCTION_LINES = 120
FOLDERS = ("src", "tests", "bench", "fuzz")
SUFFIXES = {".cpp", ".h"}


def long_functions(lines):
    i = 0
    while i < len(lines):
        opening = re.match(r"^( *)\{\s*$", lines[i])
        signature = lines[i - 1].rstrip() if i > 0 else ""
        if opening and ("(" in signature or ")" in signature) and not signature.endswith(";"):
            indent = opening.group(1)
            close = re.compile("^" + indent + r"\}")
            j = i + 1
            while j < len(lines) and not close.match(lines[j]):
                j += 1
            length = j - i + 1
            if length > MAX_FUNCTION_LINES:
                yield i, length, signature.strip()
            i = j
        i += 1


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            lines = path.read_text(errors="replace").split("\n")
            shown = path.relative_to(root)
            if len(lines) - 1 > MAX_FILE_LINES:
                problems.append(f"{shown}: {len(lines) - 1} lines (at most {MAX_FILE_LINES})")
            for line, length, signature in long_functions(lines):
                problems.append(f"{shown}:{line}: {signature} is {length} lines long (at most {MAX_FUNCTION_LINES})")
    for p in problems:
        print(p)
    if problems:
        print("Split these into parts with one job each.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
