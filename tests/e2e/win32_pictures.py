#!/usr/bin/env python3
"""pelorin-pictures.exe under Wine inside Xvfb, driven from outside as a person would.

The fixture is a client Data folder (with a Chinese name, so that the wide command line is
tested) written by picture_fixture_folder.exe: Mon1 (WIL, 40 slots, one empty, one damaged),
Mon2 (WZL, 1500 slots) and an unreadable Mon3. The mouse and keyboard come from xdotool; what
the window shows, its grid's cells, the clipboard and its dialogs are read back by
win32_pictures_probe.exe; what it remembers is read from the registry.

Prints one line per check and a closing "N passed, N failed" line; exits 1 on any failure.

    win32_pictures.py --program pelorin-pictures.exe --probe win32_pictures_probe.exe \
        --fixture-writer picture_fixture_folder.exe --prefix WINEPREFIX --work FOLDER \
        [--screenshot out.png]
"""
import argparse
import json
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, Desktop  # noqa: E402

OPEN_BUTTON, TABLE_COMBO, GO_TO_EDIT, GO_TO_BUTTON = "101", "103", "105", "106"
ARCHIVE_LIST, GRID, SLOT_COUNT = "108", "109", "110"
DETAILS, CODE_CAPTION, CODE, BLOCK, COPY, PLAY, STATUS = "112", "113", "114", "115", "116", "117", "120"
TITLE = "Pelorin 图库"
SETTINGS_KEY = r"HKCU\Software\Pelorin\Pictures"


