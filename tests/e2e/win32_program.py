#!/usr/bin/env python3
"""pelorin.exe under Wine inside Xvfb, driven from outside as a person would.

The keyboard and the mouse come from xdotool; what the window shows is read back by a small
Windows probe (win32_probe.exe) that asks the calculator's controls for their texts, finds the
keyboard focus and lists the message boxes of the calculator's process. The Windows shell in the
test's own Wine prefix is replaced by a stand-in that records the command lines it is started
with, so that the website launches can be counted without a browser.

Prints one line per check and a closing "N passed, N failed" line; exits 1 on any failure.

    win32_program.py --program pelorin.exe --probe win32_probe.exe \
        --fake-explorer win32_fake_explorer.exe --prefix WINEPREFIX [--screenshot out.png]
"""
import json
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, Desktop, argument_parser  # noqa: E402

EDIT1 = "0x16010004"
BUTTON1 = "0x16010005"
LABEL1 = "0x16010006"
EDIT2 = "0x16010008"
EDIT3 = "0x1601000C"
BANNER = "0x16010011"
WEBSITE = "http://korba.test/"
EMPTY_INPUT_TITLE = "出错了....."
EMPTY_INPUT_TEXT = "请输入计算的文件名.图片代码"


def texts(state):
    controls = state["controls"]
    return controls[EDIT1]["text"], controls[EDIT2]["text"], controls[EDIT3]["text"]


def launches(log):
    if not log.exists():
        return []
    return [line for line in log.read_text(encoding="utf-8").splitlines() if line.strip()]


def window_shown(state):
    return state["window"] is not None and state["visible"]


