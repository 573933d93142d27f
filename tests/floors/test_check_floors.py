#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The floor check catches what it is there to catch, on small trees and on the real one."""

import io
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_floors  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REAL_ROOT = os.path.dirname(os.path.dirname(HERE))

FLOORS = """
set(DITMORA_FLOORS ground logic top)
set(DITMORA_FLOOR_ground base)     # a comment
set(DITMORA_FLOOR_logic low high
    other)
set(DITMORA_FLOOR_top app)
set(DITMORA_BESIDE_high low)
set(DITMORA_QT_ground)
set(DITMORA_QT_logic Core)
set(DITMORA_FLOOR_PRIVATE low/Hub.h)
"""


def make_tree(root, files, floors=FLOORS, baseline=""):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as handle:
            handle.write(text)
    os.makedirs(os.path.join(root, "cmake"), exist_ok=True)
    with open(os.path.join(root, "cmake", "Floors.cmake"), "w", encoding="utf-8") as handle:
        handle.write(floors)
    with open(os.path.join(root, "baseline.txt"), "w", encoding="utf-8") as handle:
        handle.write(baseline)


# A Qt header folder of two modules, so the module rule needs no Qt installed.
QT_HEADERS = {"qt/QtCore/QString": "", "qt/QtCore/QObject": "", "qt/QtWidgets/QWidget": ""}


def run_check(root):
    out = io.StringIO()
    qt_include = os.path.join(root, "qt")
    if not os.path.isdir(qt_include):
        qt_include = next((path for path in check_floors.DEFAULT_QT_INCLUDES
                           if os.path.isdir(path)), None)
    status = check_floors.check(root, os.path.join(root, "cmake", "Floors.cmake"),
                                os.path.join(root, "baseline.txt"), out, qt_include=qt_include)
    return status, out.getvalue()


# Every folder has one header, so any include of "<folder>/X.h" resolves.
HEADERS = {f"src/{folder}/X.h": "#pragma once\n" for folder in ("base", "low", "high", "other", "app")}
HEADERS["src/low/Hub.h"] = "#pragma once\n"


class IncludeCases(unittest.TestCase):
    CASES = [
        # (name, file, text, expected status, texts the report must contain)
        ("down is fine", "src/app/A.cpp", '#include "base/X.h"\n#include "high/X.h"\n', 0, []),
        ("own folder is fine", "src/low/A.cpp", '#include "X.h"\n#include "low/X.h"\n', 0, []),
        ("up fails with file, line and both floors", "src/base/A.cpp",
         '// first line\n#include "app/X.h"\n', 1,
         ["src/base/A.cpp:2:", "app/X.h", "floor 1 (ground)", "floor 3 (top)"]),
        ("up through angle brackets", "src/low/A.h", "#include <app/X.h>\n", 1,
         ["src/low/A.h:1:", "floor 2 (logic)", "floor 3 (top)"]),
        ("up through a relative path", "src/low/A.cpp", '#include "../app/X.h"\n', 1,
         ["src/low/A.cpp:1:", "app/X.h"]),
        ("up to a header not written yet", "src/low/A.cpp", '#include "app/Later.h"\n', 1,
         ["app/Later.h"]),
        ("sideways to a named neighbour", "src/high/A.cpp", '#include "low/X.h"\n', 0, []),
        ("sideways the other way", "src/low/A.cpp", '#include "high/X.h"\n', 1,
         ["both on floor 2 (logic)", "may include only these beside it: none"]),
        ("sideways to a folder not named", "src/high/A.cpp", '  #  include "other/X.h"\n', 1,
         ["src/high/A.cpp:1:", "may include only these beside it: low"]),
        ("Qt on a floor without Qt", "src/base/A.cpp", "#include <QString>\n#include <vector>\n", 1,
         ["src/base/A.cpp:1:", "<QString>", "without Qt"]),
        ("Qt module path on a floor without Qt", "src/base/A.h", "#include <QtCore/QObject>\n", 1,
         ["<QtCore/QObject>"]),
        ("Qt above the ground", "src/low/A.cpp", "#include <QString>\n", 0, []),
        ("a Qt module the floor does not link", "src/high/A.h", "#include <QObject>\n#include <QWidget>\n", 1,
         ["src/high/A.h:2:", "<QWidget> is QtWidgets", "links only QtCore"]),
        ("any Qt module on a floor with no list", "src/app/A.cpp", "#include <QWidget>\n", 0, []),
        ("commented out", "src/base/A.cpp",
         '// #include "app/X.h"\n/* #include "app/X.h"\n#include "app/X.h" */\n', 0, []),
        ("a generated header without a folder", "src/base/A.cpp", '#include "Version.h"\n', 0, []),
        ("a private header from the floor above", "src/app/A.cpp", '#include "low/Hub.h"\n', 1,
         ["src/app/A.cpp:1:", "low/Hub.h is private to floor 2 (logic)", "floor 3 (top)"]),
        ("a private header beside it", "src/high/A.cpp", '#include "low/Hub.h"\n', 0, []),
        ("a private header in its own folder", "src/low/A.cpp", '#include "Hub.h"\n', 0, []),
    ]

    def test_cases(self):
        for name, path, text, status, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, {**HEADERS, **QT_HEADERS, path: text})
                got, report = run_check(root)
                self.assertEqual(got, status, report)
                for part in expected:
                    self.assertIn(part, report)


