#!/usr/bin/env python3
"""pelorin-archive's monster table verbs from the outside: monsters, set-appr and undo on tables
written by monster_fixtures, the tool's output lines, exit codes and standard error, and the
table's bytes before and after.

    test_cli_monsters.py --tool pelorin-archive --fixtures monster_fixtures
        --stopper monster_write_stopper [--wine]

With --wine both programs are Windows programs run under Wine, and every path they see is a
Windows path (Z:\\...)."""

import argparse
import os
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ARGS = None
FIXTURES = None  # Path of the folder the fixture writer filled; each test works on a copy

QUIRKY = [
    "1\t鸡\t10",
    "2\t半兽人战士之王\t176",
    "3\t鹿\t11",
    "4\t鸡\t10",
    "5\tHen\t",
    "6\t鸡\t12",
    "7\t鹿\t0",
]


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


class MonsterTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="pelorin-cli-monsters-"))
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


WAITING = "another write to this table is under way: waiting for it to end"

FIXTURE_FILES = ["Long.DB", "Mir.DB", "Monster.DB", "Monster.mdb"]


class Listing(MonsterTest):
    def test_paradox_records_in_the_chain_order(self):
        result = tool("monsters", native(self.folder / "Monster.DB"))
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines, QUIRKY + ["8\tSkeleton\t32767"])

    def test_long_codes(self):
        result = tool("monsters", native(self.folder / "Long.DB"))
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines, QUIRKY + ["8\tSkeleton\t2000000"])

    def test_sqlite_positions_are_rowids(self):
        result = tool("monsters", native(self.folder / "Mir.DB"))
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines, ["1\t鸡\t10", "2\t鹿\t", "5\t牛魔王\t176"])

    def test_archive_and_first_picture_of_each_code(self):
        result = tool("monsters", native(self.folder / "Monster.DB"), "--data",
                      native(self.folder / "Data"))
        self.assertEqual((result.code, result.err), (0, ""))
        invisible = " (no picture there: the monster would be invisible in the game)"
        self.assertEqual(result.lines, [
            "1\t鸡\t10\tMon2.wil\t0",
            "2\t半兽人战士之王\t176\tMon18 (not in the folder)\t4320",
            "3\t鹿\t11\tMon2.wil\t720" + invisible,
            "4\t鸡\t10\tMon2.wil\t0",
            "5\tHen\t\t\t",
            "6\t鸡\t12\tMon2.wil\t1440" + invisible,
            "7\t鹿\t0\tMon1 (not in the folder)\t0",
            "8\tSkeleton\t32767\t\t(no block: codes run from 0 to 999)",
        ])
        result = tool("monsters", native(self.folder / "Mir.DB"), "--table", "1000",
                      "--data", native(self.folder / "Data"))
        self.assertEqual(result.lines[0], "1\t鸡\t10\tMon2.wil\t0")
        self.assertEqual(result.lines[2], "5\t牛魔王\t176\tMon18 (not in the folder)\t6000")

    def test_files_that_are_not_monster_tables(self):
        (self.folder / "damaged.DB").write_bytes((self.folder / "Monster.DB").read_bytes()[:1500])
        cases = [
            ("Monster.mdb", ["Monster.mdb: unsupported kind of table (an Access database)"]),
            ("Data/Mon2.wil", ["Mon2.wil: unsupported kind of table"]),
            ("damaged.DB", ["damaged.DB: damaged table: ", "longer than the file"]),
            ("missing.DB", ["missing.DB: cannot read the table"]),
        ]
        for name, fragments in cases:
            with self.subTest(name=name):
                self.assertFailsWithOneLine(tool("monsters", native(self.folder / name)), 1,
                                            *fragments)


