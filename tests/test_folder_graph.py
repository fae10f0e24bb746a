#!/usr/bin/env python3
"""Checks tools/check_folder_graph.py on small source trees written for each case: a loop
between the browser's rooms, a loop that runs through a room and another top-level folder, and
a toolkit in a portable room are each found; window layers may use the rooms and their toolkit.

Run from anywhere: python3 tests/test_folder_graph.py
"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parent.parent / "tools" / "check_folder_graph.py"

# Files every tree has: rooms that use each other in one direction only.
BASE = {
    "archive/archive.h": "",
    "browser/state/state.h": "",
    "browser/pictures/grid.h": '#include "browser/state/state.h"\n#include "archive/archive.h"\n',
    "browser/texts/texts.h": '#include "browser/pictures/grid.h"\n',
    "browser/qt/window.cpp": '#include <QWidget>\n#include "browser/texts/texts.h"\n',
    "browser/win32/window.cpp": '#include <windows.h>\n#include "browser/pictures/grid.h"\n',
}

# name, files added to (or replacing those of) BASE, expected exit status, expected line
CASES = [
    ("rooms in one direction", {}, 0, "browser/texts uses browser/pictures"),
    ("window layer uses a room", {}, 0, "browser/qt uses browser/texts"),
    ("loop between rooms",
     {"browser/state/state.h": '#include "browser/texts/texts.h"\n'}, 1,
     "include loop between folders: browser/pictures -> browser/state -> browser/texts"
     " -> browser/pictures"),
    ("loop through a room and a top-level folder",
     {"archive/archive.h": '#include "browser/texts/texts.h"\n'}, 1,
     "include loop between folders: archive -> browser -> archive"),
    ("Qt header in a portable room",
     {"browser/pictures/zoom.cpp": "#include <QtCore/QPointF>\n"}, 1,
     "toolkit include in a portable room: browser/pictures/zoom.cpp: <QtCore/QPointF>"),
    ("windows.h in a portable room's shared file",
     {"browser/pictures/priority.cpp": "#include <Windows.h>\n"}, 1,
     "toolkit include in a portable room: browser/pictures/priority.cpp: <Windows.h>"),
    ("windows.h in a portable room's Windows file",
     {"browser/pictures/priority_win32.cpp": "#include <windows.h>\n"}, 0,
     "browser/pictures uses archive, browser/state"),
    ("portable room uses a window layer",
     {"browser/texts/texts.cpp": '#include "browser/qt/window.h"\n',
      "browser/qt/window.h": ""}, 1,
     'toolkit include in a portable room: browser/texts/texts.cpp: "browser/qt/window.h"'),
]


def run_checker(files: dict[str, str]) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True,
                              text=True, check=False)


class FolderGraphTest(unittest.TestCase):
    def test_cases(self):
        for name, changes, status, line in CASES:
            with self.subTest(name):
                result = run_checker({**BASE, **changes})
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertIn(line, result.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
