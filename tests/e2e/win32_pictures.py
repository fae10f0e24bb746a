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
        [--screenshot out.png] [--shots FOLDER]
"""
import json
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, Desktop, argument_parser  # noqa: E402

OPEN_BUTTON, TABLE_COMBO, GO_TO_EDIT, GO_TO_BUTTON = "101", "103", "105", "106"
ARCHIVE_LIST, GRID, SLOT_COUNT, PICTURE = "108", "109", "110", "111"
ZOOM = "119"
DETAILS, CODE_CAPTION, CODE, BLOCK, COPY, PLAY, STATUS = "112", "113", "114", "115", "116", "117", "120"
PREVIOUS_FRAME, NEXT_FRAME, BACKGROUND_COMBO = "122", "123", "127"
TITLE = "Mon1 — Pelorin 图库"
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


def shot(desktop, args, state, name):
    """A screenshot of the window for a person to look at, when --shots names a folder."""
    if args.shots and state.get("window"):
        args.shots.mkdir(parents=True, exist_ok=True)
        desktop.screenshot(state, args.shots / name)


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
                 (["720", "1000", "经典", "从文件载入…"], 0))

    state = desktop.until(thumbnails_in, timeout=30)
    checks.check("every cell on screen gets its thumbnail", thumbnails_in(state),
                 json.dumps(state["grid"])[:300])

    # Clicking pictures: the empty one, the damaged one, a good one with its code and block.
    for index, expected in [(3, "序号 3　空（没有图片）"), (7, "序号 7　已损坏")]:
        desktop.click_cell(index)
        state = desktop.until(lambda s: s["grid"]["selection"] == index, timeout=10)
        checks.check(f"picture {index}: {expected}", text(state, DETAILS).startswith(expected),
                     text(state, DETAILS))
    desktop.click_cell(5)
    state = desktop.until(lambda s: s["grid"]["selection"] == 5, timeout=10)
    checks.check("picture 5 shows its index and size", text(state, DETAILS).startswith("序号 5　尺寸 "),
                 text(state, DETAILS))
    checks.equal("picture 5 of Mon1 has code 0 under 720", text(state, CODE), "0")
    checks.equal("its block is the whole of Mon1", text(state, BLOCK), "Mon1 第 6 帧，本外观图片 0–39")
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
    # A wheel notch over the grid scrolls as many rows as the system's setting has lines (3).
    columns = sum(1 for cell in state["grid"]["cells"].values()
                  if cell[1] == state["grid"]["cells"]["0"][1])
    desktop.point_at(state["controls"][GRID]["rect"])
    desktop.xdotool("click", "5")
    state = desktop.until(lambda s: s["grid"]["first"] > 0, timeout=5)
    checks.equal("a wheel notch scrolls the grid three rows", state["grid"]["first"], 3 * columns)
    desktop.xdotool("click", "4")
    state = desktop.until(lambda s: s["grid"]["first"] == 0 and thumbnails_in(s), timeout=10)
    desktop.click_cell(5)
    state = desktop.until(lambda s: text(s, CODE) == "10", timeout=10)
    checks.equal("picture 5 of Mon2 has code 10", text(state, CODE), "10")
    marks = {int(i): cell[2] for i, cell in state["grid"]["cells"].items() if cell[2] >= 0}
    checks.equal("only the block's first picture carries a mark", marks, {0: 10})
    desktop.key("Return")
    state = desktop.until(lambda s: s["clipboard"] == "10", timeout=10)
    checks.equal("Enter in the grid copies the code", state["clipboard"], "10")


    # Go to a picture index: the grid scrolls there, and the go-to box keeps the focus.
    desktop.go_to("725")
    state = desktop.until(lambda s: s["grid"]["selection"] == 725 and "725" in s["grid"]["cells"],
                          timeout=15)
    checks.equal("going to 725 selects it", state["grid"]["selection"], 725)
    checks.equal("and brings it on screen", "725" in state["grid"]["cells"], True)
    checks.equal("its code is 11", text(state, CODE), "11")
    checks.equal("the go-to box keeps the focus for the next place", state["focus"], GO_TO_EDIT)
    marks = {int(i): cell[2] for i, cell in state["grid"]["cells"].items() if cell[2] >= 0}
    checks.equal("block 720-1439 is marked at 720 with its code", marks,
                 {720: 11} if "720" in state["grid"]["cells"] else {})
    desktop.key("ctrl+c")
    state = desktop.until(lambda s: s["clipboard"] == "11", timeout=10)
    checks.equal("Ctrl+C there copies the code gone to", state["clipboard"], "11")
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
    checks.check("the details show the selected picture again",
                 text(state, DETAILS).startswith("序号 725　"), text(state, DETAILS))

    # Frame steps select the next and the previous picture of the run.
    desktop.click(state, NEXT_FRAME)
    state = desktop.until(lambda s: s["grid"]["selection"] == 726, timeout=10)
    checks.equal("the next frame", state["grid"]["selection"], 726)
    desktop.click(state, PREVIOUS_FRAME)
    desktop.click(desktop.state(), PREVIOUS_FRAME)
    state = desktop.until(lambda s: s["grid"]["selection"] == 724, timeout=10)
    checks.equal("two frames back", state["grid"]["selection"], 724)

    # The table chooser: classic puts picture 725 of Mon2 in another block.
    desktop.choose_table(2)
    state = desktop.until(lambda s: (text(s, TABLE_COMBO), text(s, CODE)) == ("经典", "13"),
                          timeout=10)
    checks.equal("choosing classic", text(state, TABLE_COMBO), "经典")
    checks.equal("under classic picture 724 of Mon2 has code 13", text(state, CODE), "13")
    checks.equal("in block 690-919", text(state, BLOCK), "Mon2 第 35 帧，本外观图片 690–919")
    checks.equal("the caption names the table", text(state, CODE_CAPTION), "外观代码（经典表）")
    desktop.click_cell(724)
    desktop.key("ctrl+c")
    state = desktop.until(lambda s: s["clipboard"] == "13", timeout=10)
    checks.equal("Ctrl+C in the grid copies the code", state["clipboard"], "13")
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
    picture_pane_scrolls(desktop, checks, args)

    # The background behind the picture.
    desktop.click(state, BACKGROUND_COMBO)
    desktop.key("Down", "Return")
    state = desktop.until(lambda s: text(s, BACKGROUND_COMBO) == "黑色（同游戏）", timeout=10)
    checks.equal("black as in the game is chosen", text(state, BACKGROUND_COMBO), "黑色（同游戏）")

    # Remembered on closing: the folder, the background and the window's place.
    desktop.probe("move", "40", "30", "900", "640")
    state = desktop.until(lambda s: s["window"] == [40, 30, 940, 670], timeout=10)
    close(desktop, checks)
    values = desktop.registry()
    checks.equal("the folder is remembered", values.get("last_folder"), windows_path(folder))
    checks.equal("and the table", values.get("table"), "720")
    checks.equal("and the background", values.get("picture/background"), "black")
    checks.equal("and the window's place",
                 [values.get(k) for k in ("window/x", "window/y", "window/width", "window/height")],
                 ["40", "30", "900", "640"])
    return state


def choose_zoom(desktop, key):
    """Opens the zoom chooser with the mouse and picks its first choice (Home, 1x) or the largest
    whole zoom (End, 4x), stepping through the whole zooms between: the last choice, "fit", would
    centre the picture again on the way."""
    desktop.click(desktop.state(), ZOOM)
    if key == "End":
        desktop.key("Home", "Down", "Down", "Down", "Return")
    else:
        desktop.key(key, "Return")


def drag_picture(desktop, state, dx, dy):
    """Drags the picture pane's picture by dx, dy with the left button, in four steps."""
    left, top, right, bottom = state["controls"][PICTURE]["rect"]
    x, y = (left + right) // 2 + desktop.offset[0], (top + bottom) // 2 + desktop.offset[1]
    desktop.xdotool("mousemove", str(x), str(y))
    desktop.xdotool("mousedown", "1")
    for step in range(1, 5):
        desktop.xdotool("mousemove", str(x + dx * step // 4), str(y + dy * step // 4))
    desktop.xdotool("mouseup", "1")


def picture_pane_scrolls(desktop, checks, args):
    """A picture larger than the pane: scroll bars, dragging and the wheel move it."""
    # 568 x 347 at 1x: wider than the pane (300 pixels), as tall as the window leaves it room.
    desktop.go_to("38")
    state = desktop.until(lambda s: s["grid"]["selection"] == 38 and s["picture"]["bars"][0],
                          timeout=15)
    checks.equal("a 568 x 347 picture gets a horizontal scroll bar at 1x",
                 state["picture"]["bars"][0], True)
    checks.equal("and shows its left edge first", state["picture"]["scroll"], [0, 0])
    shot(desktop, args, state, "large-picture.png")
    drag_picture(desktop, state, -100, 0)
    state = desktop.until(lambda s: s["picture"]["scroll"][0] == 100, timeout=5)
    checks.equal("dragging it 100 to the left shows what lay 100 further right",
                 state["picture"]["scroll"], [100, 0])

    # At 4x it overhangs both ways.
    choose_zoom(desktop, "End")
    state = desktop.until(lambda s: s["picture"]["bars"] == [True, True], timeout=10)
    checks.equal("at 4x it gets both scroll bars", state["picture"]["bars"], [True, True])
    drag_picture(desktop, state, -100, -60)
    state = desktop.until(lambda s: s["picture"]["scroll"] == [200, 60], timeout=5)
    checks.equal("dragging it 100 left and 60 up moves the view by as much",
                 state["picture"]["scroll"], [200, 60])
    # The focus is in the go-to box; the wheel scrolls what is under the pointer.
    desktop.xdotool("click", "5")
    state = desktop.until(lambda s: s["picture"]["scroll"][1] > 60, timeout=5)
    checks.check("a wheel notch over it scrolls it down", state["picture"]["scroll"][1] > 60
                 and state["picture"]["scroll"][0] == 200, state["picture"])
    shot(desktop, args, state, "large-picture-4x-dragged.png")

    # A monster that fits at 1x overhangs at 4x.
    desktop.go_to("5")
    state = desktop.until(lambda s: s["grid"]["selection"] == 5
                          and s["picture"]["bars"] != [False, False], timeout=10)
    checks.check("a monster of about 100 pixels gets scroll bars at 4x",
                 state["picture"]["bars"] != [False, False], state["picture"])
    shot(desktop, args, state, "zoom-4.png")
    choose_zoom(desktop, "Home")
    state = desktop.until(lambda s: s["picture"]["bars"] == [False, False], timeout=10)
    checks.equal("and none at 1x", state["picture"]["bars"], [False, False])


def second_run(desktop, checks, folder):
    state = start(desktop, checks)
    if not window_up(state):
        return
    checks.equal("without arguments the remembered folder opens",
                 ([item.split()[0] for item in state["list"]["items"]], slots_shown(state)),
                 (["Mon1", "Mon2", "Mon3"], "40 个位置"))
    checks.equal("in the remembered place and size", state["window"], [40, 30, 940, 670])
    checks.equal("with the remembered background", text(state, BACKGROUND_COMBO), "黑色（同游戏）")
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


def no_black_areas(desktop, checks, state, what):
    """A control moved without being redrawn leaves a black or stale area behind: the window
    must look the same before and after it is drawn afresh."""
    time.sleep(1.0)  # the window has painted
    state = desktop.state()
    shown = desktop.grab(state["client"])
    checks.equal(f"{what}: no black areas in the window",
                 desktop.black_blocks(state["client"], shown), 0)
    desktop.probe("redraw")
    time.sleep(1.0)
    redrawn = desktop.grab(state["client"])
    differing = sum(1 for a, b in zip(shown[0::3], redrawn[0::3]) if a != b)
    checks.check(f"{what}: nothing stale (the window drawn afresh looks the same)",
                 len(shown) == len(redrawn) > 0 and differing == 0,
                 f"{differing} pixels differ")
    return state


def long_path_run(desktop, checks, args, folder):
    """A Data folder whose Windows path is over 300 characters long opens and shows pictures."""
    deep = args.work
    part = 0
    while len(windows_path(deep / "Data")) < 300:
        deep = deep / (chr(ord("a") + part % 26) * 36 + f"_{part}")
        part += 1
    deep = deep / "Data"
    deep.mkdir(parents=True, exist_ok=True)
    for name in ("Mon1.wil", "Mon1.wix"):
        shutil.copy(folder / name, deep / name)
    path = windows_path(deep)
    state = start(desktop, checks, path)
    if not window_up(state):
        return
    state = desktop.until(lambda s: s["list"]["items"] and thumbnails_in(s), timeout=30)
    checks.check(f"a folder of {len(path)} characters lists its archive",
                 [item.split()[0] for item in state["list"]["items"]] == ["Mon1"]
                 and slots_shown(state) == "40 个位置",
                 json.dumps(state["list"], ensure_ascii=False)[:300] + " " + text(state, STATUS))
    checks.check("and its thumbnails arrive", thumbnails_in(state), json.dumps(state["grid"])[:200])
    desktop.click_cell(5)
    state = desktop.until(lambda s: text(s, CODE) == "0", timeout=10)
    checks.equal("a picture there gives its code", text(state, CODE), "0")
    close(desktop, checks)


def title_bar_off_screen_run(desktop, checks, args, folder):
    """A remembered place with the title bar above the screen is not used."""
    for name, value in (("window/x", "100"), ("window/y", "-200"), ("window/width", "800"),
                        ("window/height", "600"), ("window/maximized", "0")):
        desktop.run(["wine", "reg", "add", SETTINGS_KEY, "/v", name, "/d", value, "/f"])
    state = start(desktop, checks, windows_path(folder))
    if not window_up(state):
        return
    checks.check("a remembered place with the title bar off the screen is not used",
                 state["window"][1] >= 0, state["window"])
    close(desktop, checks)


def maximised_runs(desktop, checks, args, folder):
    """Maximised by its box, then started maximised: every control redrawn in its new place."""
    state = start(desktop, checks, windows_path(folder))
    if not window_up(state):
        return
    state = desktop.until(thumbnails_in, timeout=30)
    desktop.probe("maximize")
    state = desktop.until(lambda s: s["maximized"], timeout=10)
    checks.equal("the maximise box maximises the window", state["maximized"], True)
    state = no_black_areas(desktop, checks, state, "maximised")
    shot(desktop, args, state, "maximised.png")
    grid = state["controls"][GRID]["rect"]
    checks.check("the grid grew with the window",
                 grid[2] > state["client"][2] - 400 and grid[3] > state["client"][3] - 80,
                 f"grid {grid}, client {state['client']}")
    close(desktop, checks)

    state = start(desktop, checks)
    if not window_up(state):
        return
    state = desktop.until(lambda s: thumbnails_in(s) and s["maximized"], timeout=30)
    checks.equal("the next start is maximised", state["maximized"], True)
    state = no_black_areas(desktop, checks, state, "started maximised")
    shot(desktop, args, state, "started-maximised.png")
    close(desktop, checks)


def high_dpi_run(desktop, checks, args, folder):
    """At 144 DPI (LogPixels in a copy of the prefix, on a 1920 x 1080 desktop) the window is
    laid out for its DPI: its parts are half as large again, none clipped, nothing black."""
    desktop.stop()
    prefix = args.work / "prefix-144dpi"
    shutil.rmtree(prefix, ignore_errors=True)
    # Hard links, but for the registry files, which Wine writes in place.
    subprocess.run(["cp", "-al", str(args.prefix), str(prefix)], check=True)
    for registry in args.prefix.glob("*.reg"):
        (prefix / registry.name).unlink()
        shutil.copy(registry, prefix / registry.name)
    desktop.env["WINEPREFIX"] = str(prefix)
    args.prefix = prefix
    for command in (["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                     "/t", "REG_DWORD", "/d", "144", "/f"],
                    ["wine", "reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v",
                     "Default", "/d", "1920x1080", "/f"],
                    ["wine", "reg", "delete", SETTINGS_KEY, "/f"]):
        desktop.run(command, timeout=120)
    desktop.end_wine()
    desktop.start_x("1920x1080x24")
    desktop.start_wine()
    state = start(desktop, checks, windows_path(folder))
    if not window_up(state):
        return
    desktop.find_desktop_offset()
    state = desktop.until(thumbnails_in, timeout=30)
    checks.equal("the window is drawn at 144 DPI", state.get("dpi"), 144)
    widths = {name: state[part][control]["rect"][2] - state[part][control]["rect"][0]
              for name, part, control in (
                  ("table label", "controls", "102"), ("go-to label", "controls", "104"),
                  ("zoom label", "controls", "118"), ("list", "controls", ARCHIVE_LIST),
                  ("monsters heading", "pane", "311"), ("open table button", "pane", "313"),
                  ("undo button", "pane", "318"))}
    # 66, 46, 44 and at least 230 pixels at 96 DPI; the monster pane's 40, 110 and 70.
    checks.check("its labels and panes are half as wide again",
                 widths["table label"] >= 98 and widths["go-to label"] >= 68
                 and widths["zoom label"] >= 65 and widths["list"] >= 343
                 and widths["monsters heading"] >= 59 and widths["open table button"] >= 164
                 and widths["undo button"] >= 104, widths)
    state = no_black_areas(desktop, checks, state, "at 144 DPI")
    shot(desktop, args, state, "dpi-144.png")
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
    parser = argument_parser(__doc__, "--fixture-writer", work=True, screenshot=True)
    parser.add_argument("--shots", type=Path, help="a folder for screenshots to look at")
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
        long_path_run(desktop, checks, args, folder)
        title_bar_off_screen_run(desktop, checks, args, folder)
        maximised_runs(desktop, checks, args, folder)
        high_dpi_run(desktop, checks, args, folder)
    except Exception as error:  # a broken run is a failure, not a crash without a summary
        checks.check("the run completes", False, repr(error))
    finally:
        desktop.stop()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or checks.passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
