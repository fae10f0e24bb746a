#!/usr/bin/env python3
"""pelorin-archive from the outside: fixture archives written by cli_fixtures, the tool's output
lines, exit codes and standard error, and the PNG files it writes read back pixel by pixel.

    test_cli.py --tool pelorin-archive --fixtures cli_fixtures [--wine]

With --wine both programs are Windows programs run under Wine, and every path they see is a
Windows path (Z:\\...)."""

import argparse
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

ARGS = None
WORK = None  # Path of the folder holding the fixtures


def native(path):
    """The path as the tool sees it."""
    path = str(path)
    if ARGS.wine:
        return "Z:" + path.replace("/", "\\")
    return path


def command(program, *arguments):
    prefix = ["wine"] if ARGS.wine else []
    return prefix + [program] + [str(a) for a in arguments]


class Result:
    def __init__(self, completed):
        self.code = completed.returncode
        self.out = completed.stdout.decode("utf-8")
        self.err = completed.stderr.decode("utf-8")
        self.lines = self.out.splitlines()


def tool(*arguments):
    environment = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
    return Result(subprocess.run(command(ARGS.tool, *arguments), capture_output=True,
                                 env=environment, timeout=300))


def read_manifest():
    """{file: [(index, state, (w, h, x, y) or None)]} from expected.txt."""
    slots = {}
    for line in (WORK / "expected.txt").read_text().splitlines():
        parts = line.split()
        numbers = tuple(int(p) for p in parts[3:]) if parts[2] == "picture" else None
        slots.setdefault(parts[0], []).append((int(parts[1]), parts[2], numbers))
    return slots


def expected_rgba(file, index):
    return (WORK / "expected" / f"{file}-{index}.rgba").read_bytes()


class ToolTest(unittest.TestCase):
    def assertFailsWithOneLine(self, result, code, *fragments):
        self.assertEqual(result.code, code, result.err)
        self.assertEqual(result.out, "")
        lines = result.err.splitlines()
        self.assertTrue(lines and lines[0].startswith("pelorin-archive: "), result.err)
        if code == 1:
            self.assertEqual(len(lines), 1, result.err)
        for fragment in fragments:
            self.assertIn(fragment, lines[0])

    def assertPngIs(self, png, file, index, width, height):
        with Image.open(png) as image:
            self.assertEqual(image.format, "PNG")
            self.assertEqual(image.mode, "RGBA", "8-bit RGBA")
            self.assertEqual(image.size, (width, height))
            self.assertEqual(image.tobytes(), expected_rgba(file, index),
                             f"pixels of {file} slot {index}")


class Info(ToolTest):
    def test_wil_with_an_empty_and_a_damaged_slot(self):
        result = tool("info", native(WORK / "Mon3.wil"))
        self.assertEqual(result.code, 0, result.err)
        self.assertEqual(result.err, "")
        self.assertEqual(result.lines[:10], [
            "picture file: " + native(WORK / "Mon3.wil"),
            "index file: " + native(WORK / "Mon3.wix"),
            "format: WIL",
            "generation: new",
            "pixel format: 8-bit indexed",
            "pictures in the index: 4",
            "pictures in the picture file: 4",
            "slots: 4",
            "empty slots: 1",
            "damaged slots: 1",
        ])

    def test_wzl_given_by_its_index_file(self):
        result = tool("info", native(WORK / "Mon4.wzx"))
        self.assertEqual(result.code, 0, result.err)
        self.assertIn("format: WZL", result.lines)
        self.assertIn("generation: none (not a WIL file)", result.lines)
        self.assertIn("pixel format: 16-bit RGB565", result.lines)
        self.assertIn("empty slots: 0", result.lines)
        self.assertIn("damaged slots: 1", result.lines)

    def test_a_new_design_wil(self):
        result = tool("info", native(WORK / "Mon6.wil"))
        self.assertEqual(result.code, 0, result.err)
        self.assertIn("generation: new design", result.lines)
        self.assertIn("pixel format: 16-bit RGB565", result.lines)

    def test_a_file_that_is_not_an_archive(self):
        result = tool("info", native(WORK / "Mon9.wil"))
        self.assertFailsWithOneLine(result, 1, "Mon9.wil", "not a WIL picture file")

    def test_a_missing_file(self):
        result = tool("info", native(WORK / "Mon99.wil"))
        self.assertFailsWithOneLine(result, 1, "Mon99.wil")