class SetAndUndo(MonsterTest):
    def test_paradox_change_backup_and_undo(self):
        table = self.folder / "Monster.DB"
        old = table.read_bytes()
        result = tool("set-appr", native(table), "2", "4321", "--name", "半兽人战士之王")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "2 半兽人战士之王: 176 -> 4321")
        self.assertTrue(result.lines[1].startswith("backup: " + native(self.folder) ), result.out)
        backup_name = result.lines[1].rsplit("\\" if ARGS.wine else "/", 1)[1]
        self.assertRegex(backup_name, r"^Monster\.DB\.\d{8}-\d{6}(-\d+)?\.bak$")
        self.assertEqual((self.folder / backup_name).read_bytes(), old)
        new = table.read_bytes()
        differing = [i for i in range(len(old)) if old[i] != new[i]]
        self.assertEqual(len(new), len(old))
        self.assertTrue(1 <= len(differing) <= 2 and differing[-1] - differing[0] <= 1, differing)
        self.assertIn("2\t半兽人战士之王\t4321", tool("monsters", native(table)).lines)
        journal = (self.folder / "Monster.DB.pelorin-journal").read_text("utf-8").splitlines()
        self.assertEqual(journal[-1].split("\t")[1:], ["2", "半兽人战士之王", "176", "4321",
                                                       backup_name])

        result = tool("undo", native(table))
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "2 半兽人战士之王: 4321 -> 176")
        self.assertEqual(table.read_bytes(), old)
        self.assertFailsWithOneLine(tool("undo", native(table)), 1, "no change to undo")

    def test_two_changes_in_one_second_keep_both_backups(self):
        table = self.folder / "Monster.DB"
        first = tool("set-appr", native(table), "5", "7")
        second = tool("set-appr", native(table), "5", "8")
        self.assertEqual((first.code, second.code), (0, 0), first.err + second.err)
        self.assertEqual(first.lines[0], "5 Hen: none -> 7")
        self.assertEqual(second.lines[0], "5 Hen: 7 -> 8")
        backups = sorted(p.name for p in self.folder.glob("Monster.DB.*.bak"))
        self.assertEqual(len(backups), 2)
        self.assertEqual(tool("undo", native(table)).lines[0], "5 Hen: 8 -> 7")
        self.assertEqual(tool("undo", native(table)).lines[0], "5 Hen: 7 -> none")
        self.assertEqual(table.read_bytes(), (FIXTURES / "Monster.DB").read_bytes())

    def test_sqlite_change_and_undo(self):
        table = self.folder / "Mir.DB"
        result = tool("set-appr", native(table), "5", "300", "--name=牛魔王")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "5 牛魔王: 176 -> 300")
        with sqlite3.connect(table) as db:
            self.assertEqual(db.execute("SELECT Appr FROM Monster WHERE rowid = 5").fetchone(),
                             (300,))
        self.assertEqual(tool("undo", native(table)).lines[0], "5 牛魔王: 300 -> 176")
        with sqlite3.connect(table) as db:
            self.assertEqual(db.execute("SELECT rowid, Name, Appr FROM Monster").fetchall(),
                             [(1, "鸡", 10), (2, "鹿", None), (5, "牛魔王", 176)])
            self.assertEqual(db.execute("PRAGMA journal_mode").fetchone(), ("delete",))

    def test_refusals_write_nothing(self):
        (self.folder / "Monster.X04").write_bytes(b"\0")
        cases = [
            (["Monster.DB", "2", "5", "--name", "鸡"],
             ["record 2 is named \"半兽人战士之王\", not \"鸡\""]),
            (["Monster.DB", "2", "40000"], ["from 0 to 32767", "not 40000"]),
            (["Monster.DB", "2", "-5"], ["from 0 to 32767", "not -5"]),
            (["Monster.DB", "9", "5"], ["there is no record 9 (it has 8 records)"]),
            (["Monster.DB", "0", "5"], ["position must be a whole number from 1"]),
            (["Monster.DB", "2", "x"], ["code must be a whole number, not \"x\""]),
            (["Monster.DB", "2", "176"], ["holds code 176 already"]),
            (["Long.DB", "2", "2147483648"], ["from 0 to 2147483647"]),
            (["Mir.DB", "3", "5"], ["there is no record 3"]),
            (["Mir.DB", "5", "5", "--name", "鸡"], ["not \"鸡\""]),
            (["Monster.mdb", "1", "5"], ["unsupported kind of table"]),
        ]
        for arguments, fragments in cases:
            with self.subTest(arguments=arguments):
                before = {p.name: p.read_bytes() for p in self.folder.iterdir() if p.is_file()}
                self.assertFailsWithOneLine(
                    tool("set-appr", native(self.folder / arguments[0]), *arguments[1:]), 1,
                    *fragments)
                after = {p.name: p.read_bytes() for p in self.folder.iterdir() if p.is_file()}
                self.assertEqual(after, before)
        # The index on Appr stops every write to Monster.DB, even a sound one.
        self.assertFailsWithOneLine(tool("set-appr", native(self.folder / "Monster.DB"), "2",
                                         "5"), 1, "index on its code field (Monster.X04)")
        self.assertOnlyFilesAre(*FIXTURE_FILES, "Monster.X04")

    def test_read_only_table(self):
        for name in ["Monster.DB", "Mir.DB"]:
            with self.subTest(name=name):
                table = self.folder / name
                table.chmod(stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
                self.assertFailsWithOneLine(tool("set-appr", native(table), "1", "5"), 1,
                                            "read-only")
        self.assertOnlyFilesAre(*FIXTURE_FILES)

    def test_locked_sqlite_database(self):
        if ARGS.wine:
            self.skipTest("a Linux process's SQLite lock is not a Windows one")
        table = self.folder / "Mir.DB"
        db = sqlite3.connect(table, isolation_level=None)
        try:
            db.execute("BEGIN IMMEDIATE")
            self.assertFailsWithOneLine(tool("set-appr", native(table), "1", "5"), 1,
                                        "database is locked")
        finally:
            db.execute("ROLLBACK")
            db.close()
        self.assertOnlyFilesAre(*FIXTURE_FILES)

    def test_a_table_another_process_holds_open_is_not_written(self):
        if ARGS.wine:
            self.skipTest("a Linux process's open file is not a Windows one (library tests)")
        table = self.folder / "Monster.DB"
        # A lock file nobody holds is left by a server that stopped: no warning, the write goes.
        (self.folder / "PARADOX.LCK").write_bytes(b"\0")
        result = tool("set-appr", native(table), "1", "5")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "1 鸡: 10 -> 5")
        before = table.read_bytes()
        for held in [table, self.folder / "PARADOX.LCK"]:
            with self.subTest(held=held.name), open(held, "rb"):
                result = tool("set-appr", native(table), "1", "6")
                self.assertEqual((result.code, result.out), (1, ""))
                self.assertIn("locked by another program: nothing written",
                              result.err.splitlines()[-1])
                self.assertEqual(table.read_bytes(), before)
                listed = tool("monsters", native(table))
                self.assertIn("warning: ", listed.err)


