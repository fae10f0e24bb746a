#!/usr/bin/env python3
"""The monster list of pelorin-pictures.exe under Wine inside Xvfb, driven from outside as a
person would.

The fixture (written by monster_pane_fixture.exe, then given a Chinese folder name so that the
wide command line is tested) is a client Data folder and the server's tables: a Paradox
Monster.DB, an SQLite Monster.sqlite and an Access Other.mdb. The program starts on the folder
with "--monsters Monster.DB"; the mouse and keyboard come from xdotool; what the window shows,
its confirmation and its message boxes are read back by win32_monsters_probe.exe; the tables'
bytes, the backup and the journal are read from the disk; what it remembers from the registry.

Prints one line per check and a closing "N passed, N failed" line; exits 1 on any failure.

    win32_monsters.py --program pelorin-pictures.exe --probe win32_monsters_probe.exe \
        --fixture-writer monster_pane_fixture.exe --prefix WINEPREFIX --work FOLDER \
        [--screenshot out.png]
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, Desktop, argument_parser  # noqa: E402

GO_TO_EDIT, CODE, STATUS = "105", "114", "120"
WEARERS = "302"
TABLE_NAME, OPEN_TABLE, FILTER, MISSING_ONLY, LIST, SET_CODE, UNDO, HINT = (
    "312", "313", "314", "315", "316", "317", "318", "319")
CONFIRM_TEXT, OLD_CAPTION, NEW_CAPTION, OK = "401", "402", "403", "1"
SETTINGS_KEY = r"HKCU\Software\Pelorin\Pictures"
FIXTURE_NAMES = {"Data", "Monster.DB", "Monster.sqlite", "Other.mdb"}


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def window_up(state):
    return state["window"] is not None and state.get("visible") and "pane" in state


def items(state):
    return state["monsters"]["items"]


class MonstersDesktop(Desktop):
    def click_pane(self, control):
        state = self.state()
        self.point_at(state["pane"][control]["rect"])
        self.xdotool("click", "1")
        time.sleep(0.2)

    def click_monster(self, row):
        """Clicks the list's first row on screen, then walks down to `row` with the arrow key
        (rows below the list's bottom edge cannot be clicked)."""
        state = self.state()
        rect = state["pane"][LIST]["rect"]
        height = state["monsters"]["itemHeight"]
        top = state["monsters"]["top"]
        self.click_at((rect[0] + rect[2]) // 2, rect[1] + 2 + height // 2)
        for _ in range(row - top):
            self.key("Down")

    def fill_pane(self, control, text):
        self.click_pane(control)
        self.key("End")
        self.xdotool("key", "--repeat", "12", "--delay", "30", "BackSpace")
        self.type(text)

    def go_to(self, text):
        state = self.state()
        self.point_at(state["main"][GO_TO_EDIT]["rect"])
        self.xdotool("click", "1")
        self.key("End")
        self.xdotool("key", "--repeat", "12", "--delay", "30", "BackSpace")
        self.type(text)
        self.key("Return")

    def paste_into_focus(self, text):
        """Puts the text on the clipboard and pastes it where the keyboard is (a file dialog's
        name box), since xdotool cannot type every character into Wine."""
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"],
                                stdin=subprocess.PIPE, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        clip.stdin.write(text.encode())
        clip.stdin.close()
        time.sleep(0.3)
        self.key("ctrl+a")
        self.key("ctrl+v")
        try:
            clip.wait(timeout=5)
        except subprocess.TimeoutExpired:
            clip.kill()

    def registry(self):
        try:
            return json.loads(self.probe("settings").stdout.decode("utf-8")) or {}
        except json.JSONDecodeError:
            return {}


def remembered_table(desktop, tries=5):
    """The table the settings remember. A read of the settings under a busy Wine can come back
    empty once, so an empty answer is asked again a few times."""
    for _ in range(tries):
        table = desktop.registry().get("monster_table")
        if table is not None:
            return table
        time.sleep(1)
    return None


def new_files(folder):
    return sorted(p.name for p in folder.iterdir() if p.name not in FIXTURE_NAMES)


def paradox_short(value):
    """A Paradox short field holding `value`: big-endian with the sign bit flipped."""
    return ((value + 0x8000) & 0xFFFF).to_bytes(2, "big")


def with_code(data, offset, value):
    changed = bytearray(data)
    changed[offset:offset + 2] = paradox_short(value)
    return bytes(changed)


def sentence(message):
    """A refusal's Chinese sentence, without the library's details under it."""
    return message.split("\n\n详细信息：")[0]


def undo_asked(desktop, checks, question, undo=UNDO):
    """Clicks 撤销 (the pane's control `undo`) and checks its question; returns the state with
    the question up."""
    desktop.click_pane(undo)
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    dialog = state["dialogs"][0] if state["dialogs"] else {"title": None, "text": None}
    checks.equal("撤销 first asks, naming the change",
                 (dialog["title"], dialog["text"], dialog.get("buttons")),
                 ("撤销", question, ["撤销", "取消"]))
    return state


def sqlite_codes(table):
    with sqlite3.connect(f"file:{table}?mode=ro", uri=True) as db:
        return [row[0] for row in db.execute("SELECT Appr FROM Monster ORDER BY rowid")]


def start(desktop, checks, *arguments):
    desktop.start_program(*arguments)
    state = desktop.until(lambda s: window_up(s) and len(items(s)) > 0, timeout=60)
    checks.check("the window appears with the monster list", window_up(state) and items(state),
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


def list_and_filters(desktop, checks, state):
    checks.equal("the table's ten monsters are listed", len(items(state)), 10)
    checks.equal("with position, name and code",
                 [items(state)[i] for i in (0, 3, 5, 6)],
                 ["1 鸡 10", "4 骷髅 176", "6 僵尸 20 没有这张图片", "7 牛魔王 NULL 没有这张图片"])
    checks.check("the status line names the table",
                 state["main"][STATUS]["text"].startswith("怪物表 Monster.DB：10 个怪物"),
                 state["main"][STATUS]["text"])
    checks.equal("nothing to set before a monster is chosen",
                 (state["pane"][SET_CODE]["enabled"], state["pane"][HINT]["text"]),
                 (False, "请先在怪物列表中选择一个怪物"))

    desktop.fill_pane(FILTER, "#10")
    state = desktop.until(lambda s: len(items(s)) == 2, timeout=10)
    checks.equal("the filter #10 keeps the monsters of code 10", items(state), ["1 鸡 10", "2 鹿 10"])
    desktop.fill_pane(FILTER, "")
    state = desktop.until(lambda s: len(items(s)) == 10, timeout=10)
    desktop.click_pane(MISSING_ONLY)
    state = desktop.until(lambda s: len(items(s)) == 4, timeout=10)
    checks.equal("one click keeps the monsters without a picture",
                 [item.split()[1] for item in items(state)], ["骷髅战将", "僵尸", "牛魔王", "钳虫"])
    desktop.click_pane(MISSING_ONLY)
    desktop.until(lambda s: len(items(s)) == 10, timeout=10)


def change_and_undo(desktop, checks, args, folder, offsets):
    table = folder / "Monster.DB"
    original = table.read_bytes()
    desktop.click_monster(3)
    state = desktop.until(lambda s: s["grid"] == 4320, timeout=15)
    checks.equal("choosing 骷髅 shows its block's first picture in the grid",
                 (state["grid"], state["main"][CODE]["text"]), (4320, "176"))
    checks.equal("and names the monsters that wear it", state["main"][WEARERS]["text"],
                 "使用此外观的怪物：骷髅")
    desktop.go_to("#172")
    state = desktop.until(lambda s: s["grid"] == 1440, timeout=15)
    checks.equal("another picture: its wearers", state["main"][WEARERS]["text"],
                 "使用此外观的怪物：沃玛卫士")
    checks.check("and the code can be set", state["pane"][SET_CODE]["enabled"],
                 json.dumps(state["pane"][SET_CODE], ensure_ascii=False))
    if args.screenshot:
        desktop.screenshot(state, args.screenshot)

    desktop.click_pane(SET_CODE)
    state = desktop.until(lambda s: s["confirm"] is not None, timeout=15)
    confirm = state["confirm"] or {"controls": {}, "title": None}
    texts = {k: v["text"] for k, v in confirm["controls"].items()}
    checks.equal("the confirmation", (confirm["title"], texts.get(CONFIRM_TEXT)),
                 ("设为此怪物的外观", "怪物：骷髅（第 4 条）\n外观代码：176 → 172\n代码表：720"))
    checks.equal("with both pictures' captions", (texts.get(OLD_CAPTION), texts.get(NEW_CAPTION)),
                 ("原外观：Mon18 序号 4320", "新外观：Mon18 序号 1440"))
    checks.equal("the window waits for the answer", state["enabled"], False)
    desktop.key("Escape")
    state = desktop.until(lambda s: s["confirm"] is None, timeout=10)
    checks.equal("Esc cancels and writes nothing", (table.read_bytes() == original,
                                                    new_files(folder)), (True, []))

    desktop.click_pane(SET_CODE)
    desktop.until(lambda s: s["confirm"] is not None, timeout=15)
    desktop.key("Return")
    state = desktop.until(lambda s: s["confirm"] is None and items(s)[3] == "4 骷髅 172",
                          timeout=15)
    checks.equal("Enter confirms and the list follows", items(state)[3], "4 骷髅 172")
    written = table.read_bytes()
    checks.check("exactly the monster's code field changed",
                 written == with_code(original, offsets[3], 172),
                 f"{len(written)} bytes, at {offsets[3]}: {written[offsets[3]:offsets[3] + 2]!r}")
    backups = [name for name in new_files(folder) if not name.endswith(".pelorin-journal")]
    checks.check("a journal is kept", (folder / "Monster.DB.pelorin-journal").exists(),
                 str(new_files(folder)))
    checks.check("and the backup holds the table as it was",
                 len(backups) == 1 and (folder / backups[0]).read_bytes() == original,
                 str(new_files(folder)))
    status = state["main"][STATUS]["text"]
    checks.check("the status line says where the backup is and to reload the server",
                 status.startswith("已将「骷髅」（第 4 条）的外观代码由 176 改为 172。备份：") and
                 backups and backups[0] in status and status.endswith("请在服务器中重新加载怪物表"),
                 status)

    checks.check("undo is offered", state["pane"][UNDO]["enabled"])
    question = "把「骷髅」（第 4 条）的外观代码由 172 恢复为 176？\n撤销前会先备份整个怪物表。"
    undo_asked(desktop, checks, question)
    desktop.key("Escape")
    state = desktop.until(lambda s: not s["dialogs"], timeout=10)
    checks.equal("取消 (Esc) writes nothing",
                 (table.read_bytes() == written, items(state)[3], len(new_files(folder))),
                 (True, "4 骷髅 172", len(backups) + 1))
    undo_asked(desktop, checks, question)
    desktop.key("Return")
    state = desktop.until(lambda s: not s["dialogs"] and items(s)[3] == "4 骷髅 176", timeout=15)
    checks.equal("undo puts the table back", (table.read_bytes() == original, items(state)[3]),
                 (True, "4 骷髅 176"))
    return state


def refusals(desktop, checks, folder, offsets):
    table = folder / "Monster.DB"
    # The server changes 鹿's code in place while the window shows the table, 骷髅 chosen.
    changed = with_code(table.read_bytes(), offsets[1], 170)
    table.write_bytes(changed)
    before = new_files(folder)
    state = desktop.until(lambda s: items(s)[1].startswith("2 鹿 170"), timeout=10)
    checks.equal("the window reads a table changed on disk again within seconds, the monster "
                 "chosen still chosen",
                 (items(state)[1].split()[:3], state["monsters"]["selected"],
                  state["main"][STATUS]["text"]),
                 (["2", "鹿", "170"], 3, "怪物表 Monster.DB 已被其他程序修改，已重新读取"))
    checks.equal("and writes nothing", (table.read_bytes() == changed, new_files(folder)),
                 (True, before))

    # A table nobody may write.
    os.chmod(table, 0o444)
    try:
        desktop.click_pane(SET_CODE)
        desktop.until(lambda s: s["confirm"] is not None, timeout=15)
        desktop.key("Return")
        state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
        message = state["dialogs"][0]["text"] if state["dialogs"] else ""
        checks.equal("a read-only table is refused in one sentence", sentence(message),
                     "怪物表 Monster.DB 或其所在文件夹是只读的，未写入任何内容")
        checks.check("with the library's details under it", "\n\n详细信息：\n" in message,
                     message)
        desktop.key("Return")
        desktop.until(lambda s: not s["dialogs"], timeout=10)
        checks.equal("and nothing was written", (table.read_bytes() == changed, new_files(folder)),
                     (True, before))
    finally:
        os.chmod(table, 0o644)

    # A table a running server keeps open.
    server = subprocess.Popen(["wine", str(desktop.args.probe), "hold", windows_path(table), "20"],
                              env=desktop.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        held = server.stdout.readline().decode().strip() == "held"
        checks.check("a server holds the table open", held)
        desktop.click_pane(SET_CODE)
        desktop.until(lambda s: s["confirm"] is not None, timeout=15)
        desktop.key("Return")
        state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
        message = state["dialogs"][0]["text"] if state["dialogs"] else ""
        checks.check("a table held by a running server is refused in one sentence",
                     message.startswith("怪物表 Monster.DB 正被其他程序（例如正在运行的服务器）占用") and
                     sentence(message).endswith("未写入任何内容，请先停止服务器"), message)
        desktop.key("Return")
        desktop.until(lambda s: not s["dialogs"], timeout=10)
        checks.equal("and nothing was written", (table.read_bytes() == changed, new_files(folder)),
                     (True, before))
    finally:
        try:
            server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            server.kill()


def open_button(desktop, checks, folder):
    # Another table through the open button: the SQLite one.
    desktop.click_pane(OPEN_TABLE)
    state = desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    checks.equal("the open button asks for the table", len(state["dialogs"]), 1)
    desktop.paste_into_focus(windows_path(folder / "Monster.sqlite"))
    desktop.key("Return")
    state = desktop.until(lambda s: not s["dialogs"] and
                          s["pane"][TABLE_NAME]["text"] == "Monster.sqlite", timeout=15)
    checks.equal("the SQLite table opens", (state["pane"][TABLE_NAME]["text"], len(items(state))),
                 ("Monster.sqlite", 10))
    desktop.click_monster(6)
    state = desktop.until(lambda s: s["monsters"]["selected"] == 6, timeout=10)
    checks.equal("牛魔王 is chosen", state["monsters"]["selected"], 6)
    desktop.go_to("#171")
    state = desktop.until(lambda s: s["grid"] == 720 and s["pane"][SET_CODE]["enabled"],
                          timeout=15)
    desktop.click_pane(SET_CODE)
    desktop.until(lambda s: s["confirm"] is not None, timeout=15)
    desktop.key("Return")
    state = desktop.until(lambda s: s["confirm"] is None and items(s)[6] == "7 牛魔王 171",
                          timeout=15)
    checks.equal("a NULL code set in the SQLite table", sqlite_codes(folder / "Monster.sqlite"),
                 [10, 10, 0, 176, 11, 20, 171, 171, 172, 1])

    # A table of another kind says so, and the open one stays.
    desktop.click_pane(OPEN_TABLE)
    desktop.until(lambda s: len(s["dialogs"]) == 1, timeout=15)
    desktop.paste_into_focus(windows_path(folder / "Other.mdb"))
    desktop.key("Return")
    state = desktop.until(lambda s: len(s["dialogs"]) == 1 and
                          "Other.mdb" in s["dialogs"][0]["text"], timeout=15)
    message = state["dialogs"][0]["text"] if state["dialogs"] else ""
    checks.equal("another kind of table is named as such", sentence(message),
                 "Other.mdb 不是 Paradox 或 SQLite 怪物表（而是 Access 数据库）")
    desktop.key("Return")
    state = desktop.until(lambda s: not s["dialogs"], timeout=10)
    checks.equal("and the open table stays", state["pane"][TABLE_NAME]["text"], "Monster.sqlite")


def write_fixture(desktop, args):
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    written = subprocess.run(["wine", str(args.fixture_writer), "fixture"], cwd=work,
                             env=desktop.env, capture_output=True, timeout=120,
                             stdin=subprocess.DEVNULL)
    folder = work / "服务器 Server"
    if (work / "fixture").exists():
        (work / "fixture").rename(folder)
    try:
        offsets = json.loads(written.stdout.decode())["code_offsets"]
    except (json.JSONDecodeError, KeyError):
        offsets = []
    return folder, offsets, written


def main():
    args = argument_parser(__doc__, "--fixture-writer", work=True, screenshot=True).parse_args()

    checks = Checks()
    desktop = MonstersDesktop(args)
    try:
        desktop.end_wine()
        folder, offsets, written = write_fixture(desktop, args)
        if not checks.check("the fixture is written",
                            (folder / "Monster.DB").exists() and len(offsets) == 10,
                            written.stderr.decode(errors="replace")):
            raise RuntimeError("no fixture")
        desktop.run(["wine", "reg", "delete", SETTINGS_KEY, "/f"])
        desktop.start_x()
        desktop.start_wine()
        state = start(desktop, checks, windows_path(folder / "Data"), "--monsters",
                      windows_path(folder / "Monster.DB"))
        if window_up(state):
            desktop.find_desktop_offset()
            list_and_filters(desktop, checks, state)
            change_and_undo(desktop, checks, args, folder, offsets)
            refusals(desktop, checks, folder, offsets)
            open_button(desktop, checks, folder)
            close(desktop, checks)
            checks.equal("the table is remembered", remembered_table(desktop),
                         windows_path(folder / "Monster.sqlite"))
            state = start(desktop, checks)
            checks.equal("and opened with the folder at the next start",
                         (state["pane"][TABLE_NAME]["text"], items(state)[6])
                         if window_up(state) else None, ("Monster.sqlite", "7 牛魔王 171"))
            close(desktop, checks)
    except Exception as error:  # a broken run is a failure, not a crash without a summary
        checks.check("the run completes", False, repr(error))
    finally:
        desktop.stop()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or checks.passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
