#!/usr/bin/env python3
"""pelorin-archive's item table verbs from the outside: items (with the client's three item
archives), set-looks and undo on tables written by item_fixtures, beside the monster verbs on the
same files: the tool's output lines, exit codes and standard error, and the tables' bytes before
and after.

    test_cli_items.py --tool pelorin-archive --fixtures item_fixtures [--wine]

With --wine both programs are Windows programs run under Wine, and every path they see is a
Windows path (Z:\\...)."""

import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ARGS = None
FIXTURES = None  # Path of the folder the fixture writer filled; each test works on a copy


def native(path):
    """The path as the tool sees it."""
    path = str(path)
    if ARGS.wine:
        return "Z:" + path.replace("/", "\\")
    return path


class Result:
    def __init__(self, completed):
        self.code = completed.returncode
        self.out = completed.stdout.decode("utf-8")
        self.err = completed.stderr.decode("utf-8")
        self.lines = self.out.splitlines()


def tool(*arguments):
    prefix = ["wine"] if ARGS.wine else []
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
    return Result(subprocess.run(prefix + [ARGS.tool] + [str(a) for a in arguments],
                                 capture_output=True, env=environment, timeout=300))


class ItemTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="pelorin-cli-items-"))
        shutil.copytree(FIXTURES, self.folder, dirs_exist_ok=True)

    def tearDown(self):
        for file in self.folder.rglob("*"):
            if file.is_file():
                file.chmod(0o644)
        shutil.rmtree(self.folder)

    def assertFailsWithOneLine(self, result, code, *fragments):
        self.assertEqual(result.code, code, result.err)
        self.assertEqual(result.out, "")
        lines = result.err.splitlines()
        self.assertTrue(lines and lines[0].startswith("pelorin-archive: "), result.err)
        if code == 1:
            self.assertEqual(len(lines), 1, result.err)
        for fragment in fragments:
            self.assertIn(fragment, lines[0])

    def assertOnlyFilesAre(self, *names):
        present = sorted(p.name for p in self.folder.iterdir() if p.is_file())
        self.assertEqual(present, sorted(names))


FIXTURE_FILES = ["Mir.DB", "Monster.DB", "StdItems.DB"]

ITEMS = ["1\t鸡\t0", "2\tSword\t1", "3\tPotion\t2", "4\tHat\t", "5\tRing\t5000",
         "6\tOdd\t12.5 (no whole number)"]


def rows(table, name):
    with sqlite3.connect(table) as db:
        result = db.execute(f"SELECT rowid, * FROM {name} ORDER BY rowid").fetchall()
    db.close()
    return result


class Listing(ItemTest):
    def test_listings(self):
        cases = [
            ("StdItems.DB", None, ITEMS),
            ("Mir.DB", None, ["1\t木剑\t1", "2\t金创药(小量)\t", "7\t屠龙\t2"]),
            # Bag, ground and worn: a picture at Looks, none there, or beyond the archive's slots.
            ("StdItems.DB", "Data", [
                "1\t鸡\t0\tpresent\tpresent\tpresent",
                "2\tSword\t1\tpresent\tmissing\tmissing",
                "3\tPotion\t2\tmissing\tpresent\tmissing",
                "4\tHat\t\t\t\t",
                "5\tRing\t5000\tmissing\tmissing\tmissing",
                "6\tOdd\t12.5 (no whole number)\t\t\t",
            ]),
            ("Mir.DB", "Bag", [
                "1\t木剑\t1\tmissing\t(no DnItems archive)\t(no StateItem archive)",
                "2\t金创药(小量)\t\t\t\t",
                "7\t屠龙\t2\tpresent\t(no DnItems archive)\t(no StateItem archive)",
            ]),
        ]
        for table, data, expected in cases:
            with self.subTest(table=table, data=data):
                options = ["--data", native(self.folder / data)] if data else []
                result = tool("items", native(self.folder / table), *options)
                self.assertEqual((result.code, result.err), (0, ""))
                self.assertEqual(result.lines, expected)
        # The monster table of the same SQLite file is listed as before.
        self.assertEqual(tool("monsters", native(self.folder / "Mir.DB")).lines,
                         ["1\t鸡\t10", "5\t牛魔王\t176"])


