#!/usr/bin/env python3
"""The item view of pelorin-pictures.exe under Wine inside Xvfb, driven from outside as a person
would.

The fixture (written by item_pane_fixture.exe, then given a Chinese folder name) is a client
Data folder with the item archives Items, DnItems and StateItem, and the server's item table
StdItems.DB (Paradox, Looks a number field). The program starts on the Data folder; the
switch shows the items; the table opens through the open button; the mouse and keyboard come
from xdotool; what the window shows, its confirmation and its message boxes are read back by
win32_items_probe.exe; the table's bytes and the backup are read from the disk; what it
remembers from the registry.

Prints one line per check and a closing "N passed, N failed" line; exits 1 on any failure.

    win32_items.py --program pelorin-pictures.exe --probe win32_items_probe.exe \
        --fixture-writer item_pane_fixture.exe --prefix WINEPREFIX --work FOLDER \
        [--screenshot out.png]
"""
import json
import shutil
import struct
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, argument_parser  # noqa: E402
from win32_monsters import MonstersDesktop, undo_asked, windows_path  # noqa: E402

TABLE_COMBO = "103"
GO_TO_EDIT, CODE_CAPTION, CODE, BLOCK_DETAILS, STATUS = "105", "113", "114", "115", "120"
MONSTER_PANE, WEARERS = "301", "302"
MONSTERS_SWITCH, ITEMS_SWITCH, ITEM_PANE, STRIP = "501", "502", "503", "504"
TABLE_NAME, OPEN_TABLE, FILTER, MISSING_ONLY, LIST, SET_LOOKS, UNDO, HINT = (
    "512", "513", "514", "515", "516", "517", "518", "519")
BAG, GROUND, WORN, USERS = "531", "532", "533", "534"
CONFIRM_TEXT, OLD_LABEL, NEW_LABEL, OK = "541", "542", "543", "1"
LOOKS_COLUMN, POSITION_COLUMN = 3, 0
SETTINGS_KEY = r"HKCU\Software\Pelorin\Pictures"
FIXTURE_NAMES = {"Data", "StdItems.DB", "StdItems.sqlite"}


def window_up(state):
    return state["window"] is not None and state.get("visible") and "pane" in state


def rows(state):
    return (state.get("items") or {}).get("rows", [])


def names(state):
    return [row[1] for row in rows(state)]


def looks_of(state, position):
    for row in rows(state):
        if row[0] == str(position):
            return row[3]
    return None


def paradox_number(value):
    """A Paradox number field (N): the double big-endian, its sign bit flipped when positive."""
    raw = bytearray(struct.pack(">d", float(value)))
    raw[0] ^= 0x80
    return bytes(raw)


def with_looks(data, offset, value):
    changed = bytearray(data)
    changed[offset:offset + 8] = paradox_number(value) if value is not None else bytes(8)
    return bytes(changed)


def differing_bytes(a, b):
    return [i for i in range(min(len(a), len(b))) if a[i] != b[i]]


