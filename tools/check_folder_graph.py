#!/usr/bin/env python3
"""Checks that the includes between the source tree's folders form no loop, and that the
browser's portable rooms hold no toolkit.

A folder uses another when one of its files includes "other/...". Subfolders belong to their
top-level folder (app/qt is app), except in the folders split into rooms (browser/): there each
subfolder is a room of its own (browser/pictures, browser/tables, ...), checked the same way, and
its window layers (browser/qt, browser/win32) may use the portable rooms. The top-level folders
are also checked whole (browser/ as one), so that no loop runs through a room either.

A portable room includes no Qt header and no window layer; <windows.h> only in a file named for
Windows (..._win32.cpp), which the build picks on Windows alone.

Prints each loop and each toolkit include found and exits 1 when there is one; prints the graph
and exits 0 otherwise.

    tools/check_folder_graph.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}
SKIPPED_FOLDERS = {"build", ".git"}
# Top-level folders whose subfolders are rooms of their own.
SPLIT_FOLDERS = {"browser"}
# Subfolders that are window layers over a toolkit; every other room is portable.
WINDOW_LAYERS = {"qt", "win32"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.MULTILINE)
QT_HEADER = re.compile(r"^Q[A-Za-z0-9]*(/|$)")


def node_of(parts: tuple[str, ...], root: pathlib.Path) -> str:
    """The folder a path (as parts below the root) belongs to: browser/pictures for a file in
    a room of a split folder, the top-level folder otherwise."""
    if len(parts) >= 3 and parts[0] in SPLIT_FOLDERS and (root / parts[0] / parts[1]).is_dir():
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def is_window_layer(node: str) -> bool:
    return "/" in node and node.split("/")[1] in WINDOW_LAYERS


def source_files(root: pathlib.Path, folders: set[str]):
    for folder in sorted(folders):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path, path.read_text(encoding="utf-8", errors="replace")


def top_folders(root: pathlib.Path) -> set[str]:
    return {p.name for p in root.iterdir() if p.is_dir() and p.name not in SKIPPED_FOLDERS
            and not p.name.startswith(".")}


def folder_graph(root: pathlib.Path) -> dict[str, set[str]]:
    """The uses between folders, with the split folders' rooms as folders of their own."""
    folders = top_folders(root)
    graph: dict[str, set[str]] = {folder: set() for folder in folders}
    for path, text in source_files(root, folders):
        folder = node_of(path.relative_to(root).parts, root)
        graph.setdefault(folder, set())
        for included in INCLUDE.findall(text):
            parts = tuple(included.split("/"))
            if len(parts) < 2 or parts[0] not in folders:
                continue
            used = node_of(parts, root)
            if used != folder:
                graph[folder].add(used)
                graph.setdefault(used, set())
    return graph


def top_level(graph: dict[str, set[str]]) -> dict[str, set[str]]:
    """The same graph with every room folded into its top-level folder."""
    whole: dict[str, set[str]] = {}
    for folder, uses in graph.items():
        top = folder.split("/")[0]
        whole.setdefault(top, set()).update(u.split("/")[0] for u in uses if u.split("/")[0] != top)
    return whole


def loops(graph: dict[str, set[str]]) -> list[list[str]]:
    """Every elementary loop reachable by depth-first search, each reported once."""
    found: list[list[str]] = []
    seen: set[tuple[str, ...]] = set()

    def visit(path: list[str]) -> None:
        for used in sorted(graph[path[-1]]):
            if used in path:
                loop = path[path.index(used):]
                turn = loop.index(min(loop))
                key = tuple(loop[turn:] + loop[:turn])
                if key not in seen:
                    seen.add(key)
                    found.append(list(key) + [key[0]])
            else:
                visit(path + [used])

    for folder in sorted(graph):
        visit([folder])
    return found


def toolkit_includes(root: pathlib.Path) -> list[str]:
    """Each include of a toolkit (a Qt header, <windows.h> outside a Windows file, a window
    layer) in a portable room of a split folder, as "file: include"."""
    found: list[str] = []
    for folder in sorted(SPLIT_FOLDERS & top_folders(root)):
        for path, text in source_files(root, {folder}):
            relative = path.relative_to(root)
            node = node_of(relative.parts, root)
            if "/" not in node or is_window_layer(node):
                continue
            windows_file = path.stem.endswith("_win32")
            for header in SYSTEM_INCLUDE.findall(text):
                if QT_HEADER.match(header) or (header.lower() == "windows.h" and not windows_file):
                    found.append(f"{relative.as_posix()}: <{header}>")
            for included in INCLUDE.findall(text):
                parts = tuple(included.split("/"))
                if len(parts) >= 3 and is_window_layer(node_of(parts, root)):
                    found.append(f"{relative.as_posix()}: \"{included}\"")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    graph = folder_graph(root)
    found = loops(graph) + loops(top_level(graph))
    reported: set[tuple[str, ...]] = set()
    for loop in found:
        if tuple(loop) not in reported:
            reported.add(tuple(loop))
            print("include loop between folders: " + " -> ".join(loop))
    toolkit = toolkit_includes(root)
    for line in toolkit:
        print("toolkit include in a portable room: " + line)
    if found or toolkit:
        return 1
    for folder in sorted(graph):
        if graph[folder]:
            print(f"{folder} uses {', '.join(sorted(graph[folder]))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
