#!/usr/bin/python3
"""Writes the game's font cut down to the characters it can show: every character of the string
literals under src/ and printable ASCII (numbers, names, scores). The full CJK face is 5 MB; the
page would download all of it for about two hundred glyphs."""
import os
import pathlib
import re
import sys

from fontTools import subset

source_root, font_in, font_out = sys.argv[1:4]
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
chars = {chr(c) for c in range(0x20, 0x7F)}
for path in sorted(pathlib.Path(source_root).rglob("*")):
    if path.suffix in (".cpp", ".h"):
        for text in literal.findall(path.read_text(encoding="utf-8")):
            chars.update(text)
options = subset.Options()
options.font_number = 0
options.hinting = True
options.notdef_outline = True
options.layout_features = ["*"]
font = subset.load_font(font_in, options)
subsetter = subset.Subsetter(options)
subsetter.populate(text="".join(sorted(chars)))
subsetter.subset(font)
os.makedirs(os.path.dirname(os.path.abspath(font_out)), exist_ok=True)
subset.save_font(font, font_out, options)
print(f"{font_out}: {len(chars)} characters")