class PicturesDesktop(Desktop):
    def click_cell(self, index):
        state = self.state()
        cell = state["grid"]["cells"][str(index)]
        self.click_at(cell[0], cell[1])

    def click_list_row(self, row):
        state = self.state()
        rect = state["controls"][ARCHIVE_LIST]["rect"]
        height = state["list"]["itemHeight"]
        self.click_at((rect[0] + rect[2]) // 2, rect[1] + 2 + height * row + height // 2)

    def choose_table(self, row):
        """Opens the table chooser's list with the mouse and clicks its row."""
        state = self.state()
        self.click(state, TABLE_COMBO)
        self.until(lambda s: s["tables"]["dropped"] == 1, timeout=5)
        rect = state["controls"][TABLE_COMBO]["rect"]
        height = state["tables"]["itemHeight"]
        self.click_at((rect[0] + rect[2]) // 2, rect[3] + 1 + height * row + height // 2)
        self.until(lambda s: s["tables"]["dropped"] == 0, timeout=5)

    def go_to(self, text):
        self.fill(GO_TO_EDIT, text)
        self.key("Return")

    def registry(self):
        try:
            return json.loads(self.probe("settings").stdout.decode("utf-8")) or {}
        except json.JSONDecodeError:
            return {}


def slots_shown(state):
    """The slot count under the grid, without the pictures counted beside it."""
    return text(state, SLOT_COUNT).split("/")[-1].strip()


def text(state, control):
    return state["controls"][control]["text"]


def window_up(state):
    return state["window"] is not None and state.get("visible") and "controls" in state


def thumbnails_in(state):
    cells = state["grid"]["cells"]
    return len(cells) > 0 and state["grid"]["ready"] >= len(cells)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def start(desktop, checks, *arguments):
    desktop.start_program(*arguments)
    began = time.monotonic()
    state = desktop.until(window_up, timeout=60)
    print(f"(the window was seen after {time.monotonic() - began:.1f} s)")
    checks.check("the window appears", window_up(state),
                 json.dumps(state, ensure_ascii=False)[:300] + "\nWine said:\n" + desktop.wine_output())
    return state


def close(desktop, checks):
    desktop.probe("close")
    try:
        code = desktop.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    checks.equal("closing the window ends the process with exit code 0", code, 0)


def first_run(desktop, checks, args, folder, bad_table):
    state = start(desktop, checks, windows_path(folder))
    if not window_up(state):
        return None
    desktop.find_desktop_offset()
    checks.equal("title", state["title"], TITLE)

    # The archive list: numeric order, format and count, the unreadable one with its reason.
    items = state["list"]["items"]
    checks.equal("three archives listed", [item.split()[0] for item in items],
                 ["Mon1", "Mon2", "Mon3"])
    checks.check("Mon1 is a WIL archive of 40 slots", "WIL" in items[0] and "40 个位置" in items[0],
                 items[0])
    checks.check("Mon2 is a WZL archive of 1500 slots",
                 "WZL" in items[1] and "1500 个位置" in items[1], items[1])
    checks.check("Mon3 cannot be read", "无法读取" in items[2], items[2])
    checks.equal("the first readable archive is shown", state["list"]["selected"], 0)
    # Once counted, pictures and slots apart; the damaged slot marks the archive.
    state = desktop.until(lambda s: "张图片" in s["list"]["items"][0], timeout=30)
    checks.equal("Mon1's pictures counted apart from its slots", state["list"]["items"][0],
                 "Mon1  WIL 8 位 · 38 张图片 / 40 个位置 · 部分损坏")
    checks.equal("its counts under the grid", text(state, SLOT_COUNT), "38 张图片 / 40 个位置")
    checks.equal("the table chooser", (state["tables"]["items"], state["tables"]["selected"]),
                 (["720", "1000", "classic", "从文件载入…"], 0))

    state = desktop.until(thumbnails_in, timeout=30)
    checks.check("every cell on screen gets its thumbnail", thumbnails_in(state),
                 json.dumps(state["grid"])[:300])

    # Clicking pictures: the empty one, the damaged one, a good one with its code and block.
    for index, expected in [(3, "序号 3　空位置"), (7, "序号 7　已损坏")]:
        desktop.click_cell(index)
        state = desktop.until(lambda s: s["grid"]["selection"] == index, timeout=10)
        checks.check(f"picture {index}: {expected}", text(state, DETAILS).startswith(expected),
                     text(state, DETAILS))
    desktop.click_cell(5)
    state = desktop.until(lambda s: s["grid"]["selection"] == 5, timeout=10)
    checks.check("picture 5 shows its index and size", text(state, DETAILS).startswith("序号 5　尺寸 "),
                 text(state, DETAILS))
    checks.equal("picture 5 of Mon1 has code 0 under 720", text(state, CODE), "0")
    checks.equal("its block is the whole of Mon1", text(state, BLOCK), "Mon1 第 5 帧，代码块 0–39")
    checks.check("the copy button is enabled", state["controls"][COPY]["enabled"])

    desktop.click(state, COPY)
    state = desktop.until(lambda s: s["clipboard"] == "0", timeout=10)
    checks.equal("the copy button puts the code on the clipboard", state["clipboard"], "0")
    checks.equal("and says so", text(state, STATUS), "已复制代码 0")

    # Arrows move the selection over the grid.
    desktop.click_cell(5)
    columns = sum(1 for cell in state["grid"]["cells"].values()
                  if cell[1] == state["grid"]["cells"]["0"][1])
    for key, expected in [("Right", 6), ("Down", 6 + columns), ("Left", 5 + columns), ("Up", 5)]:
        desktop.key(key)
        state = desktop.until(lambda s: s["grid"]["selection"] == expected, timeout=10)
        checks.equal(f"{key} moves the selection to {expected}", state["grid"]["selection"], expected)

    # Another archive from the list.
    desktop.click_list_row(1)
    state = desktop.until(lambda s: slots_shown(s) == "1500 个位置", timeout=20)
    checks.equal("clicking Mon2 in the list shows its 1500 slots", slots_shown(state),
                 "1500 个位置")
    checks.equal("the selection is gone with the archive", state["grid"]["selection"], -1)
    state = desktop.until(thumbnails_in, timeout=30)
    checks.check("Mon2's thumbnails arrive", thumbnails_in(state), json.dumps(state["grid"])[:300])
    desktop.click_cell(5)
    state = desktop.until(lambda s: text(s, CODE) == "10", timeout=10)
    checks.equal("picture 5 of Mon2 has code 10", text(state, CODE), "10")
    outlined = {int(i) for i, cell in state["grid"]["cells"].items() if cell[2] == 1}
    checks.equal("every cell on screen is in its block", outlined,
                 {int(i) for i in state["grid"]["cells"]})
    desktop.key("ctrl+c")
    state = desktop.until(lambda s: s["clipboard"] == "10", timeout=10)
    checks.equal("Ctrl+C copies the code", state["clipboard"], "10")

    # Go to a picture index: the grid scrolls there, the block outline follows.
    desktop.go_to("725")
    state = desktop.until(lambda s: s["grid"]["selection"] == 725 and "725" in s["grid"]["cells"],
                          timeout=15)
    checks.equal("going to 725 selects it", state["grid"]["selection"], 725)
    checks.equal("and brings it on screen", "725" in state["grid"]["cells"], True)
    checks.equal("its code is 11", text(state, CODE), "11")
    cells = {int(i): cell[2] == 1 for i, cell in state["grid"]["cells"].items()}
    wrong = [i for i, flag in cells.items() if flag != (720 <= i < 1440)]
    checks.check("exactly the cells of block 720-1439 are outlined",
                 not wrong and any(cells.values()) and not all(cells.values()),
                 f"wrong: {wrong[:10]}, cells {min(cells)}-{max(cells)}")
    if args.screenshot:
        desktop.screenshot(state, args.screenshot)

    # The play button animates the block's first direction until it is pressed again.
    desktop.click(state, PLAY)
    state = desktop.until(lambda s: text(s, PLAY) == "停止", timeout=10)
    checks.equal("the play button starts the animation", text(state, PLAY), "停止")
    time.sleep(1.0)
    desktop.click(desktop.state(), PLAY)
    state = desktop.until(lambda s: text(s, PLAY) == "播放", timeout=10)
    checks.equal("and stops it", (text(state, PLAY), state["grid"]["selection"]), ("播放", 725))

    # The table chooser: classic puts picture 725 of Mon2 in another block.
    desktop.choose_table(2)
    state = desktop.until(lambda s: (text(s, TABLE_COMBO), text(s, CODE)) == ("classic", "13"),
                          timeout=10)
    checks.equal("choosing classic", text(state, TABLE_COMBO), "classic")
    checks.equal("under classic picture 725 of Mon2 has code 13", text(state, CODE), "13")
    checks.equal("in block 690-919", text(state, BLOCK), "Mon2 第 35 帧，代码块 690–919")
    checks.equal("the caption names the table", text(state, CODE_CAPTION), "外观代码（classic 表）")
    desktop.choose_table(0)
    state = desktop.until(lambda s: (text(s, TABLE_COMBO), text(s, CODE)) == ("720", "11"),
                          timeout=10)
    checks.equal("back to 720", (text(state, TABLE_COMBO), text(state, CODE)), ("720", "11"))

    # A table file with a mistake names its line and column.
    desktop.choose_table(3)
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    checks.equal("load from a file asks for the file", len(state["dialogs"]), 1)
    if state["dialogs"]:
        desktop.type(windows_path(bad_table))
        desktop.key("Return")
        state = desktop.until(lambda s: s["dialogs"] and "代码表" in s["dialogs"][0]["text"],
                              timeout=15)
        message = state["dialogs"][0]["text"] if state["dialogs"] else ""
        checks.equal("the mistake is shown with its line and column, in Chinese", message,
                     "代码表 bad-table.txt 第 2 行第 10 列：应为代码块的第一张图片序号、“-” 或行尾，"
                     "而不是“a”")
        desktop.key("Return")
        state = desktop.until(lambda s: not s["dialogs"], timeout=10)
        checks.equal("the table in use stays", (text(state, TABLE_COMBO), text(state, CODE)),
                     ("720", "11"))

    # Go to a code: the first picture of its block, in the archive the table names.
    desktop.go_to("#0")
    state = desktop.until(lambda s: s["list"]["selected"] == 0, timeout=15)
    checks.equal("#0 opens Mon1", slots_shown(state), "40 个位置")
    checks.equal("the table file's mistake is no longer in the status line", text(state, STATUS), "")
    checks.equal("and selects its picture 0", (state["grid"]["selection"], text(state, CODE)),
                 (0, "0"))
    desktop.go_to("abc")
    state = desktop.until(lambda s: text(s, STATUS) != "", timeout=10)
    checks.equal("a go-to that is not a number says so", text(state, STATUS),
                 "只能输入数字，代码前加 #，例如 123 或 #176")

    # Esc changes nothing; Ctrl+O asks for a folder, and the dialog's own Esc cancels it.
    desktop.click_cell(2)
    desktop.key("Escape")
    time.sleep(1.0)
    state = desktop.state()
    checks.check("Esc does nothing special", window_up(state) and state["grid"]["selection"] == 2
                 and not state["dialogs"], json.dumps(state["dialogs"], ensure_ascii=False))
    desktop.key("ctrl+o")
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    checks.equal("Ctrl+O shows the folder dialog", len(state["dialogs"]), 1)
    desktop.key("Escape")
    state = desktop.until(lambda s: not s["dialogs"], timeout=10)
    checks.equal("cancelling it keeps the folder", (state["dialogs"], slots_shown(state)),
                 ([], "40 个位置"))

    # Remembered on closing: the folder and the window's place.
    desktop.probe("move", "40", "30", "900", "640")
    state = desktop.until(lambda s: s["window"] == [40, 30, 940, 670], timeout=10)
    close(desktop, checks)
    values = desktop.registry()
    checks.equal("the folder is remembered", values.get("last_folder"), windows_path(folder))
    checks.equal("and the table", values.get("table"), "720")
    checks.equal("and the window's place",
                 [values.get(k) for k in ("window/x", "window/y", "window/width", "window/height")],
                 ["40", "30", "900", "640"])
    return state


def second_run(desktop, checks, folder):
    state = start(desktop, checks)
    if not window_up(state):
        return
    checks.equal("without arguments the remembered folder opens",
                 ([item.split()[0] for item in state["list"]["items"]], slots_shown(state)),
                 (["Mon1", "Mon2", "Mon3"], "40 个位置"))
    checks.equal("in the remembered place and size", state["window"], [40, 30, 940, 670])
    close(desktop, checks)

    # One archive file on the command line.
    state = start(desktop, checks, windows_path(folder / "Mon2.wzl"))
    if not window_up(state):
        return
    checks.check("an archive file on the command line opens alone",
                 len(state["list"]["items"]) == 1 and state["list"]["items"][0].startswith("Mon2")
                 and slots_shown(state) == "1500 个位置",
                 json.dumps(state["list"], ensure_ascii=False))
    close(desktop, checks)

    # Nothing on the command line and nothing remembered: the folder dialog asks.
    desktop.run(["wine", "reg", "delete", SETTINGS_KEY, "/f"])
    state = start(desktop, checks)
    if not window_up(state):
        return
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    checks.equal("with nothing to open the folder dialog asks", len(state["dialogs"]), 1)
    desktop.key("Escape")
    state = desktop.until(lambda s: not s["dialogs"], timeout=10)
    checks.equal("cancelled, the window stays empty", (state["dialogs"], state["list"]["items"]),
                 ([], []))
    checks.equal("and says what to do", text(state, STATUS),
                 "尚未打开文件夹。请点“打开文件夹…”（Ctrl+O）选择客户端的 Data 文件夹，或把文件夹拖到此窗口")
    close(desktop, checks)


def write_fixture(desktop, args):
    """The fixture folder, written under an ASCII name (the writer's arguments are not wide),
    then given its Chinese name; and a table file with a mistake on its second line."""
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    written = subprocess.run(["wine", str(args.fixture_writer), "fixture"], cwd=work,
                             env=desktop.env, capture_output=True, timeout=120,
                             stdin=subprocess.DEVNULL)
    folder = work / "图库 Data"
    if (work / "fixture").exists():
        (work / "fixture").rename(folder)
    bad_table = work / "bad-table.txt"
    bad_table.write_text("# a table with a mistake on its second line\n*: 0 720 abc\n",
                         encoding="utf-8")
    return folder, bad_table, written


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--probe", type=Path, required=True)
    parser.add_argument("--fixture-writer", type=Path, required=True)
    parser.add_argument("--prefix", type=Path, required=True)
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--screenshot", type=Path)
    args = parser.parse_args()

    checks = Checks()
    desktop = PicturesDesktop(args)
    try:
        desktop.end_wine()
        folder, bad_table, written = write_fixture(desktop, args)
        if not checks.check("the fixture folder is written", (folder / "Mon2.wzl").exists(),
                            written.stderr.decode(errors="replace")):
            raise RuntimeError("no fixture")
        desktop.run(["wine", "reg", "delete", SETTINGS_KEY, "/f"])
        desktop.start_x()
        desktop.start_wine()
        first_run(desktop, checks, args, folder, bad_table)
        second_run(desktop, checks, folder)
    except Exception as error:  # a broken run is a failure, not a crash without a summary
        checks.check("the run completes", False, repr(error))
    finally:
        desktop.stop()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or checks.passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
