#!/usr/bin/env python3
"""Writes a copy of the course module with three mistakes planted in the
first pass of [87a] (animation 50), the kind an author makes by hand:

- a slip: image step 10 moved from x 174 to 234;
- a return on the wrong row: the rod's steps among image steps 57 to 58 at
  y 160 instead of 150;
- a hold cut short: image step 63 held with delay 4 (0.5 s) instead of 15.

The sequence's records are found in the module file by the values the
committed catalogue listing gives for its whole first pass, laid out as an
array of records of one size, so nothing else in the file is touched.

  plant_mistakes.py --module FILE --listing catalogue.txt --output FILE
"""
import argparse
import os
import re
import struct
import sys

ANIMATION = 50
# (image step, field, value in the release, value planted); the steps of the
# return on row 150 between 57 and 58 come from the listing, as the rod
# takes turns there with another part.
SLIP = (10, "x", 174, 234)
SHORT_HOLD = (63, "delay", 15, 4)
RETURN = range(57, 59)
FIELDS = {"x": 0, "y": 1, "delay": 2}


def first_pass(listing, position):
    steps = []
    previous = 0
    pattern = re.compile(r'^anm %d step \d+ cursor (\d+): "[^"]*" (-?\d+) (-?\d+) (-?\d+)$'
                         % position)
    with open(listing, encoding="latin-1") as lines:
        for line in lines:
            m = pattern.match(line.rstrip("\n"))
            if not m:
                continue
            cursor = int(m.group(1))
            if cursor <= previous:
                break
            steps.append(tuple(int(v) for v in m.group(2, 3, 4)))
            previous = cursor
    return steps  # the background first


def main():
    parser = argparse.ArgumentParser()
    for name in ("module", "listing", "output"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    steps = first_pass(args.listing, ANIMATION)
    data = bytearray(open(args.module, "rb").read())
    first = struct.pack("<3i", *steps[1])
    found = []
    start = data.find(first)
    while start >= 0:
        for size in (16, 24):
            if all(data[start + k * size:start + k * size + 12] == struct.pack("<3i", *s)
                   for k, s in enumerate(steps[1:])):
                found.append((start, size))
        start = data.find(first, start + 1)
    if len(found) != 1:
        print("plant_mistakes: the first pass of animation %d stands %d times in %s, not once"
              % (ANIMATION, len(found), args.module), file=sys.stderr)
        return 1
    start, size = found[0]
    planted_steps = [SLIP, SHORT_HOLD] + [(k, "y", 150, 160) for k in RETURN
                                           if steps[k][1] == 150]
    for step, field, was, planted in planted_steps:
        at = start + (step - 1) * size + 4 * FIELDS[field]
        value = struct.unpack_from("<i", data, at)[0]
        if value != was:
            print("plant_mistakes: image step %d has %s %d, not %d" % (step, field, value, was),
                  file=sys.stderr)
            return 1
        struct.pack_into("<i", data, at, planted)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output + ".new", "wb") as out:
        out.write(data)
    os.replace(args.output + ".new", args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