class MapAndBaseline(unittest.TestCase):
    def test_a_listed_violation_passes_and_a_new_one_still_fails(self):
        with tempfile.TemporaryDirectory() as root:
            files = {**HEADERS, "src/base/A.cpp": '#include "app/X.h"\n',
                     "src/low/B.cpp": '#include "high/X.h"\n'}
            make_tree(root, files, baseline="# known\nsrc/base/A.cpp  ->  app/X.h\n")
            status, report = run_check(root)
            self.assertEqual(status, 1)
            self.assertNotIn("src/base/A.cpp", report)
            self.assertIn("src/low/B.cpp:1:", report)

    def test_a_listed_violation_that_is_gone_fails_so_the_list_only_shrinks(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**HEADERS, "src/base/A.cpp": "\n"},
                      baseline="src/base/A.cpp -> app/X.h\n")
            status, report = run_check(root)
            self.assertEqual(status, 1)
            self.assertIn('"src/base/A.cpp -> app/X.h" no longer occurs', report)

    def test_a_new_folder_must_be_placed(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**HEADERS, "src/band/Band.h": '#include "base/X.h"\n',
                             "src/app/A.cpp": '#include "band/Band.h"\n'})
            status, report = run_check(root)
            self.assertEqual(status, 1)
            self.assertIn("src/band: this folder has no floor", report)

    def test_a_broken_map_is_refused(self):
        maps = {
            "cycle": FLOORS + "set(DITMORA_BESIDE_low other)\nset(DITMORA_BESIDE_other high)\n",
            "neighbour on another floor": FLOORS + "set(DITMORA_BESIDE_app base)\n",
            "folder on two floors": FLOORS + "set(DITMORA_FLOOR_top app base)\n",
            "no order": "set(DITMORA_FLOOR_top app)\n",
        }
        expected = {"cycle": "cycle", "neighbour on another floor": "not on the floor",
                    "folder on two floors": "two floors", "no order": "no DITMORA_FLOORS"}
        for name, text in maps.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, HEADERS, floors=text)
                status, report = run_check(root)
                self.assertEqual(status, 2, report)
                self.assertIn(expected[name], report)


class RealTree(unittest.TestCase):
    """The project's own map and list, on a copy of its sources."""

    def copy(self, root):
        shutil.copytree(os.path.join(REAL_ROOT, "src"), os.path.join(root, "src"))
        os.makedirs(os.path.join(root, "cmake"))
        shutil.copy(os.path.join(REAL_ROOT, "cmake", "Floors.cmake"),
                    os.path.join(root, "cmake", "Floors.cmake"))
        shutil.copy(os.path.join(HERE, "baseline.txt"), os.path.join(root, "baseline.txt"))

    def test_a_planted_upward_include_fails(self):
        with tempfile.TemporaryDirectory() as root:
            self.copy(root)
            self.assertEqual(run_check(root)[0], 0, run_check(root)[1])
            table = os.path.join(root, "src", "morse", "MorseTable.cpp")
            with open(table, "a", encoding="utf-8") as handle:
                handle.write('#include "ui/FormMain.h"\n')
            status, report = run_check(root)
            self.assertEqual(status, 1)
            self.assertIn("src/morse/MorseTable.cpp:", report)
            self.assertIn("morse is on floor 1 (ground), ui on floor 5 (windows)", report)


if __name__ == "__main__":
    unittest.main()
