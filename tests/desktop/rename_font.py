#!/usr/bin/python3
"""Writes a copy of a TrueType font under another family name, for the test
that the design's own faces are chosen where Windows has them.

Usage: rename_font.py <font> <family> <output>
"""
import sys

from fontTools.ttLib import TTFont

source, family, output = sys.argv[1:]
font = TTFont(source)
for record in font["name"].names:
    if record.nameID in (1, 4, 16):
        record.string = family
    elif record.nameID == 6:
        record.string = family.replace(" ", "")
font.save(output)