class Refusals(ItemTest):
    def test_refusals_write_nothing(self):
        not_items = "a monster table (Monster, field Appr), not an item table: nothing written"
        not_monsters = "an item table (StdItems, field Looks), not a monster table: nothing written"
        cases = [
            (["items", "Monster.DB"], [not_items]),
            (["monsters", "StdItems.DB"], [not_monsters]),
            (["set-looks", "Monster.DB", "1", "5"], [not_items]),
            (["set-appr", "StdItems.DB", "1", "5"], [not_monsters]),
            (["set-looks", "StdItems.DB", "6", "5"],
             ["record 6 (Odd) holds 12.5, which is no whole number", "nothing written"]),
            (["set-looks", "StdItems.DB", "9", "5"], ["there is no record 9 (it has 6 records)"]),
            (["set-looks", "StdItems.DB", "1", "x"], ["the Looks value must be a whole number"]),
            (["set-looks", "StdItems.DB", "2", "5", "--name", "Axe"],
             ["record 2 is named \"Sword\", not \"Axe\""]),
            (["set-looks", "StdItems.DB", "2", "1"], ["holds code 1 already"]),
            (["set-looks", "Mir.DB", "1", "-1"], ["from 0 to 2147483647", "not -1"]),
            (["set-looks", "Mir.DB", "3", "5"], ["there is no record 3"]),
            (["items", "StdItems.DB", "--data", "nowhere"], ["nowhere: no such folder"]),
            (["undo", "Mir.DB"], ["no change to undo"]),
        ]
        for arguments, fragments in cases:
            with self.subTest(arguments=arguments):
                before = {p.name: p.read_bytes() for p in self.folder.iterdir() if p.is_file()}
                self.assertFailsWithOneLine(
                    tool(arguments[0], native(self.folder / arguments[1]), *arguments[2:]), 1,
                    *fragments)
                after = {p.name: p.read_bytes() for p in self.folder.iterdir() if p.is_file()}
                self.assertEqual(after, before)
        self.assertOnlyFilesAre(*FIXTURE_FILES)


class SetAndUndo(ItemTest):
    def test_paradox_number_looks_change_backup_and_undo(self):
        table = self.folder / "StdItems.DB"
        old = table.read_bytes()
        result = tool("set-looks", native(table), "2", "300", "--name", "Sword")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "2 Sword: 1 -> 300")
        backup_name = result.lines[1].rsplit("\\" if ARGS.wine else "/", 1)[1]
        self.assertRegex(backup_name, r"^StdItems\.DB\.\d{8}-\d{6}(-\d+)?\.bak$")
        self.assertEqual((self.folder / backup_name).read_bytes(), old)
        new = table.read_bytes()
        differing = [i for i in range(len(old)) if old[i] != new[i]]
        self.assertEqual(len(new), len(old))
        # Only the 8 bytes of the number field (300 and 1 share none but the last five).
        self.assertTrue(1 <= len(differing) and differing[-1] - differing[0] <= 7, differing)
        self.assertIn("2\tSword\t300", tool("items", native(table)).lines)
        journal = (self.folder / "StdItems.DB.pelorin-journal").read_text("utf-8").splitlines()
        self.assertEqual(journal[-1].split("\t")[1:], ["2", "Sword", "1", "300", backup_name,
                                                       "StdItems", "Looks"])

        result = tool("undo", native(table))
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "2 Sword: 300 -> 1")
        self.assertEqual(result.lines[2], "undone: StdItems.Looks")
        self.assertEqual(table.read_bytes(), old)

    def test_sqlite_file_with_both_tables(self):
        table = self.folder / "Mir.DB"
        monsters, items = rows(table, "Monster"), rows(table, "StdItems")
        result = tool("set-looks", native(table), "7", "181", "--name=屠龙")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "7 屠龙: 2 -> 181")
        self.assertEqual(rows(table, "Monster"), monsters)
        changed_items = rows(table, "StdItems")
        self.assertEqual(changed_items[2][5], 181)
        self.assertEqual(changed_items[:2], items[:2])

        self.assertEqual(tool("set-appr", native(table), "5", "300").code, 0)
        self.assertEqual(rows(table, "StdItems"), changed_items)

        result = tool("undo", native(table))
        self.assertEqual(result.lines[0], "5 牛魔王: 300 -> 176")
        self.assertEqual(result.lines[2], "undone: Monster.Appr")
        result = tool("undo", native(table))
        self.assertEqual(result.lines[0], "7 屠龙: 181 -> 2")
        self.assertEqual(result.lines[2], "undone: StdItems.Looks")
        self.assertEqual((rows(table, "Monster"), rows(table, "StdItems")), (monsters, items))


class Usage(ItemTest):
    def test_wrong_usage_prints_the_usage_text(self):
        table = native(self.folder / "StdItems.DB")
        cases = [
            ["items"],
            ["items", table, "--table", "720"],
            ["items", table, "--data"],
            ["items", table, "--name", "x"],
            ["set-looks", table, "1"],
            ["set-looks", table, "1", "2", "3"],
            ["set-looks", table, "1", "2", "--name"],
            ["set-looks", table, "1", "2", "--data", "x"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = tool(*arguments)
                self.assertFailsWithOneLine(result, 2)
                self.assertIn("pelorin-archive set-looks TABLE POSITION LOOKS [--name NAME]",
                              result.err)
        self.assertOnlyFilesAre(*FIXTURE_FILES)


def main():
    global ARGS, FIXTURES
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--wine", action="store_true")
    ARGS, rest = parser.parse_known_args()
    if ARGS.wine:
        # One Wine server for the tool's many short runs, ended afterwards.
        subprocess.run(["wineserver", "-p"], check=False, timeout=120)
    try:
        with tempfile.TemporaryDirectory(prefix="pelorin-item-fixtures-") as folder:
            FIXTURES = Path(folder)
            prefix = ["wine"] if ARGS.wine else []
            subprocess.run(prefix + [ARGS.fixtures, native(FIXTURES)], check=True, timeout=300)
            program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    finally:
        if ARGS.wine:
            subprocess.run(["wineserver", "-k"], check=False, timeout=120)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
