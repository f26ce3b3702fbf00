#!/usr/bin/env python3
"""Writes every character the game can draw: printable ASCII and every other character that
appears in the game's sources (its texts live there, in both languages)."""
import pathlib
import sys

out, *roots = sys.argv[1:]
chars = {chr(c) for c in range(0x20, 0x7F)}
for root in roots:
    for path in sorted(pathlib.Path(root).rglob("*")):
        if path.suffix in {".cpp", ".h", ".txt", ".in"} and path.is_file():
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) >= 0x80)
pathlib.Path(out).write_text("".join(sorted(chars)), encoding="utf-8")
