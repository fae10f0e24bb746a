#!/usr/bin/env python3
"""Kills a monster table write at every step and checks what is left.

For each kind of table (Paradox, SQLite in rollback-journal mode, SQLite in WAL mode) and each
write (set-appr, undo), monster_write_stopper ends its own process just before file operation
0, 1, 2, ... of the write, until the write runs to its end. After every stop the next run of
pelorin-archive must find the table old or new under its own name, undo must revert exactly
the change the table holds (or find none), no temporary file may be left, and every file named
like a backup must be a whole table. Then the same writes are killed from outside (SIGKILL
of the process started, under Wine the one started with `wine`) after a random delay, which
also lands inside SQLite's own commit. Under Wine one Wine server serves all the runs.

    write_safety_campaign.py --tool pelorin-archive --stopper monster_write_stopper \
        --fixtures monster_fixtures [--wine] [--random-kills N]

Prints a line per kind and write with its kills and outcomes; exits 1 when any outcome is
neither the old table nor the new one, or the journal or a message did not tell the truth."""

import argparse
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

STOPPED = 86
HOT_JOURNAL = bytes.fromhex("d9d505f920a163d7")
CASES = [
    # name, fixture file, table name, position, new code, old code, SQLite journal mode
    ("Paradox", "Monster.DB", "Monster.DB", 2, 4321, 176, None),
    ("SQLite (rollback journal)", "Mir.DB", "Mir.DB", 5, 300, 176, "delete"),
    ("SQLite (WAL)", "Mir.DB", "Mir.DB", 5, 300, 176, "wal"),
]