class List(ToolTest):
    def test_a_line_per_slot_as_the_fixtures_say(self):
        for file, slots in read_manifest().items():
            with self.subTest(file=file):
                result = tool("list", native(WORK / file))
                self.assertEqual(result.code, 0, result.err)
                self.assertEqual(len(result.lines), len(slots), result.out)
                for line, (index, state, numbers) in zip(result.lines, slots):
                    if state == "picture":
                        w, h, x, y = numbers
                        self.assertEqual(line, f"{index} {w}x{h} {x} {y}")
                    elif state == "empty":
                        self.assertEqual(line, f"{index} empty")
                    else:
                        self.assertRegex(line, rf"^{index} damaged: \S")


class Export(ToolTest):
    def test_every_picture_as_decoded(self):
        out = WORK / "out-export"
        out.mkdir(exist_ok=True)
        for file, slots in read_manifest().items():
            for index, state, numbers in slots:
                if state != "picture":
                    continue
                with self.subTest(file=file, index=index):
                    png = out / f"{file}-{index}.png"
                    result = tool("export", native(WORK / file), index, native(png))
                    self.assertEqual(result.code, 0, result.err)
                    self.assertEqual((result.out, result.err), ("", ""))
                    self.assertPngIs(png, file, index, numbers[0], numbers[1])

    def test_a_path_with_chinese_characters(self):
        folder = WORK / "游戏" / "客户端" / "Data"
        folder.mkdir(parents=True, exist_ok=True)
        for name in ("Mon3.wil", "Mon3.wix"):
            shutil.copy(WORK / name, folder / name)
        png = folder / "怪物.png"
        result = tool("export", native(folder / "Mon3.wil"), 2, native(png))
        self.assertEqual(result.code, 0, result.err)
        self.assertPngIs(png, "Mon3.wil", 2, 4, 4)
        info = tool("info", native(folder / "Mon3.wix"))
        self.assertEqual(info.code, 0, info.err)
        self.assertEqual(info.lines[0], "picture file: " + native(folder / "Mon3.wil"))
        table = folder / "我的表.txt"
        table.write_text("18: 0 - 900\n")
        code = tool("code", "18", "900", "--table", native(table))
        self.assertEqual((code.code, code.out, code.err), (0, "172\n", ""))

    def test_info_names_its_files_with_the_platforms_separator(self):
        # typed with forward slashes, as Windows accepts them too
        typed = native(WORK / "Mon3.wix").replace("\\", "/")
        info = tool("info", typed)
        self.assertEqual(info.code, 0, info.err)
        self.assertEqual(info.lines[:2], ["picture file: " + native(WORK / "Mon3.wil"),
                                          "index file: " + native(WORK / "Mon3.wix")])

    def test_a_bmp_file_when_the_name_asks_for_one(self):
        for name in ("picture.bmp", "UPPER.BMP"):
            with self.subTest(name):
                bmp = WORK / name
                result = tool("export", native(WORK / "Mon3.wil"), 0, native(bmp))
                self.assertEqual((result.code, result.out, result.err), (0, "", ""))
                expected = expected_rgba("Mon3.wil", 0)
                with Image.open(bmp) as image:
                    self.assertEqual(image.format, "BMP")
                    self.assertEqual(image.size, (5, 3))
                    rgba = image.convert("RGBA").tobytes()
                # The colours as decoded, transparent pixels black; alpha where BMP keeps it.
                for at in range(0, len(expected), 4):
                    self.assertEqual(rgba[at:at + 3], expected[at:at + 3], at)
                    if image.mode == "RGBA":
                        self.assertEqual(rgba[at + 3], expected[at + 3], at)

    def test_an_unknown_picture_type_is_refused_and_nothing_written(self):
        for name, fragment in (("picture.gif", ".gif files"), ("picture", "without an extension")):
            with self.subTest(name):
                out = WORK / name
                result = tool("export", native(WORK / "Mon3.wil"), 0, native(out))
                self.assertFailsWithOneLine(result, 1, native(out), fragment, ".png or .bmp")
                self.assertFalse(out.exists())

    def test_a_folder_that_does_not_exist_is_named(self):
        folder = WORK / "no-such-folder"
        result = tool("export", native(WORK / "Mon3.wil"), 0, native(folder / "x.png"))
        self.assertFailsWithOneLine(result, 1, "the folder " + native(folder) + " does not exist")
        self.assertFalse(folder.exists())

    def test_slots_without_a_picture_fail(self):
        cases = [
            ("empty", "Mon3.wil", "1", ["slot 1", "empty"]),
            ("damaged", "Mon3.wil", "3", ["slot 3", "damaged: "]),
            ("corrupt zlib", "Mon4.wzl", "1", ["slot 1", "damaged: "]),
            ("past the last slot", "Mon3.wil", "4", ["no slot 4"]),
            ("not a number", "Mon3.wil", "two", ["\"two\""]),
            ("negative", "Mon3.wil", "-1", ["\"-1\""]),
        ]
        for name, file, index, fragments in cases:
            with self.subTest(name):
                png = WORK / f"never-{name}.png"
                result = tool("export", native(WORK / file), index, native(png))
                self.assertFailsWithOneLine(result, 1, *fragments)
                self.assertFalse(png.exists())


