#!/usr/bin/env python3
"""Prints the rectangle (x0 y0 x1 y1, in screen pixels from the top left) of a widget in a state's
record of a layout file the player wrote with -layoutcheck: the last record of that state, the
widget by the end of its path. With --centre, its middle as X,Y instead, the pixel a finger taps.
Exit 1 (and why) when the file has no such record or the record no such widget.

Arguments: [--centre] the layout file, the state's name, the end of the widget's path."""
import sys


def main():
    args = sys.argv[1:]
    centre = bool(args) and args[0] == "--centre"
    if centre:
        args = args[1:]
    if len(args) != 3:
        sys.exit("usage: widgetrect.py [--centre] LAYOUTS STATE PATH-END")
    path, state, end = args
    found = None
    current = None
    with open(path, encoding="utf-8", errors="replace") as layouts:
        for line in layouts:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "state" and len(fields) >= 3:
                current = fields[2]
                if current == state:
                    found = None  # a later record of the state replaces the earlier
                continue
            if current == state and fields[0] == "widget" and len(fields) >= 5:
                if fields[3].endswith(end):
                    found = fields[4]
    if found is None:
        sys.exit(f"no widget ending {end} in a record of {state} in {path}")
    x0, y0, x1, y1 = (int(float(v)) for v in found.split()[:4])
    print(f"{(x0 + x1) // 2},{(y0 + y1) // 2}" if centre else f"{x0} {y0} {x1} {y1}")


main()