class Campaign:
    def __init__(self, args):
        self.args = args
        self.failures = []
        self.fixtures = Path(tempfile.mkdtemp(prefix="pelorin-campaign-fixtures-"))
        subprocess.run(self.prefix() + [args.fixtures, self.native(self.fixtures)], check=True,
                       capture_output=True)

    def prefix(self):
        return ["wine"] if self.args.wine else []

    def native(self, path):
        path = str(path)
        return "Z:" + path.replace("/", "\\") if self.args.wine else path

    def run(self, program, *arguments, timeout=120):
        environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", WINEDEBUG="-all")
        completed = subprocess.run(self.prefix() + [program] + [str(a) for a in arguments],
                                   capture_output=True, env=environment, timeout=timeout)
        return (completed.returncode, completed.stdout.decode("utf-8", "replace"),
                completed.stderr.decode("utf-8", "replace"))

    def fresh(self, case):
        name, fixture, table_name, _, _, _, mode = case
        folder = Path(tempfile.mkdtemp(prefix="pelorin-campaign-"))
        table = folder / table_name
        shutil.copyfile(self.fixtures / fixture, table)
        if mode:
            db = sqlite3.connect(table)
            db.execute("PRAGMA journal_mode=" + mode)
            db.close()
        return folder, table

    def code_now(self, case, table):
        """The record's code as the next run of the tool lists it, or None when it cannot."""
        code, out, err = self.run(self.args.tool, "monsters", self.native(table))
        if code != 0:
            return None, err.strip()
        for line in out.splitlines():
            columns = line.split("\t")
            if columns[0] == str(case[3]):
                return columns[2], ""
        return None, "record missing"

    def fail(self, what):
        self.failures.append(what)
        print("FAIL: " + what, flush=True)

    def check_after(self, case, folder, table, label, old_whole):
        """The next run: the table old or new, undo truthful, nothing left. Returns the outcome."""
        _, _, _, position, new, old, _ = case
        code, why = self.code_now(case, table)
        if code not in (str(old), str(new)):
            self.fail(f"{label}: the table lists {code!r} ({why}), neither {old} nor {new}")
            return "bad"
        outcome = "new" if code == str(new) else "old"
        status, out, err = self.run(self.args.tool, "undo", self.native(table))
        if outcome == "new":
            if status != 0 or not out.startswith(f"{position} ") or f": {new} -> {old}" not in out:
                self.fail(f"{label}: the table holds the change, undo said {out!r} {err!r}")
        elif status != 1 or "no change to undo" not in err:
            self.fail(f"{label}: the table is old, undo said {out!r} {err!r}")
        code, why = self.code_now(case, table)
        if code != str(old):
            self.fail(f"{label}: after undo the record holds {code!r} ({why})")
        for file in folder.iterdir():
            name = file.name
            if (".pelorin-new" in name or ".pelorin-backup" in name or name.endswith(".new")
                    or ".pelorin-lock" in name or name.endswith(".bak-journal")):
                self.fail(f"{label}: {name} left after the next run")
            # SQLite's own journal may stay when it is not hot (its header not yet written:
            # SQLite ignores it); a hot one must have been rolled back.
            if name == table.name + "-journal" and file.read_bytes()[:8] == HOT_JOURNAL:
                self.fail(f"{label}: a hot {name} left after the next run")
            if name.endswith(".bak") and not old_whole(file):
                self.fail(f"{label}: the backup {name} is not a whole table")
        return outcome

    def whole_check(self, case):
        """A test of whether a file named like a backup is a whole table: the old table or the
        new one byte for byte (Paradox), or a database whose Monster table has its 3 rows."""
        if case[6] is None:
            folder, table = self.fresh(case)
            tables = {table.read_bytes()}
            self.run(self.args.tool, "set-appr", self.native(table), case[3], case[4])
            tables.add(table.read_bytes())
            shutil.rmtree(folder)
            return lambda file: file.read_bytes() in tables

        def whole(file):
            try:
                db = sqlite3.connect(f"file:{file}?mode=ro", uri=True)
                rows = db.execute("SELECT count(*) FROM Monster").fetchone()[0]
                db.close()
                return rows == 3
            except sqlite3.Error:
                return False
        return whole

    def every_step(self, case, verb):
        name, _, _, position, new, _, _ = case
        whole = self.whole_check(case)
        outcomes = {"old": 0, "new": 0, "bad": 0}
        stops = 0
        for stop in range(1000):
            folder, table = self.fresh(case)
            if verb == "undo":
                status, _, err = self.run(self.args.tool, "set-appr", self.native(table),
                                          position, new)
                if status != 0:
                    self.fail(f"{name} undo: the change before it failed: {err}")
                    return stops, outcomes
            arguments = (["set", self.native(table), position, new] if verb == "set"
                         else ["undo", self.native(table)])
            status, _, err = self.run(self.args.stopper, *arguments, stop)
            label = f"{name} {verb}, stopped before operation {stop}"
            if status not in (0, STOPPED):
                self.fail(f"{label}: exit {status}: {err.strip()}")
            outcomes[self.check_after(case, folder, table, label, whole)] += 1
            shutil.rmtree(folder)
            if status != STOPPED:
                break
            stops += 1
        return stops, outcomes

    def random_kills(self, case, verb, count):
        name, _, _, position, new, old, _ = case
        outcomes = {"old": 0, "new": 0, "bad": 0}
        # How long a whole write takes here, to spread the kills over it.
        folder, table = self.fresh(case)
        started = time.monotonic()
        self.run(self.args.tool, "set-appr", self.native(table), position, new)
        span = time.monotonic() - started
        shutil.rmtree(folder)
        rng = random.Random(23)
        kills = 0
        whole = self.whole_check(case)
        for trial in range(count):
            folder, table = self.fresh(case)
            if verb == "undo":
                self.run(self.args.tool, "set-appr", self.native(table), position, new)
            arguments = (["set-appr", self.native(table), position, new] if verb == "set"
                         else ["undo", self.native(table)])
            environment = dict(os.environ, WINEDEBUG="-all")
            process = subprocess.Popen(self.prefix() + [self.args.tool] + [str(a) for a in arguments],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       env=environment)
            time.sleep(rng.uniform(0, span))
            if process.poll() is None:
                process.kill()
                kills += 1
            process.wait()
            label = f"{name} {verb}, killed at random (trial {trial})"
            outcomes[self.check_after(case, folder, table, label, whole)] += 1
            shutil.rmtree(folder)
        return kills, outcomes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--stopper", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--random-kills", type=int, default=0)
    args = parser.parse_args()
    if args.wine:
        # One Wine server kept running for the campaign's many short runs: a run then starts in
        # a fraction of a second instead of seconds. It ends with the campaign.
        subprocess.run(["wineserver", "-p"], check=False, timeout=120)
        # Wine's own services start with the first program and stay with the server: started
        # here with no pipes of ours, so that no later run's output pipe is held open by them.
        subprocess.run(["wine", args.tool, "--help"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        try:
            return run_campaign(args)
        finally:
            subprocess.run(["wineserver", "-k"], check=False, timeout=120)
    return run_campaign(args)


def run_campaign(args):
    campaign = Campaign(args)
    platform = "Windows under Wine" if args.wine else "Linux"
    print(f"| Platform | Table | Write | Stops | Old after | New after | Neither |")
    print(f"|---|---|---|---|---|---|---|")
    for case in CASES:
        for verb in ("set", "undo"):
            stops, outcomes = campaign.every_step(case, verb)
            print(f"| {platform} | {case[0]} | {verb} at every step | {stops} | "
                  f"{outcomes['old']} | {outcomes['new']} | {outcomes['bad']} |", flush=True)
            if args.random_kills:
                kills, outcomes = campaign.random_kills(case, verb, args.random_kills)
                print(f"| {platform} | {case[0]} | {verb} killed at random | {kills} | "
                      f"{outcomes['old']} | {outcomes['new']} | {outcomes['bad']} |", flush=True)
    shutil.rmtree(campaign.fixtures)
    if campaign.failures:
        print(f"{len(campaign.failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