class ExportAll(ToolTest):
    def test_every_picture_that_decodes_as_six_digit_files(self):
        for file, slots in read_manifest().items():
            with self.subTest(file=file):
                out = WORK / f"all-{file}"
                result = tool("export-all", native(WORK / file), native(out))
                pictures = [s for s in slots if s[1] == "picture"]
                damaged = [s for s in slots if s[1] == "damaged"]
                # Damaged slots fail the command, after everything else was written.
                self.assertEqual(result.code, 1 if damaged else 0, result.err)
                empty = len(slots) - len(pictures) - len(damaged)
                self.assertEqual(sorted(p.name for p in out.iterdir()),
                                 [f"{index:06d}.png" for index, _, _ in pictures])
                for index, _, (w, h, _, _) in pictures:
                    self.assertPngIs(out / f"{index:06d}.png", file, index, w, h)
                self.assertEqual(result.lines, [
                    f"wrote {len(pictures)} pictures to {native(out)} "
                    f"({empty} empty, {len(damaged)} damaged)"])
                self.assertNotIn("\r", result.err, "no progress bar when not a terminal")
                err = result.err.splitlines()
                if damaged:
                    self.assertEqual(len(err), len(damaged) + 1, result.err)
                    self.assertEqual(err[-1], f"pelorin-archive: {len(damaged)} "
                                     f"slot{'s' if len(damaged) > 1 else ''} of {native(WORK / file)}"
                                     " could not be written (damaged)")
                else:
                    self.assertEqual(err, [])

    @unittest.skipIf(os.name != "posix", "needs a pseudo-terminal")
    def test_progress_bar_on_a_terminal(self):
        if ARGS.wine:
            self.skipTest("Wine gives no console for a pseudo-terminal")
        out = WORK / "all-terminal"
        leader, follower = pty.openpty()
        completed = subprocess.run(command(ARGS.tool, "export-all", native(WORK / "Mon7.wzl"),
                                           native(out)),
                                   stdout=subprocess.PIPE, stderr=follower, timeout=300)
        os.close(follower)
        err = b""
        while True:
            try:
                chunk = os.read(leader, 65536)
            except OSError:
                break
            if not chunk:
                break
            err += chunk
        os.close(leader)
        self.assertEqual(completed.returncode, 0, err)
        frames = err.decode().replace("\r\n", "\n").split("\r")
        self.assertGreater(len(frames), 10, "the bar moves")
        self.assertIn("100% 300/300", frames[-1])
        empty = tool("info", native(WORK / "Mon7.wzl")).lines[8]
        self.assertEqual(empty, "empty slots: 3", "slots 97, 194 and 291")
        self.assertEqual(len(list(out.iterdir())), 300 - 3)

    def test_a_folder_that_cannot_be_made(self):
        result = tool("export-all", native(WORK / "Mon3.wil"), native(WORK / "Mon3.wix"))
        self.assertFailsWithOneLine(result, 1, "Mon3.wix")


