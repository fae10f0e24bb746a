#!/usr/bin/env python3
"""Checks that the includes between the source tree's top-level folders form no loop.

A folder uses another when one of its files includes "other/...". Subfolders belong to their
top-level folder (app/qt is app). Prints each loop found, as folder -> folder -> ..., and exits 1
when there is one; prints the graph and exits 0 otherwise.

    tools/check_folder_graph.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}
SKIPPED_FOLDERS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.MULTILINE)


def folder_graph(root: pathlib.Path) -> dict[str, set[str]]:
    folders = {p.name for p in root.iterdir() if p.is_dir() and p.name not in SKIPPED_FOLDERS
               and not p.name.startswith(".")}
    graph: dict[str, set[str]] = {folder: set() for folder in folders}
    for folder in folders:
        for path in (root / folder).rglob("*"):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for used in INCLUDE.findall(text):
                if used in folders and used != folder:
                    graph[folder].add(used)
    return graph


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


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    graph = folder_graph(root)
    found = loops(graph)
    for loop in found:
        print("include loop between folders: " + " -> ".join(loop))
    if found:
        return 1
    for folder in sorted(graph):
        if graph[folder]:
            print(f"{folder} uses {', '.join(sorted(graph[folder]))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
