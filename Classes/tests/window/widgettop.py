#!/usr/bin/env python3
"""Prints the top (y0 of its rectangle, in screen pixels) of a widget in a state's record of a
layout file the player wrote with -layoutcheck: the last record of that state, the widget by the
end of its path. Exit 1 (and why) when the file has no such record or the record no such widget.

Arguments: the layout file, the state's name, the end of the widget's path."""
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: widgettop.py LAYOUTS STATE PATH-END")
    path, state, end = sys.argv[1:]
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
    print(found.split()[1])


main()
