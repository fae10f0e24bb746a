#!/usr/bin/env python3
"""Checks that Windows programs are what our users can download and start: each needs no DLL
beyond those every Windows has, and, with --max-kib, is no larger than that bound.

    tools/check_windows_program.py [--max-kib N] PROGRAM.exe...

Prints each program's size and the DLLs it imports; exits 1 when one breaks a rule.
"""
import argparse
import struct
import sys
from pathlib import Path

# DLLs that come with every Windows the programs run on (Windows 7 and later).
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "windowscodecs.dll", "winmm.dll", "ws2_32.dll", "dwmapi.dll", "shcore.dll",
    "imm32.dll", "version.dll", "bcrypt.dll", "crypt32.dll", "secur32.dll", "winspool.drv",
}


class NotAProgram(Exception):
    pass


def imported_dlls(data):
    """The names of the DLLs in a 64-bit PE file's import directory, in its order."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        raise NotAProgram("no MZ header")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE header")
    (sections, optional_size) = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    if magic != 0x20B:
        raise NotAProgram("not a 64-bit program")
    (import_rva, _) = struct.unpack_from("<II", data, optional + 112 + 8)
    table = optional + optional_size
    spans = []
    for i in range(sections):
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
            "<IIII", data, table + 40 * i + 8)
        spans.append((virtual_address, max(virtual_size, raw_size), raw_offset))

    def offset(rva):
        for address, size, raw in spans:
            if address <= rva < address + size:
                return raw + rva - address
        raise NotAProgram(f"address {rva:#x} lies in no section")

    names = []
    if import_rva == 0:
        return names
    entry = offset(import_rva)
    while True:
        lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", data, entry)
        if (lookup, name_rva, thunks) == (0, 0, 0):
            return names
        start = offset(name_rva)
        names.append(data[start:data.index(b"\0", start)].decode("ascii"))
        entry += 20


def problems_of(path, max_kib):
    data = Path(path).read_bytes()
    try:
        dlls = imported_dlls(data)
    except (NotAProgram, struct.error, ValueError) as error:
        yield f"{path}: not a 64-bit Windows program ({error})"
        return
    print(f"{path}: {len(data):,} bytes ({len(data) / 1024:.1f} KiB), imports {', '.join(dlls)}")
    if max_kib is not None and len(data) > max_kib * 1024:
        yield (f"{path} is {len(data):,} bytes ({len(data) / 1024:.1f} KiB), over the bound of "
               f"{max_kib} KiB ({max_kib * 1024:,} bytes)")
    beyond = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS]
    if beyond:
        yield f"{path} needs DLLs that Windows does not have: {', '.join(beyond)}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max-kib", type=int)
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    problems = [p for program in arguments.programs for p in problems_of(program, arguments.max_kib)]
    for problem in problems:
        print("FAIL  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
