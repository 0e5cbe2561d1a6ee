#!/usr/bin/env python3
"""Independent single-precision reference of the effects engine.

Runs the case generator given as the first argument, recomputes every case from its effect
definitions with each +, -, * and / result rounded to binary32 (struct packing), and checks
that the engine's result has the same bits and that it drew the same number of seeds.
Rounding a double result to binary32 is exact rounding here: the double of a sum, difference,
product or quotient of two binary32 values is already the correctly rounded double, and double
rounding through 53 bits is harmless for 24-bit results.
"""
import json
import struct
import subprocess
import sys

FLT_MAX = struct.unpack("<f", struct.pack("<I", 0x7F7FFFFF))[0]

SET_FIXED, SET_PERCENT, DELTA_FIXED, DELTA_PERCENT = range(4)
PERSISTENT, BY_CHANCE = 0, 1


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def from_bits(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def to_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


# The engine's Max and Min: the second operand on a tie (which tells -0 from +0).
def fmax(a, b):
    return a if a > b else b


def fmin(a, b):
    return a if a < b else b


def condition_holds(e, condition):
    test = e["conditionTest"]
    if test == 0:
        return True
    r = condition[e["conditionParam"]]
    c = e["conditionValue"]
    return {1: r > c, 2: r >= c, 3: r < c, 4: r <= c, 5: r == c, 6: r != c}.get(test, False)


class Evaluator:
    def __init__(self, case):
        self.case = case
        self.rolls = case["rolls"]
        self.draws = 0

    def apply(self, impact, base, stacked, negative):
        case = self.case
        running = base
        best = FLT_MAX if negative else -FLT_MAX
        found = False
        for e in case["effects"]:
            if not condition_holds(e, case["condition"]):
                continue
            rank = str(e["rank"])
            v = e["values"].get(rank, 0)
            if e["target"] != case["target"] or case["domain"] not in e["domains"]:
                continue
            if e["impact"] != impact or e["stacked"] != stacked:
                continue
            if (v > 0) if negative else (v < 0):
                continue
            tags = e["groupTags"]
            if tags:
                if case["tags"] is None or any(t not in case["tags"] for t in tags):
                    continue
            m = f32(f32(float(v)) * from_bits(e["ratio"]))
            op = e["operation"]
            if op == SET_FIXED:
                h = m
            elif op == SET_PERCENT:
                h = f32(f32(m / 100.0) * base)
            elif op == DELTA_FIXED:
                h = f32(running + m)
            else:
                h = f32(running + f32(f32(m / 100.0) * base))
            if e["impact"] == BY_CHANCE:
                roll = self.rolls[self.draws]
                self.draws += 1
                if roll > e["chances"].get(rank, 0):
                    h = running
            if stacked:
                running = h
            else:
                best = fmin(best, h) if negative else fmax(best, h)
                found = True
        if stacked:
            return running
        return best if found else running

    def side(self, base, negative):
        s = self.apply(PERSISTENT, base, True, negative)
        if self.case["canProc"]:
            s = self.apply(BY_CHANCE, s, True, negative)
            u = self.apply(BY_CHANCE, self.apply(PERSISTENT, base, False, negative), False,
                           negative)
        else:
            u = self.apply(PERSISTENT, base, False, negative)
        return f32(s - base), f32(u - base)

    def result(self):
        base = from_bits(self.case["base"])
        p = fmax(*self.side(base, False))
        n = fmin(*self.side(base, True))
        return f32(f32(p + n) + base)


def main():
    if len(sys.argv) < 2:
        print("usage: effects_reference.py <case generator> [count]", file=sys.stderr)
        return 2
    command = sys.argv[1:] if len(sys.argv) > 2 else [sys.argv[1], "400"]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    cases = [json.loads(line) for line in output.splitlines() if line.strip()]
    if len(cases) < 100:
        print(f"expected a few hundred cases, got {len(cases)}", file=sys.stderr)
        return 1
    failures = 0
    fired = 0
    for index, case in enumerate(cases):
        evaluator = Evaluator(case)
        expected = to_bits(evaluator.result())
        fired += evaluator.draws
        if expected != case["result"] or evaluator.draws != case["draws"]:
            failures += 1
            print(f"case {index}: engine {case['result']:#010x} ({from_bits(case['result'])!r}) "
                  f"draws {case['draws']}, reference {expected:#010x} "
                  f"({from_bits(expected)!r}) draws {evaluator.draws}", file=sys.stderr)
    print(f"{len(cases)} cases, {fired} seeds drawn, {failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