class Codes(ToolTest):
    def test_code(self):
        table_file = WORK / "client.txt"
        table_file.write_bytes("\ufeff# 我的客户端\r\n18: 0 - 900 # 牛魔王\r\n".encode("utf-8"))
        gbk_file = WORK / "client-gbk.txt"
        gbk_file.write_bytes("# 怪物表\n*: 0 500\n".encode("gbk"))
        cases = [
            (["18", "4320"], "176"),
            (["18", "7199"], "179"),
            (["1", "0"], "0"),
            (["100", "6480"], "999"),
            (["18", "4320", "--table", "1000"], "174"),
            (["--table=classic", "18", "920"], "172"),
            (["18", "919", "--table", "classic"], "171"),
            (["19", "99999", "--table", "classic"], "182"),
            (["18", "899", "--table", native(table_file)], "170"),
            (["18", "900", "--table", native(table_file)], "172"),
            (["3", "700", "--table", native(gbk_file)], "21"),
        ]
        for arguments, code in cases:
            with self.subTest(arguments=arguments):
                result = tool("code", *arguments)
                self.assertEqual((result.code, result.out, result.err), (0, code + "\n", ""))

    def test_pictures(self):
        cases = [
            (["176"], "Mon18 4320-5039"),
            (["0"], "Mon1 0-719"),
            (["999"], "Mon100 6480-7199"),
            (["179", "--table", "1000"], "Mon18 9000-9999"),
            (["172", "--table", "classic"], "Mon18 920-1049"),
            (["182", "--table", "classic"], "Mon19 950-"),
            (["41", "--table", "classic"], "Mon5 600-719"),
        ]
        for arguments, line in cases:
            with self.subTest(arguments=arguments):
                result = tool("pictures", *arguments)
                self.assertEqual((result.code, result.out, result.err), (0, line + "\n", ""))

    def test_bad_input(self):
        broken = WORK / "broken.txt"
        broken.write_text("# ok\n18: 0 350 x\n")
        cases = [
            (["code", "18", "7200"], ["no code"]),
            (["code", "29", "0", "--table", "classic"], ["no code"]),
            (["code", "0", "5"], ["from 1 to 100", "\"0\""]),
            (["code", "101", "5"], ["from 1 to 100"]),
            (["code", "18", "-1"], ["\"-1\""]),
            (["code", "18", "1.5"], ["\"1.5\""]),
            (["code", "18", "1", "--table", native(broken)], [native(broken) + ":2:11: expected"]),
            (["code", "18", "1", "--table", "nosuch"], ["nosuch", "720, 1000 and classic"]),
            (["pictures", "185", "--table", "classic"], ["no block", "Mon19 from picture 0"]),
            (["pictures", "1000"], ["from 0 to 999"]),
            (["pictures", "-3"], ["from 0 to 999"]),
        ]
        for arguments, fragments in cases:
            with self.subTest(arguments=arguments):
                self.assertFailsWithOneLine(tool(*arguments), 1, *fragments)


class Usage(ToolTest):
    def test_wrong_usage_prints_the_usage_text(self):
        cases = [
            [],
            ["frobnicate"],
            ["info"],
            ["info", "a", "b"],
            ["export", native(WORK / "Mon3.wil"), "0"],
            ["code", "18"],
            ["code", "18", "4320", "--table"],
            ["code", "18", "4320", "--colour"],
            ["list", native(WORK / "Mon3.wil"), "--table", "720"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = tool(*arguments)
                self.assertFailsWithOneLine(result, 2)
                self.assertIn("usage: pelorin-archive info FILE", result.err)

    def test_help_goes_to_standard_output(self):
        result = tool("--help")
        self.assertEqual(result.code, 0)
        self.assertTrue(result.out.startswith("usage: pelorin-archive"))


def main():
    global ARGS, WORK
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--wine", action="store_true")
    ARGS, rest = parser.parse_known_args()
    if ARGS.wine:
        # Keep one Wine server up between the tool's many short runs (each would start one),
        # and end it afterwards: a persistent server never ends by itself.
        subprocess.run(["wineserver", "-p"], check=False, timeout=120)
    try:
        with tempfile.TemporaryDirectory(prefix="pelorin-cli-") as folder:
            WORK = Path(folder)
            subprocess.run(command(ARGS.fixtures, native(WORK)), check=True, timeout=300)
            program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    finally:
        if ARGS.wine:
            subprocess.run(["wineserver", "-k"], check=False, timeout=120)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
