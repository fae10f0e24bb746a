#!/usr/bin/env python3
"""The pelorin.exe that a user unpacks from the Windows zip, under Wine inside Xvfb: the window
appears, archive 18 with picture 4320 gives 176, and Esc ends the program with exit code 0.

Driven the same way as win32_program.py (xdotool for the keyboard and the mouse, win32_probe.exe
to read the window back, the stand-in shell that records website launches). Prints one line per
check and "N passed, N failed"; exits 1 on any failure.

    win32_unpacked_program.py --program FOLDER/pelorin.exe --probe win32_probe.exe \
        --fake-explorer win32_fake_explorer.exe --prefix WINEPREFIX
"""
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from win32_harness import Checks, Desktop, argument_parser  # noqa: E402
from win32_program import BUTTON1, EDIT1, EDIT2, texts, window_shown  # noqa: E402


def run(desktop, checks):
    desktop.start_program()
    state = desktop.until(window_shown, timeout=60)
    if not checks.check("the window appears", window_shown(state),
                        "Wine said:\n" + desktop.wine_output()):
        return
    desktop.find_desktop_offset()
    desktop.fill(EDIT1, "18")
    desktop.fill(EDIT2, "4320")
    desktop.click(desktop.state(), BUTTON1)
    state = desktop.until(lambda s: texts(s) == ("0", "0", "176"), timeout=10)
    checks.equal("18 and 4320 give 176", texts(state), ("0", "0", "176"))
    desktop.click(desktop.state(), EDIT1)
    desktop.key("Escape")
    try:
        code = desktop.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        code = None
    checks.equal("Esc ends the process with exit code 0", code, 0)


def main():
    args = argument_parser(__doc__, "--fake-explorer").parse_args()

    windows = args.prefix / "drive_c" / "windows"
    shell = windows / "explorer.exe"
    kept_shell = windows / "explorer.exe.pelorin-test"
    if not kept_shell.exists():
        shutil.copy2(shell, kept_shell)
    shutil.copy2(args.fake_explorer, shell)

    checks = Checks()
    desktop = Desktop(args)
    try:
        desktop.end_wine()
        desktop.start_x()
        desktop.start_wine()
        run(desktop, checks)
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
