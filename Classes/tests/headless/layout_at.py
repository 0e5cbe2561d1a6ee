#!/usr/bin/env python3
"""Where a finger taps a widget: the middle (X,Y in pixels of the picture, from its top left) of
the widget whose path ends with PATH-END, in the last record of STATE that the run RUN (its
picture's name) wrote into the layout records of a headless group (-layoutcheck files). With
--rect, the widget's rectangle "x0 y0 x1 y1" instead. Exit 1 (and why) without such a record or
widget.

Arguments: [--rect] the records' folder, the group's work folder name, RUN, STATE, PATH-END."""
import glob
import os
import sys


def main():
    args = sys.argv[1:]
    rect = bool(args) and args[0] == "--rect"
    if rect:
        args = args[1:]
    if len(args) != 5:
        sys.exit("usage: layout_at.py [--rect] RECORDS GROUP RUN STATE PATH-END")
    folder, group, run, state, end = args
    found = None
    for path in sorted(glob.glob(os.path.join(folder, group + ".*.layout")),
                       key=os.path.getmtime):
        inside = False
        with open(path, encoding="utf-8", errors="replace") as records:
            for line in records:
                fields = line.rstrip("\n").split("\t")
                if fields[0] == "state" and len(fields) >= 3:
                    inside = fields[1] == run and fields[2] == state
                    if inside:
                        found = None  # a later record of the state replaces the earlier
                    continue
                if inside and fields[0] == "widget" and len(fields) >= 5 and \
                        fields[3].endswith(end):
                    found = fields[4]
    if found is None:
        sys.exit(f"no widget ending {end} in {run}'s record of {state} under {folder}")
    x0, y0, x1, y1 = (int(float(v)) for v in found.split()[:4])
    print(f"{x0} {y0} {x1} {y1}" if rect else f"{(x0 + x1) // 2},{(y0 + y1) // 2}")


main()