def run(desktop, checks, args, log):
    desktop.start_program()
    started = time.monotonic()
    state = desktop.until(window_shown, timeout=60)
    print(f"(the window was seen after {time.monotonic() - started:.1f} s)")
    if not checks.check("the window appears", window_shown(state),
                        json.dumps(state)[:300] + "\nWine said:\n" + desktop.wine_output()):
        return
    # The created event's launch ran before the window was first shown.
    checks.equal("the website opened once before the window showed",
                 [WEBSITE in line for line in launches(log)], [True])
    desktop.find_desktop_offset()

    state = desktop.until(lambda s: s["focus"] == EDIT1, timeout=10)
    checks.equal("window centred on the 1024 x 768 screen with outer size 451 x 410",
                 (state["screen"], state["window"]), ([1024, 768], [286, 179, 737, 589]))
    checks.check("title", state["title"].startswith("PelorinV1.0   "), state["title"])
    checks.equal("focus starts in 编辑框1", state["focus"], EDIT1)
    checks.equal("the three boxes start empty", texts(state), ("", "", ""))
    if args.screenshot:
        desktop.screenshot(state, args.screenshot)

    # Typing into 编辑框1: only digits and the minus sign, at most two characters.
    desktop.type("a1b2c")
    state = desktop.until(lambda s: texts(s)[0] == "12", timeout=5)
    checks.equal("typing a1b2c into 编辑框1 leaves 12", texts(state)[0], "12")
    desktop.type("3")
    checks.equal("a third digit is refused", texts(desktop.state())[0], "12")

    # Tab order through the nested group boxes.
    for key, expected in [("Tab", BUTTON1), ("Tab", EDIT2), ("Tab", EDIT3), ("Tab", EDIT1),
                          ("shift+Tab", EDIT3), ("Tab", EDIT1)]:
        desktop.key(key)
        state = desktop.until(lambda s: s["focus"] == expected, timeout=5)
        checks.equal(f"{key} moves the focus to {expected}", state["focus"], expected)

    # Normalisation when a box loses the focus.
    typed_cases = [
        (EDIT1, "-", ""), (EDIT1, "0", ""), (EDIT1, "-0", ""), (EDIT1, "00", ""),
        (EDIT1, "--", ""), (EDIT1, "07", "7"), (EDIT1, "5-", "5"), (EDIT1, "-5", "-5"),
        (EDIT1, "99", "99"), (EDIT2, "0720", "720"), (EDIT2, "12-3", "12"),
        (EDIT2, "9999", "9999"), (EDIT2, "-999", "-999"),
    ]
    for box, typed, expected in typed_cases:
        desktop.fill(box, typed)
        desktop.key("Tab")
        index = 0 if box == EDIT1 else 1
        state = desktop.until(lambda s: texts(s)[index] == expected, timeout=5)
        checks.equal(f"{typed!r} in {box} becomes {expected!r} on leaving", texts(state)[index],
                     expected)

    # Pasting is not filtered, but the length limit holds.
    desktop.paste(EDIT2, "12345")
    state = desktop.until(lambda s: texts(s)[1] == "1234", timeout=5)
    checks.equal("pasting 12345 into 编辑框2 inserts 1234", texts(state)[1], "1234")
    desktop.paste(EDIT2, "abc")
    state = desktop.until(lambda s: texts(s)[1] == "abc", timeout=5)
    checks.equal("pasting abc into 编辑框2 is not filtered", texts(state)[1], "abc")
    desktop.key("Tab")
    state = desktop.until(lambda s: texts(s)[1] == "", timeout=5)
    checks.equal("the pasted abc is emptied on leaving", texts(state)[1], "")

    # The calculation: N and P typed, 按钮1 clicked with the mouse (one row with Space).
    rows = [("18", "4320", "176"), ("1", "719", "0"), ("1", "720", "1"), ("1", "1439", "1"),
            ("1", "1440", "2"), ("99", "9999", "993"), ("18", "-720", "169"),
            ("18", "-1", "170"), ("-9", "4320", "-94")]
    for n, p, expected in rows:
        desktop.fill(EDIT1, n)
        desktop.fill(EDIT2, p)
        if n == "1" and p == "720":
            desktop.key("shift+Tab")  # from 编辑框2 back to 按钮1
            desktop.until(lambda s: s["focus"] == BUTTON1, timeout=5)
            desktop.key("space")
            how = "Space on 按钮1"
        else:
            desktop.click(desktop.state(), BUTTON1)
            how = "click"
        state = desktop.until(lambda s: texts(s) == ("0", "0", expected), timeout=10)
        checks.equal(f"{n} and {p} ({how}) give {expected}, inputs reset to 0", texts(state),
                     ("0", "0", expected))
    desktop.click(desktop.state(), BUTTON1)
    state = desktop.until(lambda s: texts(s)[2] == "-10", timeout=10)
    checks.equal("a second click right after computes 0 and 0: -10", texts(state), ("0", "0", "-10"))

    # Empty input: the message box, found by its title, closed; no box changes.
    for n, p in [("", "5"), ("18", "")]:
        desktop.fill(EDIT1, n)
        desktop.fill(EDIT2, p)
        desktop.click(desktop.state(), BUTTON1)
        state = desktop.until(lambda s: len(s["messageBoxes"]) == 1, timeout=10)
        boxes = [(b["title"], b["text"]) for b in state["messageBoxes"]]
        checks.equal(f"empty input ({n!r}, {p!r}) shows the message box", boxes,
                     [(EMPTY_INPUT_TITLE, EMPTY_INPUT_TEXT)])
        checks.equal("no box changes", texts(state), (n, p, "-10"))
        desktop.key("Return")
        state = desktop.until(lambda s: not s["messageBoxes"], timeout=10)
        checks.equal("Enter closes the message box", state["messageBoxes"], [])

    # Enter and F1 do nothing.
    desktop.fill(EDIT1, "5")
    desktop.key("Return", "F1")
    time.sleep(1.0)
    state = desktop.state()
    checks.check("Enter and F1 change nothing and open nothing",
                 window_shown(state) and texts(state)[0] == "5" and not state["messageBoxes"],
                 json.dumps({"texts": texts(state), "boxes": state["messageBoxes"]},
                            ensure_ascii=False))

    # The banner: a left press opens the website once more; a right press and other clicks don't.
    before = len(launches(log))
    desktop.click(desktop.state(), BANNER)
    deadline = time.monotonic() + 10
    while len(launches(log)) < before + 1 and time.monotonic() < deadline:
        time.sleep(0.2)
    checks.equal("a left press on the banner opens the website", len(launches(log)), before + 1)
    checks.check("with the same command line", launches(log)[-1:] and WEBSITE in launches(log)[-1],
                 repr(launches(log)[-1:]))
    desktop.click(desktop.state(), BANNER, button="3")
    desktop.click(desktop.state(), LABEL1)
    time.sleep(1.5)
    checks.equal("a right press on the banner or a click elsewhere opens nothing",
                 len(launches(log)), before + 1)

    # A double-click: its second press is the double-click event, which opens nothing.
    desktop.point_at(desktop.state()["controls"][BANNER]["rect"])
    desktop.xdotool("click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(2.5)
    checks.equal("a double-click on the banner opens the website once", len(launches(log)),
                 before + 2)

    # Esc closes the window, and the process ends with exit code 0.
    desktop.click(desktop.state(), EDIT1)
    desktop.key("Escape")
    try:
        code = desktop.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    checks.equal("Esc ends the process with exit code 0", code, 0)


def main():
    args = argument_parser(__doc__, "--fake-explorer", screenshot=True).parse_args()

    windows = args.prefix / "drive_c" / "windows"
    shell = windows / "explorer.exe"
    kept_shell = windows / "explorer.exe.pelorin-test"
    log = windows / "pelorin-launches.log"
    if not kept_shell.exists():
        shutil.copy2(shell, kept_shell)
    shutil.copy2(args.fake_explorer, shell)
    log.unlink(missing_ok=True)

    checks = Checks()
    desktop = Desktop(args)
    try:
        desktop.end_wine()
        desktop.start_x()
        desktop.start_wine()
        run(desktop, checks, args, log)
    except Exception as error:  # a broken run is a failure, not a crash without a summary
        checks.check("the run completes", False, repr(error))
    finally:
        desktop.stop()
        shutil.copy2(kept_shell, shell)
        kept_shell.unlink()
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed or checks.passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