class TakingTurns(MonsterTest):
    def test_writers_started_together_take_turns_and_lose_nothing(self):
        table = self.folder / "Monster.DB"
        changes = {"1": "21", "3": "23", "5": "25", "6": "26"}
        prefix = ["wine"] if ARGS.wine else []
        environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        writers = [subprocess.Popen(prefix + [ARGS.tool, "set-appr", native(table), position,
                                              code],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    env=environment)
                   for position, code in changes.items()]
        for writer in writers:
            out, err = writer.communicate(timeout=300)
            self.assertEqual(writer.returncode, 0, err.decode("utf-8"))
            # A writer that found another at work says that it waits, and nothing else.
            for line in err.decode("utf-8").splitlines():
                self.assertIn(WAITING, line)
            self.assertRegex(out.decode("utf-8").splitlines()[0], r"^\d \S+: \S+ -> \d+$")
        listed = tool("monsters", native(table)).lines
        for position, code in changes.items():
            self.assertEqual(listed[int(position) - 1].split("\t")[2], code)
        journal = [line for line in (self.folder / "Monster.DB.pelorin-journal")
                   .read_text("utf-8").splitlines() if not line.startswith("#")]
        self.assertEqual(sorted(line.split("\t")[1] for line in journal), sorted(changes))
        for _ in changes:
            self.assertEqual(tool("undo", native(table)).code, 0)
        self.assertEqual(table.read_bytes(), (FIXTURES / "Monster.DB").read_bytes())
        self.assertFalse(list(self.folder.glob("*.pelorin-lock")))
        self.assertFalse(list(self.folder.glob("*.pelorin-new*")))

    def test_a_writer_that_must_wait_says_so_and_then_writes(self):
        table = self.folder / "Monster.DB"
        environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        prefix = ["wine"] if ARGS.wine else []
        # Another write, caught just after it took the table's lock (file operation 1).
        other = subprocess.Popen(prefix + [ARGS.stopper, "set", native(table), "2", "7", "1",
                                           "pause"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=environment)
        try:
            self.assertEqual(other.stdout.readline().decode("utf-8").strip(), "paused")
            writer = subprocess.Popen(prefix + [ARGS.tool, "set-appr", native(table), "1", "5"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      env=environment)
            # The other write goes on only once the writer has said that it waits.
            said = writer.stderr.readline().decode("utf-8")
            other.stdin.write(b"\n")
            other.stdin.flush()
            other_out, other_err = other.communicate(timeout=300)
            out, err = writer.communicate(timeout=300)
        finally:
            if other.poll() is None:
                other.kill()
        self.assertEqual((other.returncode, other_err.decode("utf-8")), (0, ""))
        self.assertEqual(said.rstrip("\r\n"), "pelorin-archive: " + native(table) + ": " +
                         WAITING + " (at most 10 seconds)")
        self.assertEqual((writer.returncode, err.decode("utf-8")), (0, ""))
        self.assertEqual(out.decode("utf-8").splitlines()[0], "1 鸡: 10 -> 5")
        listed = tool("monsters", native(table)).lines
        self.assertEqual(listed[:2], ["1\t鸡\t5", "2\t半兽人战士之王\t7"])

    def test_a_damaged_journal_is_found_before_anything_is_written(self):
        table = self.folder / "Monster.DB"
        (self.folder / "Monster.DB.pelorin-journal").write_bytes(b"x\t1\n")
        self.assertFailsWithOneLine(tool("set-appr", native(table), "1", "5"), 1,
                                    "damaged journal", "nothing written")
        self.assertEqual(table.read_bytes(), (FIXTURES / "Monster.DB").read_bytes())
        self.assertOnlyFilesAre(*FIXTURE_FILES, "Monster.DB.pelorin-journal")

    def test_undo_of_an_overwritten_change_says_so_and_restores_only_with_overwrite(self):
        table = self.folder / "Mir.DB"
        self.assertEqual(tool("set-appr", native(table), "1", "11").code, 0)
        self.assertEqual(tool("set-appr", native(table), "5", "300").code, 0)
        with sqlite3.connect(table) as db:
            db.execute("UPDATE Monster SET Appr = 99 WHERE rowid = 5")
        db.close()
        self.assertFailsWithOneLine(tool("undo", native(table)), 1,
                                    "record 5 牛魔王: 176 -> 300", "holds 99 now",
                                    "nothing written",
                                    "undo --overwrite puts 176 back over 99 all the same")
        with sqlite3.connect(table) as db:
            self.assertEqual(db.execute("SELECT Appr FROM Monster ORDER BY rowid").fetchall(),
                             [(11,), (None,), (99,)])
        db.close()
        backups_before = sorted(self.folder.glob("Mir.DB.*.bak"))

        result = tool("undo", native(table), "--overwrite")
        self.assertEqual((result.code, result.err), (0, ""))
        self.assertEqual(result.lines[0], "5 牛魔王: 99 -> 176")
        backup = self.folder / result.lines[1].rsplit("\\" if ARGS.wine else "/", 1)[1]
        self.assertNotIn(backup, backups_before)
        with sqlite3.connect(table) as db:
            self.assertEqual(db.execute("SELECT Appr FROM Monster ORDER BY rowid").fetchall(),
                             [(11,), (None,), (176,)])
        db.close()
        # The backup holds the table with the other program's code: nothing is lost.
        with sqlite3.connect(backup) as db:
            self.assertEqual(db.execute("SELECT Appr FROM Monster WHERE rowid = 5").fetchall(),
                             [(99,)])
        db.close()
        # The change's line is out: the next undo takes back the first change.
        self.assertEqual(tool("undo", native(table)).lines[0], "1 鸡: 11 -> 10")
        self.assertFailsWithOneLine(tool("undo", native(table), "--overwrite"), 1,
                                    "no change to undo")

    def test_a_link_to_the_table_stays_a_link(self):
        if ARGS.wine:
            self.skipTest("symbolic links are made and followed on Linux")
        elsewhere = Path(tempfile.mkdtemp(prefix="pelorin-cli-link-"))
        try:
            link = elsewhere / "Monster.DB"
            link.symlink_to(self.folder / "Monster.DB")
            result = tool("set-appr", native(link), "1", "5")
            self.assertEqual((result.code, result.err), (0, ""))
            self.assertTrue(link.is_symlink())
            self.assertIn("1\t鸡\t5", tool("monsters", native(self.folder / "Monster.DB")).lines)
            self.assertEqual(sorted(p.name for p in elsewhere.iterdir()), ["Monster.DB"])
            self.assertEqual(tool("undo", native(link)).lines[0], "1 鸡: 5 -> 10")
            self.assertTrue(link.is_symlink())
        finally:
            shutil.rmtree(elsewhere)


class Usage(MonsterTest):
    def test_wrong_usage_prints_the_usage_text(self):
        table = native(self.folder / "Monster.DB")
        cases = [
            ["monsters"],
            ["monsters", table, "--table", "720"],
            ["monsters", table, "--data"],
            ["monsters", table, "--name", "x"],
            ["set-appr", table, "1"],
            ["set-appr", table, "1", "2", "3"],
            ["set-appr", table, "1", "2", "--name"],
            ["set-appr", table, "1", "2", "--data", "x"],
            ["undo"],
            ["undo", table, "--name", "x"],
            ["undo", table, "--overwrite=yes"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = tool(*arguments)
                self.assertFailsWithOneLine(result, 2)
                self.assertIn("usage: pelorin-archive info FILE", result.err)
                self.assertIn("pelorin-archive set-appr TABLE POSITION CODE [--name NAME]",
                              result.err)
        self.assertOnlyFilesAre(*FIXTURE_FILES)


def main():
    global ARGS, FIXTURES
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--stopper", required=True)
    parser.add_argument("--wine", action="store_true")
    ARGS, rest = parser.parse_known_args()
    if ARGS.wine:
        # One Wine server for the tool's many short runs, ended afterwards.
        subprocess.run(["wineserver", "-p"], check=False, timeout=120)
    try:
        with tempfile.TemporaryDirectory(prefix="pelorin-monster-fixtures-") as folder:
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
