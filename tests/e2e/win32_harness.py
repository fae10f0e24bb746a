"""What the Windows end-to-end checks share: an Xvfb screen with a program running under Wine in
the test's own prefix, the keyboard and mouse given through xdotool as a person would, the
window read back through a small Windows probe, and the checks' counting.
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path


def argument_parser(doc, helper, work=False, screenshot=False):
    """The command line of a Windows end-to-end check, described by the first line of the
    check's `doc`: the program, the probe, the helper program named by the option `helper`
    ("--fixture-writer", "--fake-explorer") and the Wine prefix, all required; with `work`, the
    folder the check writes its files to (required); with `screenshot`, where a picture of the
    window may be saved. The check adds options of its own before it parses."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--probe", type=Path, required=True)
    parser.add_argument(helper, type=Path, required=True)
    parser.add_argument("--prefix", type=Path, required=True)
    if work:
        parser.add_argument("--work", type=Path, required=True)
    if screenshot:
        parser.add_argument("--screenshot", type=Path)
    return parser


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok    {name}")
        else:
            self.failed += 1
            print(f"FAIL  {name}  {detail}")
        sys.stdout.flush()
        return ok

    def equal(self, name, actual, expected):
        return self.check(name, actual == expected, f"got {actual!r}, expected {expected!r}")


class Desktop:
    """An Xvfb screen with the program (args.program) running in the Wine prefix's virtual
    desktop, and its window read back through the probe (args.probe)."""

    def __init__(self, args):
        self.args = args
        self.env = dict(os.environ)
        self.env.update(WINEPREFIX=str(args.prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=")
        self.xvfb = None
        self.program = None
        self.offset = (0, 0)

    # The X server, on the first free display.
    def start_x(self, screen="1024x768x24"):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten",
             "tcp"], pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def run(self, command, timeout=60):
        return subprocess.run(command, env=self.env, capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)

    def xdotool(self, *arguments):
        self.run(["xdotool", *arguments])
        time.sleep(0.15)

    def end_wine(self):
        # Wine processes of this prefix still tied to an X server that an earlier test ran
        # would keep the desktop from coming up on this one.
        self.run(["wineserver", "-k"])
        self.run(["wineserver", "-w"])

    def start_wine(self):
        # Wine's first process in a prefix starts its services and the desktop; the program
        # and the probe starting at the same moment can stall each other, so that is done first.
        self.run(["wine", str(self.args.probe)], timeout=120)

    def wine_log_path(self):
        return self.args.prefix / f"{Path(self.args.program).stem}-e2e-wine.log"

    def start_program(self, *arguments):
        self.wine_log = open(self.wine_log_path(), "wb")
        self.program = subprocess.Popen(["wine", str(self.args.program), *arguments],
                                        env=self.env, stdin=subprocess.DEVNULL,
                                        stdout=self.wine_log, stderr=subprocess.STDOUT)

    def wine_output(self):
        self.wine_log.flush()
        return self.wine_log_path().read_text(errors="replace")[-2000:]

    def probe(self, *arguments):
        return self.run(["wine", str(self.args.probe), *arguments], timeout=20)

    def find_desktop_offset(self):
        found = self.run(["xdotool", "search", "--name", "Wine desktop"]).stdout.split()
        if not found:
            return
        geometry = self.run(["xdotool", "getwindowgeometry", found[0]]).stdout.decode()
        for line in geometry.splitlines():
            if "Position:" in line:
                x, y = line.split("Position:")[1].split()[0].split(",")
                self.offset = (int(x), int(y))

    def state(self, attempts=3):
        """What the probe reads from the window. On a loaded machine a probe can time out or be
        cut short; that says nothing about the window, so it is asked again before giving up."""
        for _ in range(attempts):
            try:
                result = self.probe()
                return json.loads(result.stdout.decode("utf-8"))
            except (subprocess.TimeoutExpired, json.JSONDecodeError):
                time.sleep(0.5)
        return {"window": None}

    def until(self, condition, timeout=15.0):
        """Polls the window's state until the condition holds; gives the last state either way."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            try:
                if condition(state):
                    return state
            except (KeyError, TypeError):
                pass
            if time.monotonic() > deadline:
                return state
            time.sleep(0.2)

    # Input, as a person gives it.
    def point_at(self, rect):
        x = (rect[0] + rect[2]) // 2 + self.offset[0]
        y = (rect[1] + rect[3]) // 2 + self.offset[1]
        self.xdotool("mousemove", str(x), str(y))

    def click_at(self, x, y):
        self.xdotool("mousemove", str(x + self.offset[0]), str(y + self.offset[1]))
        self.xdotool("click", "1")
        time.sleep(0.2)

    def click(self, state, control, button="1"):
        self.point_at(state["controls"][control]["rect"])
        self.xdotool("click", button)
        time.sleep(0.2)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def type(self, text):
        if text:
            self.xdotool("type", "--delay", "60", "--", text)

    def fill(self, control, text):
        """Clicks into a box, empties it and types the text."""
        self.click(self.state(), control)
        self.key("End")
        self.xdotool("key", "--repeat", "12", "--delay", "30", "BackSpace")
        self.type(text)

    def paste(self, control, text):
        """Clicks into a box, empties it and pastes the text from the clipboard."""
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"],
                                stdin=subprocess.PIPE, env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        clip.stdin.write(text.encode())
        clip.stdin.close()
        time.sleep(0.3)
        self.click(self.state(), control)
        self.key("End")
        self.xdotool("key", "--repeat", "12", "--delay", "30", "BackSpace")
        self.key("ctrl+v")
        try:
            clip.wait(timeout=5)
        except subprocess.TimeoutExpired:
            clip.kill()

    def screenshot(self, state, path):
        left, top, right, bottom = state["window"]
        margin = 8
        crop = (f"{right - left + 2 * margin}x{bottom - top + 2 * margin}"
                f"+{left - margin + self.offset[0]}+{top - margin + self.offset[1]}")
        self.run(["import", "-window", "root", "-crop", crop, "+repage", str(path)])

    def grab(self, rect):
        """The screen's pixels in the rectangle (left, top, right, bottom), as RGB bytes."""
        left, top, right, bottom = rect
        grabbed = self.run(["import", "-window", "root", "-crop",
                            f"{right - left}x{bottom - top}+{left + self.offset[0]}+"
                            f"{top + self.offset[1]}", "+repage", "-depth", "8", "rgb:-"])
        return grabbed.stdout

    def black_blocks(self, rect, pixels, side=16):
        """How many places of the grabbed rectangle (left, top, right, bottom) hold a square of
        `side` pixels that is wholly black: what a control moved without being redrawn leaves."""
        left, top, right, bottom = rect
        width, height = right - left, bottom - top
        if len(pixels) < width * height * 3:
            return -1

        def black(x, y):
            at = (y * width + x) * 3
            return pixels[at] == 0 and pixels[at + 1] == 0 and pixels[at + 2] == 0

        found = 0
        for y in range(0, height - side, side // 2):
            for x in range(0, width - side, side // 2):
                if all(black(x + i, y + j) for j in range(side) for i in range(side)):
                    found += 1
        return found

    def stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
        self.run(["wineserver", "-k"])
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=10)
