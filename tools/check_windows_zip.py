#!/usr/bin/env python3
"""Checks what a Windows user finds in the release zip.

    tools/check_windows_zip.py build/windows/pelorin-<version>-windows-x64.zip

One top folder named like the zip, holding pelorin.exe and every other program as 64-bit Windows
programs, LICENSE (MIT), and 使用说明.txt: UTF-8 with a byte-order mark and CRLF line ends, so
that Notepad opens it correctly on any Windows, its name marked as UTF-8 in the zip so that
Explorer shows it in Chinese. Prints each problem; exits 1 when there is one.
"""
import re
import struct
import sys
import zipfile
from pathlib import PurePosixPath

GUIDE = "使用说明.txt"
UTF8_NAME_FLAG = 0x800
AMD64 = 0x8664


def windows_program_machine(data):
    """The machine field of a PE file, or None when the bytes are not a Windows program."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        return None
    (machine,) = struct.unpack_from("<H", data, pe_offset + 4)
    return machine


def problems_in(path):
    name = PurePosixPath(path).name
    match = re.fullmatch(r"(pelorin-\d+\.\d+\.\d+-windows-x64)\.zip", name)
    if not match:
        yield f"{name}: not named pelorin-<version>-windows-x64.zip"
        return
    top = match.group(1)
    with zipfile.ZipFile(path) as archive:
        entries = {info.filename: info for info in archive.infolist() if not info.is_dir()}
        outside = [n for n in entries if not n.startswith(top + "/")]
        if outside:
            yield f"outside the folder {top}/: {outside}"
        programs = ("pelorin.exe", "pelorin-pictures.exe", "pelorin-archive.exe")
        for wanted in (*programs, "LICENSE", GUIDE):
            if f"{top}/{wanted}" not in entries:
                yield f"{top}/{wanted} is missing (the zip holds {sorted(entries)})"
        for entry, info in entries.items():
            if entry.lower().endswith(".exe"):
                machine = windows_program_machine(archive.read(info))
                if machine != AMD64:
                    yield f"{entry} is not a 64-bit Windows program (machine {machine})"
        license_entry = entries.get(f"{top}/LICENSE")
        if license_entry and not archive.read(license_entry).startswith(b"MIT License"):
            yield "LICENSE is not the MIT licence"
        guide_entry = entries.get(f"{top}/{GUIDE}")
        if guide_entry:
            if not guide_entry.flag_bits & UTF8_NAME_FLAG:
                yield f"the name {GUIDE} is not marked as UTF-8 in the zip"
            yield from guide_problems(archive.read(guide_entry))


def guide_problems(data):
    if not data.startswith(b"\xef\xbb\xbf"):
        yield f"{GUIDE} does not start with the UTF-8 byte-order mark"
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as error:
        yield f"{GUIDE} is not UTF-8: {error}"
        return
    if text.replace("\r\n", "").count("\n") or text.replace("\r\n", "").count("\r"):
        yield f"{GUIDE} has line ends other than CRLF"
    for needed in ("pelorin.exe", "176", "LICENSE"):
        if needed not in text:
            yield f"{GUIDE} does not mention {needed}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = list(problems_in(sys.argv[1]))
    for problem in problems:
        print(f"FAIL  {problem}")
    if not problems:
        print(f"ok    {sys.argv[1]}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