class ItemsDesktop(MonstersDesktop):
    def click_main(self, control):
        state = self.state()
        self.point_at(state["main"][control]["rect"])
        self.xdotool("click", "1")
        time.sleep(0.2)

    def click_header(self, column):
        state = self.state()
        self.point_at(state["items"]["headers"][column])
        self.xdotool("click", "1")
        time.sleep(0.3)

    def click_item(self, row):
        """Clicks the list's first row on screen, then walks down to `row` with the arrow key."""
        state = self.state()
        rect = state["items"]["firstRow"]
        self.click_at((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        for _ in range(row - state["items"]["top"]):
            self.key("Down")


def new_table_files(folder):
    return sorted(p.name for p in folder.iterdir() if p.name not in FIXTURE_NAMES)


def start(desktop, checks, *arguments):
    desktop.start_program(*arguments)
    state = desktop.until(lambda s: window_up(s) and s["archives"]["items"], timeout=60)
    checks.check("the window appears with its archives", window_up(state),
                 json.dumps(state, ensure_ascii=False)[:300] + "\nWine said:\n" +
                 desktop.wine_output())
    return state


def close(desktop, checks):
    desktop.probe("close")
    try:
        code = desktop.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    checks.equal("closing the window ends the process with exit code 0", code, 0)


def switch_to_items(desktop, checks):
    desktop.click_main(ITEMS_SWITCH)
    state = desktop.until(lambda s: s["pane"][OPEN_TABLE]["visible"] and
                          s["archives"]["items"][0].startswith("Items"), timeout=15)
    checks.equal("the switch shows the item archives, the bag first",
                 [line.split()[0] for line in state["archives"]["items"]],
                 ["Items", "DnItems", "StateItem"])
    checks.equal("the item pane and the strip take the monster pane's and the wearers' place",
                 (state["main"][ITEM_PANE]["visible"], state["main"][STRIP]["visible"],
                  state["main"][MONSTER_PANE]["visible"], state["main"][WEARERS]["visible"]),
                 (True, True, False, False))
    checks.equal("the code table chooser is off, item Looks using none",
                 state["main"][TABLE_COMBO]["enabled"], False)
    checks.equal("the switch shows which view is on",
                 (state["main"][MONSTERS_SWITCH]["checked"], state["main"][ITEMS_SWITCH]["checked"]),
                 (0, 1))
    return state


def open_table(desktop, checks, folder):
    desktop.click_pane(OPEN_TABLE)
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    checks.equal("the open button asks for the item table",
                 [d["title"] for d in state["dialogs"]], ["选择服务器的物品表"])
    desktop.paste_into_focus(windows_path(folder / "StdItems.DB"))
    desktop.key("Return")
    state = desktop.until(lambda s: not s["dialogs"] and len(rows(s)) == 7, timeout=15)
    checks.equal("the table opens with its seven items",
                 (state["pane"][TABLE_NAME]["text"], names(state)),
                 ("StdItems.DB", ["木剑", "金创药", "屠龙", "斗笠", "戒指", "项链", "布衣"]))
    checks.equal("with their Looks, NULL and pictures missing from the bag said",
                 [(row[3], row[4]) for row in rows(state)],
                 [("1", ""), ("25", ""), ("5", ""), ("NULL", "没有这张图片"),
                  ("35", "没有这张图片"), ("500", "没有这张图片"), ("5", "")])
    return state


def sorting_and_filters(desktop, checks):
    desktop.click_header(LOOKS_COLUMN)
    state = desktop.until(lambda s: names(s)[0] == "木剑" and names(s)[-1] == "斗笠", timeout=10)
    checks.equal("a click on 外观 sorts by the Looks, NULL last",
                 names(state), ["木剑", "屠龙", "布衣", "金创药", "戒指", "项链", "斗笠"])
    desktop.click_header(LOOKS_COLUMN)
    state = desktop.until(lambda s: names(s)[0] == "项链", timeout=10)
    checks.equal("a second click reverses the order, NULL still last",
                 names(state), ["项链", "戒指", "金创药", "屠龙", "布衣", "木剑", "斗笠"])
    desktop.click_header(POSITION_COLUMN)
    state = desktop.until(lambda s: names(s)[0] == "木剑" and names(s)[1] == "金创药", timeout=10)
    checks.equal("位置 puts the table's order back", names(state)[:4], ["木剑", "金创药", "屠龙", "斗笠"])

    desktop.fill_pane(FILTER, "#5")
    state = desktop.until(lambda s: len(rows(s)) == 2, timeout=10)
    checks.equal("the filter #5 keeps the items of Looks 5", names(state), ["屠龙", "布衣"])
    desktop.fill_pane(FILTER, "")
    desktop.until(lambda s: len(rows(s)) == 7, timeout=10)
    desktop.click_pane(MISSING_ONLY)
    state = desktop.until(lambda s: len(rows(s)) == 3, timeout=10)
    checks.equal("one click keeps the items without a bag picture", names(state),
                 ["斗笠", "戒指", "项链"])
    desktop.click_pane(MISSING_ONLY)
    desktop.until(lambda s: len(rows(s)) == 7, timeout=10)


def choose_and_look(desktop, checks, args):
    desktop.click_item(2)
    state = desktop.until(lambda s: s["items"]["selected"] == 2 and s["grid"] == 5, timeout=15)
    checks.equal("choosing 屠龙 shows its Looks in the grid and on the status line",
                 (state["grid"], state["main"][CODE]["text"], state["main"][STATUS]["text"]),
                 (5, "5", "外观 5　背包：有图片　地面：有图片　身上：有图片"))
    checks.equal("the picture pane calls the index the Looks", state["main"][CODE_CAPTION]["text"],
                 "物品外观（Looks）")
    checks.equal("the strip shows the three archives at that index and its items",
                 [state["strip"][c]["text"] for c in (BAG, GROUND, WORN, USERS)],
                 ["背包：有图片", "地面：有图片", "身上：有图片", "使用此图片的物品：屠龙、布衣"])

    desktop.key("Down")
    state = desktop.until(lambda s: s["items"]["selected"] == 3, timeout=10)
    checks.equal("choosing 斗笠 says its Looks is NULL", state["main"][STATUS]["text"],
                 "「斗笠」的外观为 NULL")
    desktop.go_to("25")
    state = desktop.until(lambda s: s["grid"] == 25, timeout=15)
    checks.equal("a picture with no ground or worn picture says so",
                 [state["strip"][c]["text"] for c in (BAG, GROUND, WORN, USERS)],
                 ["背包：有图片", "地面：空位置", "身上：超出图库范围", "使用此图片的物品：金创药"])
    desktop.go_to("7")
    state = desktop.until(lambda s: s["grid"] == 7 and s["pane"][SET_LOOKS]["enabled"], timeout=15)
    checks.equal("another picture: its Looks, and no item uses it",
                 (state["main"][CODE]["text"], state["strip"][USERS]["text"]),
                 ("7", "没有物品使用此图片"))
    checks.check("and the Looks can be set", state["pane"][SET_LOOKS]["enabled"],
                 json.dumps(state["pane"][SET_LOOKS], ensure_ascii=False))
    desktop.key("ctrl+c")
    state = desktop.until(lambda s: s["main"][STATUS]["text"].endswith(" 7"), timeout=10)
    checks.equal("Ctrl+C copies the Looks", state["main"][STATUS]["text"], "已复制代码 7")
    if args.screenshot:
        desktop.screenshot(state, args.screenshot)
    return state


def change_and_undo(desktop, checks, folder, offsets):
    table = folder / "StdItems.DB"
    original = table.read_bytes()
    desktop.click_pane(SET_LOOKS)
    state = desktop.until(lambda s: s["confirm"] is not None, timeout=15)
    confirm = state["confirm"] or {"controls": {}, "title": None}
    texts = {k: v["text"] for k, v in confirm["controls"].items()}
    checks.equal("the confirmation", (confirm["title"], texts.get(CONFIRM_TEXT)),
                 ("设为此物品的外观", "物品：斗笠（第 4 条）\n外观（Looks）：NULL → 7\n"
                  "新外观　背包：有图片　地面：有图片　身上：有图片"))
    checks.equal("with the new Looks' row of pictures only, the old one being NULL",
                 (texts.get(OLD_LABEL), texts.get(NEW_LABEL), texts.get("544"),
                  texts.get("545"), texts.get("546")),
                 (None, "新外观 7", "背包", "地面", "身上"))
    checks.equal("the window waits for the answer", state["enabled"], False)
    desktop.key("Escape")
    state = desktop.until(lambda s: s["confirm"] is None, timeout=10)
    checks.equal("Esc cancels and writes nothing",
                 (table.read_bytes() == original, new_table_files(folder)), (True, []))

    desktop.click_pane(SET_LOOKS)
    desktop.until(lambda s: s["confirm"] is not None, timeout=15)
    desktop.key("Return")
    state = desktop.until(lambda s: s["confirm"] is None and looks_of(s, 4) == "7", timeout=15)
    checks.equal("Enter confirms and the list follows", looks_of(state, 4), "7")
    written = table.read_bytes()
    offset = offsets[3]
    checks.check("only 斗笠's Looks field changed, to the number 7",
                 written == with_looks(original, offset, 7) and
                 all(offset <= i < offset + 8 for i in differing_bytes(original, written)),
                 f"{len(written)} bytes, differing at {differing_bytes(original, written)[:16]}, "
                 f"Looks at {offset}: {written[offset:offset + 8].hex()}")
    backups = [name for name in new_table_files(folder) if not name.endswith(".pelorin-journal")]
    checks.check("the backup holds the table as it was",
                 len(backups) == 1 and (folder / backups[0]).read_bytes() == original,
                 str(new_table_files(folder)))
    status = state["main"][STATUS]["text"]
    checks.check("the status line names the item and the backup",
                 "斗笠" in status and bool(backups) and backups[0] in status, status)

    checks.check("undo is offered", state["pane"][UNDO]["enabled"])
    question = "把「斗笠」（第 4 条）的外观由 7 恢复为 NULL？\n撤销前会先备份整个物品表。"
    undo_asked(desktop, checks, question, UNDO)
    desktop.key("Escape")
    state = desktop.until(lambda s: not s["dialogs"], timeout=10)
    checks.equal("取消 (Esc) writes nothing", (table.read_bytes() == written, looks_of(state, 4)),
                 (True, "7"))
    undo_asked(desktop, checks, question, UNDO)
    desktop.key("Return")
    state = desktop.until(lambda s: not s["dialogs"] and looks_of(s, 4) == "NULL", timeout=15)
    checks.equal("undo puts the table's bytes back",
                 (table.read_bytes() == original, looks_of(state, 4)), (True, "NULL"))


def refusals(desktop, checks, folder, offsets):
    table = folder / "StdItems.DB"
    # The server changes 木剑's Looks in place while the window shows the table, 斗笠 chosen.
    changed = with_looks(table.read_bytes(), offsets[0], 2)
    table.write_bytes(changed)
    before = new_table_files(folder)
    state = desktop.until(lambda s: looks_of(s, 1) == "2", timeout=10)
    checks.equal("the window reads a table changed on disk again within seconds, the item "
                 "chosen still chosen",
                 (looks_of(state, 1), state["items"]["selected"], state["main"][STATUS]["text"]),
                 ("2", 3, "物品表 StdItems.DB 已被其他程序修改，已重新读取"))
    checks.equal("and writes nothing", (table.read_bytes() == changed, new_table_files(folder)),
                 (True, before))


def write_fixture(desktop, args):
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    written = subprocess.run(["wine", str(args.fixture_writer), "fixture"], cwd=work,
                             env=desktop.env, capture_output=True, timeout=120,
                             stdin=subprocess.DEVNULL)
    folder = work / "服务器 物品"
    if (work / "fixture").exists():
        (work / "fixture").rename(folder)
    try:
        offsets = json.loads(written.stdout.decode())["looks_offsets"]
    except (json.JSONDecodeError, KeyError):
        offsets = []
    return folder, offsets, written


def main():
    args = argument_parser(__doc__, "--fixture-writer", work=True, screenshot=True).parse_args()

    checks = Checks()
    desktop = ItemsDesktop(args)
    try:
        desktop.end_wine()
        folder, offsets, written = write_fixture(desktop, args)
        if not checks.check("the fixture is written",
                            (folder / "StdItems.DB").exists() and len(offsets) == 7,
                            written.stderr.decode(errors="replace")):
            raise RuntimeError("no fixture")
        desktop.run(["wine", "reg", "delete", SETTINGS_KEY, "/f"])
        desktop.start_x()
        desktop.start_wine()
        state = start(desktop, checks, windows_path(folder / "Data"))
        if window_up(state):
            desktop.find_desktop_offset()
            checks.check("the window starts on the monsters",
                         state["main"][MONSTER_PANE]["visible"] and
                         not state["main"][ITEM_PANE]["visible"])
            switch_to_items(desktop, checks)
            open_table(desktop, checks, folder)
            sorting_and_filters(desktop, checks)
            choose_and_look(desktop, checks, args)
            change_and_undo(desktop, checks, folder, offsets)
            refusals(desktop, checks, folder, offsets)
            close(desktop, checks)
            checks.equal("the item table is remembered",
                         desktop.registry().get("item_table"),
                         windows_path(folder / "StdItems.DB"))
            state = start(desktop, checks)
            if window_up(state):
                state = switch_to_items(desktop, checks)
                state = desktop.until(lambda s: len(rows(s)) == 7, timeout=15)
                checks.equal("and opened at the next start",
                             (state["pane"][TABLE_NAME]["text"], looks_of(state, 1)),
                             ("StdItems.DB", "2"))
            close(desktop, checks)
    except Exception as error:  # a broken run is a failure, not a crash without a summary
        checks.check("the run completes", False, repr(error))
    finally:
        desktop.stop()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or checks.passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
