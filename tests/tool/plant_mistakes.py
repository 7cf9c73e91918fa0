#!/usr/bin/env python3
"""Plants the mistakes a course author makes by hand in copies of the module
file, each at a site found by rule from the course's own answers (the
committed catalogue listing), and checks that `zqcourse preview` flags each
at its own step, or that `preview --changes` lists it.

The kinds, and the sites each is planted at:

  slip-along    a step of a walk moved along it by 12 to 100 px
  slip-across   a step of a walk moved 3 to 9 px across it
  once-away     a picture standing at one place moved 20 px at a show
                between two others there
  swapped       two steps of a walk, one after the other, swapped
  doubled       a step of a walk replaced by a copy of the step before
  other-part    a step of a walk showing a picture of another part that
                stands or walks 40 px or more away from it
  range         a step of a walk at x 620 or y 500
  hold-to-0     a hold set to 0: the phase runs into the next
  hold-to-10    a hold set to 10
  hold-to-5     a hold set to 5, in an animation with one or two holds
  run-to-20     the middle step of a run of equal small delays set to 20
  out-of-order  two pictures of a part turning in place shown the wrong way
                round in a later round of its turn
  repeat-count  the loop step's repeat count one higher (--changes)
  renamed       a picture's name changed (--changes)

A walk is a run of shows of one picture (its track: the steps that show
it, in order) that move by the same nonzero move; a picture standing is a
run that moves by 0, 0. A step of a walk is a site when the two moves into
it and out of it and the move before and after those belong to the walk,
so that a step has walk on both sides; "swapped" also needs the two steps
to follow each other in the pass, "doubled" the step before to do so. A
hold is a step of delay 15 or more. "hold-to-0" takes the holds after
which the animation visibly goes on otherwise: the last step of the pass,
a hold whose next phase shows none of the pictures of its own phase (each
shown twice or more) at another place, or a hold whose picture moves at
another delay in the next phase. A picture stands at a place when it shows
there three times or more in a row of its track, with no move just before
or after them; the middle ones are sites. A run of equal small delays is five shows
of a picture's track, each with delay 0 to 3, moving the same way, within
one phase. A turn in place is a place where three or more pictures show in
the order they first showed there, for two rounds or more.

The sites of each kind are spread over the strides of the walks (the
length of their move), then over the animations: the candidates are taken
in turn from each stride, and within a stride in turn from each animation.
Round 0 takes the first, third, fifth... of that order, round 1 the second,
fourth, sixth...: a checker tuned on the sites of one round is held to
those of the other, and to the sites beyond the first few (--per-kind).
The title animation, [118a] and [33a] are never sites: the course prints
their steps exactly, and they tremble by design.

For each plant a copy of the module file is written, `zqcourse preview N
--module COPY` is run, and the plant counts as caught when a flag names its
step (no flag names another step) or, for the --changes kinds, when the
change is listed. The course's own module must give exit 0 with no flag.
A failure names the plant, the animation and the step. The script ends
with a table: per kind, how many were planted and caught at their step. It
also puts [33a]'s picture that stands a pixel aside on purpose in line: the
list of expected flags names that flag, so the preview must report the
entry as not raised and exit 1.

Records are found in the module file by the values the listing gives for a
whole animation (background, image steps, loop and end step) laid out as an
array of records of one size, so nothing else in the file is touched; a
picture is swapped by the module's own relocation of the record (ELF).

  plant_mistakes.py --module FILE --tool ZQCOURSE --listing catalogue.txt
                    --work DIR [--rounds 0,1] [--per-kind N] [--kinds K,...]
  plant_mistakes.py --module FILE --listing catalogue.txt --write FILE
                    --plants KIND@ROUND:INDEX,... [--sidecar FILE.json]
  plant_mistakes.py --module FILE --tool ZQCOURSE --listing catalogue.txt
                    --work DIR --hostile

With --hostile it writes a module no author writes (control bytes in a title
and a picture name, values at the ends of an int) and checks that the
preview flags them and writes sound files.
"""
import argparse
import collections
import json
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree

PRINTED = {"", "118a", "33a"}  # title keys of the sequences the course prints
HOLD = 15
MOVE_MOST = 3
X_RANGE = (0, 588)
Y_RANGE = (33, 378)


# ---- The course, from the listing ----

class Animation:
    def __init__(self, position, title):
        self.position = position
        self.title = title
        m = re.match(r"\[([^\]]*)\]", title)
        self.key = m.group(1) if m else ""
        self.name = "[%s]" % self.key if self.key else "#%d" % position
        self.background = None
        self.steps = []  # (file, x, y, delay), the first pass
        self.deliveries = 0

    @property
    def passes(self):
        return self.deliveries // len(self.steps) if self.steps else 0


def unescape(text):
    return re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)),
                  text).replace('\\"', '"').replace("\\\\", "\\")


def read_listing(path):
    animations = {}
    previous = {}
    step_line = re.compile(r'^anm (\d+) step \d+ cursor (\d+): "((?:[^"\\]|\\.)*)" '
                           r'(-?\d+) (-?\d+) (-?\d+)$')
    with open(path, encoding="latin-1") as lines:
        for line in lines:
            line = line.rstrip("\n")
            m = re.match(r'^title 1 (\d+) "((?:[^"\\]|\\.)*)"', line)
            if m:
                animations[int(m.group(1))] = Animation(int(m.group(1)), unescape(m.group(2)))
                continue
            m = step_line.match(line)
            if not m:
                continue
            a = animations[int(m.group(1))]
            cursor = int(m.group(2))
            record = (unescape(m.group(3)), int(m.group(4)), int(m.group(5)), int(m.group(6)))
            if a.background is None:
                a.background = record
            else:
                a.deliveries += 1
                if previous.get(a.position, 0) < cursor and a.deliveries == len(a.steps) + 1:
                    a.steps.append(record)
            previous[a.position] = cursor
    return animations


# ---- The module file ----

class ModuleFile:
    """The module's bytes, with each animation's records located."""

    def __init__(self, path, animations):
        self.data = bytearray(open(path, "rb").read())
        self.elf = self._read_elf()
        self.records = {}
        for a in animations.values():
            self.records[a.position] = self._locate(a)

    def _locate(self, a):
        values = [a.background[1:]] + [s[1:] for s in a.steps] + [(-1, 1, a.passes - 1), (0, 0, 0)]
        found = []
        for size in (24, 16):
            wanted = [struct.pack("<3i", *v) for v in values]
            start = self.data.find(wanted[1])
            while start >= 0:
                base = start - size
                if base >= 0 and all(self.data[base + k * size:base + k * size + 12] == w
                                     for k, w in enumerate(wanted)):
                    found.append((base, size))
                start = self.data.find(wanted[1], start + 1)
        if len(found) != 1:
            raise SystemExit("plant_mistakes: the records of animation %d (%s) stand %d times "
                             "in the module file, not once" % (a.position, a.name, len(found)))
        return found[0]  # offset of the background's x, record size

    def field(self, position, step, name):
        """Offset of field `name` (x, y, delay) of image step `step` (from 0)."""
        base, size = self.records[position]
        return base + (step + 1) * size + 4 * ("x", "y", "delay").index(name)

    def loop_delay(self, position, steps):
        base, size = self.records[position]
        return base + (steps + 1) * size + 8

    def get(self, offset):
        return struct.unpack_from("<i", self.data, offset)[0]

    def put(self, offset, value):
        struct.pack_into("<i", self.data, offset, value)

    # The file pointer of a record: in a shared library the loader writes it
    # from a relocation, whose addend says where the text lies.
    def _read_elf(self):
        d = self.data
        if d[:4] != b"\x7fELF" or d[4] != 2 or d[5] != 1:
            return None
        shoff, = struct.unpack_from("<Q", d, 0x28)
        shentsize, shnum = struct.unpack_from("<HH", d, 0x3A)
        sections = []
        for i in range(shnum):
            (_, kind, _, addr, offset, size, _, _, _, entsize) = struct.unpack_from(
                "<IIQQQQIIQQ", d, shoff + i * shentsize)
            sections.append((kind, addr, offset, size, entsize))
        relocations = {}
        for kind, addr, offset, size, entsize in sections:
            if kind == 4 and entsize == 24:  # SHT_RELA
                for at in range(offset, offset + size, 24):
                    r_offset, r_info, _ = struct.unpack_from("<QQq", d, at)
                    if r_info & 0xFFFFFFFF == 8:  # R_X86_64_RELATIVE
                        relocations[r_offset] = at
        return {"sections": sections, "relocations": relocations}

    def _pointer(self, position, step):
        base, size = self.records[position]
        if self.elf is None or size != 24:
            raise SystemExit("plant_mistakes: pictures are swapped only in a 64-bit ELF module")
        offset = base + (step + 1) * size - 8
        for kind, addr, start, length, _ in self.elf["sections"]:
            if kind != 8 and start <= offset < start + length:  # not SHT_NOBITS
                entry = self.elf["relocations"].get(addr + offset - start)
                if entry is not None:
                    return offset, entry
        raise SystemExit("plant_mistakes: no relocation for the picture of animation %d step %d"
                         % (position, step + 1))

    def picture_of(self, position, step):
        _, entry = self._pointer(position, step)
        return struct.unpack_from("<q", self.data, entry + 16)[0]

    def set_picture(self, position, step, target):
        offset, entry = self._pointer(position, step)
        struct.pack_into("<q", self.data, entry + 16, target)
        struct.pack_into("<Q", self.data, offset, target)

    def rename(self, position, step, old, new):
        """The stored name that image step `step` of an animation points to."""
        old_bytes, new_bytes = old.encode("latin-1") + b"\0", new.encode("latin-1") + b"\0"
        address = self.picture_of(position, step)
        for kind, addr, start, length, _ in self.elf["sections"]:
            if kind != 8 and addr and addr <= address < addr + length:
                at = start + address - addr
                if self.data[at:at + len(old_bytes)] == old_bytes and \
                        len(old_bytes) == len(new_bytes):
                    self.data[at:at + len(old_bytes)] = new_bytes
                    return
        raise SystemExit("plant_mistakes: the name %s is not where step %d points"
                         % (old, step + 1))

    def write(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path + ".new", "wb") as out:
            out.write(self.data)
        os.replace(path + ".new", path)


# ---- Sites, by rule ----

def tracks(a):
    shown = collections.OrderedDict()
    for i, (file, _, _, _) in enumerate(a.steps):
        shown.setdefault(file, []).append(i)
    return shown


def move(a, i, j):
    return (a.steps[j][1] - a.steps[i][1], a.steps[j][2] - a.steps[i][2])


def stride_of(m):
    return round((m[0] ** 2 + m[1] ** 2) ** 0.5)


def phase_of(a):
    """Per step, the number of its phase (a phase ends on a step held 4 or more)."""
    phases, n = [], 0
    for _, _, _, d in a.steps:
        phases.append(n)
        n += 1 if d > MOVE_MOST else 0
    return phases


def track_sites(a, standing, before=2, after=2):
    """(track, k, move) for show k of a track whose moves k-before+1 .. k+after
    (move j runs from show j-1 to show j) equal one move, nonzero for a
    walk, zero for a picture standing."""
    sites = []
    for file, track in tracks(a).items():
        for k in range(before, len(track) - after):
            moves = {move(a, track[j - 1], track[j]) for j in range(k - before + 1, k + after + 1)}
            if len(moves) == 1 and (next(iter(moves)) == (0, 0)) == standing:
                sites.append((track, k, next(iter(moves))))
    return sites


def in_range(x, y):
    return X_RANGE[0] <= x <= X_RANGE[1] and Y_RANGE[0] <= y <= Y_RANGE[1]


class Plant:
    def __init__(self, kind, a, step, stride, text, apply, expect):
        self.kind, self.animation, self.step, self.stride = kind, a, step, stride
        self.text, self.apply, self.expect = text, apply, expect

    def describe(self):
        where = "step %d" % (self.step + 1) if self.step is not None else "its answers"
        return "%s in %s %s: %s" % (self.kind, self.animation.name, where, self.text)


def candidates(animations, module):
    """Per kind, every site of the course as a plant, in no particular order."""
    found = collections.defaultdict(list)
    for a in animations.values():
        if a.key in PRINTED or not a.steps:
            continue
        phases = phase_of(a)
        walks = track_sites(a, standing=False)
        for n, (track, k, m) in enumerate(walks):
            i = track[k]
            file, x, y, d = a.steps[i]
            s = stride_of(m)
            length = (m[0] ** 2 + m[1] ** 2) ** 0.5
            sizes = (12, 15, 20, 30, 40, 60, 100)
            size = sizes[(n + a.position) % len(sizes)]
            off = (3, 5, 7, 9)[(n + a.position) % 4]
            # Along the walk's move, or square to it; the other way where the
            # first leaves the stage.
            for kind, way, by in (("slip-along", "along", (m[0], m[1], size)),
                                  ("slip-across", "across", (-m[1], m[0], off))):
                for sign in (1, -1):
                    nx = x + sign * round(by[0] * by[2] / length)
                    ny = y + sign * round(by[1] * by[2] / length)
                    if in_range(nx, ny):
                        found[kind].append(Plant(
                            kind, a, i, s, "%s moved %d px %s its walk of %d, %d a step, to %d, %d"
                            % (file, by[2], way, m[0], m[1], nx, ny),
                            lambda mf, a=a, i=i, nx=nx, ny=ny: (
                                mf.put(mf.field(a.position, i, "x"), nx),
                                mf.put(mf.field(a.position, i, "y"), ny)), "flag"))
                        break
            field, value = ("y", 500) if n % 2 else ("x", 620)
            found["range"].append(Plant(
                "range", a, i, s, "%s at %s %d" % (file, field, value),
                lambda mf, a=a, i=i, field=field, value=value:
                    mf.put(mf.field(a.position, i, field), value), "flag"))
            # Another part's picture, far from this step.
            for other, shows in tracks(a).items():
                if other != file and all(
                        ((a.steps[j][1] - x) ** 2 + (a.steps[j][2] - y) ** 2) ** 0.5 >= 40
                        for j in shows):
                    found["other-part"].append(Plant(
                        "other-part", a, i, s, "%s shows %s, a picture of another part"
                        % (file, other),
                        lambda mf, a=a, i=i, j=shows[0]:
                            mf.set_picture(a.position, i, mf.picture_of(a.position, j)), "flag"))
                    break
        for track, k, m in track_sites(a, standing=False, before=2, after=3):
            i, j = track[k], track[k + 1]
            if j == i + 1 and a.steps[i][3] == a.steps[j][3]:
                found["swapped"].append(Plant(
                    "swapped", a, i, stride_of(m), "steps %d and %d of %s's walk swapped"
                    % (i + 1, j + 1, a.steps[i][0]),
                    lambda mf, a=a, i=i, j=j: [
                        (lambda vi, vj: (mf.put(mf.field(a.position, i, f), vj),
                                         mf.put(mf.field(a.position, j, f), vi)))(
                            mf.get(mf.field(a.position, i, f)), mf.get(mf.field(a.position, j, f)))
                        for f in ("x", "y", "delay")], "flag"))
        for track, k, m in walks:
            i, h = track[k], track[k - 1]
            if h == i - 1 and a.steps[i][3] == a.steps[h][3]:
                found["doubled"].append(Plant(
                    "doubled", a, i, stride_of(m), "step %d a copy of step %d" % (i + 1, h + 1),
                    lambda mf, a=a, i=i, h=h: [
                        mf.put(mf.field(a.position, i, f), mf.get(mf.field(a.position, h, f)))
                        for f in ("x", "y", "delay")], "flag"))
        for track, k, m in track_sites(a, standing=True, before=1, after=1):
            # The picture stands there: no move just before or after.
            before = k < 2 or move(a, track[k - 2], track[k - 1]) == (0, 0)
            after = k + 2 >= len(track) or move(a, track[k + 1], track[k + 2]) == (0, 0)
            i = track[k]
            file, x, y, d = a.steps[i]
            nx = x + 20 if in_range(x + 20, y) else x - 20
            if before and after and in_range(nx, y):
                found["once-away"].append(Plant(
                    "once-away", a, i, 0, "%s standing at %d, %d shown once at %d, %d"
                    % (file, x, y, nx, y),
                    lambda mf, a=a, i=i, nx=nx: mf.put(mf.field(a.position, i, "x"), nx), "flag"))
        # Holds.
        holds = [i for i, s in enumerate(a.steps) if s[3] >= HOLD]
        for h in holds:
            file = a.steps[h][0]
            for value in (10,) + ((5,) if len(holds) <= 2 else ()):
                kind = "hold-to-%d" % value
                found[kind].append(Plant(
                    kind, a, h, 0, "%s held %d instead of %d" % (file, value, a.steps[h][3]),
                    lambda mf, a=a, h=h, value=value:
                        mf.put(mf.field(a.position, h, "delay"), value), "flag"))
            if runs_into_the_next(a, phases, h):
                found["hold-to-0"].append(Plant(
                    "hold-to-0", a, h, 0, "%s held 0 instead of %d" % (file, a.steps[h][3]),
                    lambda mf, a=a, h=h: mf.put(mf.field(a.position, h, "delay"), 0), "flag"))
        # Runs of equal small delays.
        for track, k, m in track_sites(a, standing=False) + track_sites(a, standing=True):
            span = track[k - 2:k + 3]
            delays = {a.steps[j][3] for j in span}
            if len(delays) == 1 and delays.pop() <= MOVE_MOST and \
                    all(a.steps[j][3] <= MOVE_MOST for j in range(span[0], span[-1] + 1)):
                i = track[k]
                found["run-to-20"].append(Plant(
                    "run-to-20", a, i, stride_of(m), "%s held 20 in a run of delay %d"
                    % (a.steps[i][0], a.steps[i][3]),
                    lambda mf, a=a, i=i: mf.put(mf.field(a.position, i, "delay"), 20), "flag"))
        # Turns in place: a later round's two shows swapped.
        for place, shown in turns(a):
            order, rounds = [], 0
            for n, i in enumerate(shown):
                if a.steps[i][0] not in order:
                    order.append(a.steps[i][0])
                elif n + 1 < len(shown) and rounds == 0 and a.steps[i][0] == order[0]:
                    rounds = n
            if len(order) < 3 or rounds == 0:
                continue
            for n in range(rounds, len(shown) - 1):
                i, j = shown[n], shown[n + 1]
                if a.steps[i][0] != a.steps[j][0] and a.steps[i][3] == a.steps[j][3]:
                    found["out-of-order"].append(Plant(
                        "out-of-order", a, i, 0, "%s and %s at %d, %d shown the wrong way round"
                        % (a.steps[i][0], a.steps[j][0], place[0], place[1]),
                        lambda mf, a=a, i=i, j=j: (lambda pi, pj: (
                            mf.set_picture(a.position, i, pj), mf.set_picture(a.position, j, pi)))(
                                mf.picture_of(a.position, i), mf.picture_of(a.position, j)),
                        "flag"))
        # The loop step and the pictures' names.
        repeats = a.passes - 1
        found["repeat-count"].append(Plant(
            "repeat-count", a, None, 0, "repeat count %d -> %d" % (repeats, repeats + 1),
            lambda mf, a=a, r=repeats: mf.put(mf.loop_delay(a.position, len(a.steps)), r + 1),
            "repeat count %d -> %d" % (repeats, repeats + 1)))
        for file, shows in list(tracks(a).items())[:1]:
            new = renamed(file, animations)
            found["renamed"].append(Plant(
                "renamed", a, None, 0, "%s renamed %s" % (file, new),
                lambda mf, a=a, i=shows[0], old=file, new=new: mf.rename(a.position, i, old, new),
                "picture %s renamed %s" % (file, new)))
    return found


def runs_into_the_next(a, phases, h):
    if h == len(a.steps) - 1:
        return True
    own = [j for j in range(len(a.steps)) if phases[j] == phases[h]]
    following = [j for j in range(len(a.steps)) if phases[j] == phases[h] + 1]
    if not following:
        return False
    pictures = collections.Counter(a.steps[j][0] for j in own)
    then = collections.Counter(a.steps[j][0] for j in following)
    first = a.steps[following[0]]
    if not set(pictures) & set(then) and pictures[a.steps[h][0]] >= 2 and \
            then[first[0]] >= 2 and first[1:3] != a.steps[h][1:3]:
        return True
    file = a.steps[h][0]
    was = {a.steps[j][3] for j in own[:-1] if a.steps[j][0] == file}
    now = {a.steps[j][3] for j in following[:-1] if a.steps[j][0] == file}
    return len(was) == 1 and len(now) == 1 and was != now


def turns(a):
    """Per place, the steps shown there, where several pictures show."""
    at = collections.OrderedDict()
    for i, (file, x, y, _) in enumerate(a.steps):
        at.setdefault((x, y), []).append(i)
    return [(p, shown) for p, shown in at.items() if len({a.steps[i][0] for i in shown}) >= 3]


def renamed(file, animations):
    """A name of the same length that the course does not use: the picture
    number's tens digit counted up."""
    used = {s[0] for a in animations.values() for s in a.steps}
    stem, dot, ext = file.partition(".")
    for digit in "9876543210":
        new = stem[:-2] + digit + stem[-1] + dot + ext
        if new not in used:
            return new
    raise SystemExit("plant_mistakes: no free name for " + file)


def spread(plants):
    """The plants of a kind in turn from each stride, and within a stride in
    turn from each animation."""
    by_stride = collections.OrderedDict()
    for p in sorted(plants, key=lambda p: (p.stride, p.animation.position,
                                           p.step if p.step is not None else -1)):
        by_stride.setdefault(p.stride, collections.OrderedDict()).setdefault(
            p.animation.position, []).append(p)
    queues = []
    for animations in by_stride.values():
        order = []
        lists = list(animations.values())
        while any(lists):
            for one in lists:
                if one:
                    order.append(one.pop(0))
            lists = [one for one in lists if one]
        queues.append(order)
    result = []
    while any(queues):
        for q in queues:
            if q:
                result.append(q.pop(0))
        queues = [q for q in queues if q]
    return result


def chosen(found, rounds, per_kind):
    plants = []
    for kind in sorted(found):
        order = spread(found[kind])
        for r in rounds:
            plants += [(r, p) for p in order[r::2][:per_kind]]
    return plants


# ---- Running the preview ----

FLAG = re.compile(r"^zqcourse: preview: (\S+) step (\d+)(?: to (\d+))?: .*\(([a-z-]+)\)$")


def preview(tool, module, a, work, changes):
    out = os.path.join(work, "plant.svg")
    if os.path.exists(out):
        os.remove(out)
    arguments = [tool, "preview", str(a.position), "--module", module, "-o", out]
    if changes:
        arguments.append("--changes")
    run = subprocess.run(arguments, capture_output=True, timeout=120)
    stderr = run.stderr.decode("utf-8", "replace")
    flags = []
    for line in stderr.splitlines():
        m = FLAG.match(line)
        if m:
            first = int(m.group(2))
            flags.append((first, int(m.group(3) or first), m.group(4)))
    listed = []
    if os.path.exists(out):
        svg = open(out, encoding="utf-8").read()
        listed = [unescape_xml(t) for t in re.findall(r'<text class="change[ "][^>]*>([^<]*)</text>', svg)]
    return run.returncode, flags, listed, stderr


def unescape_xml(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace(
        "&amp;", "&")


def expected_not_raised(args, animations, module):
    """The list of expected flags names [33a]'s picture that stands a pixel
    aside; put in line with the rest of the gear, that flag is gone, and the
    preview must report the entry as not raised and exit 1."""
    gear = next(a for a in animations.values() if a.key == "33a")
    xs = collections.Counter(x for _, x, _, _ in gear.steps)
    common = xs.most_common(1)[0][0]
    aside = next(i for i, (_, x, _, _) in enumerate(gear.steps) if x != common)
    copy = ModuleFile.__new__(ModuleFile)
    copy.__dict__.update(module.__dict__)
    copy.data = bytearray(module.data)
    copy.put(copy.field(gear.position, aside, "x"), common)
    path = os.path.join(args.work, "in-line-" + os.path.basename(args.module))
    copy.write(path)
    code, _, _, stderr = preview(args.tool, path, gear, args.work, False)
    wanted = "expects a flag near:%d, which [33a] does not raise" % (aside + 1)
    if code != 1 or wanted not in stderr:
        return ["[33a] with step %d in line: exit %d, not \"%s\": %s"
                % (aside + 1, code, wanted, stderr.strip()[:400])]
    return []


def check(args, animations, module):
    os.makedirs(args.work, exist_ok=True)
    failures = []
    # The course as it is: no flag, exit 0, in every animation.
    run = subprocess.run([args.tool, "preview", "--all", "--module", args.module, "-o",
                          os.path.join(args.work, "course.html")], capture_output=True,
                         timeout=300)
    if run.returncode != 0:
        failures.append("the course's own module: exit %d, %s" % (
            run.returncode, run.stderr.decode("utf-8", "replace").strip()[:2000]))
    failures += expected_not_raised(args, animations, module)
    found = candidates(animations, module)
    if args.kinds:
        found = {k: v for k, v in found.items() if k in args.kinds.split(",")}
    plants = chosen(found, [int(r) for r in args.rounds.split(",")], args.per_kind)
    tally = collections.OrderedDict()
    copy = os.path.join(args.work, os.path.basename(args.module))
    for r, plant in plants:
        planted = ModuleFile.__new__(ModuleFile)
        planted.__dict__.update(module.__dict__)
        planted.data = bytearray(module.data)
        plant.apply(planted)
        planted.write(copy)
        changes = plant.expect != "flag"
        code, flags, listed, stderr = preview(args.tool, copy, plant.animation, args.work, changes)
        entry = tally.setdefault(plant.kind, [[0, 0], [0, 0]])
        entry[r][0] += 1
        if changes:
            caught = any(plant.expect in line for line in listed)
            problem = "" if caught else "--changes lists %s" % (listed[:4] or "nothing")
        else:
            at = [f for f in flags if f[0] <= plant.step + 1 <= f[1]]
            elsewhere = [f for f in flags if not f[0] <= plant.step + 1 <= f[1] and
                         not (plant.kind == "swapped" and f[0] <= plant.step + 2 <= f[1])]
            caught = bool(at) and not elsewhere and code == 1
            problem = ("not flagged" if not at else "also flagged at %s" % elsewhere) + \
                ("; flags: %s" % flags if flags else "; exit %d %s" % (code, stderr.strip()[:300]))
        if caught:
            entry[r][1] += 1
        else:
            failures.append("round %d, %s: %s" % (r, plant.describe(), problem))
    print("plant_mistakes: kind          planted  caught at its step (round 0 | round 1)")
    for kind, ((p0, c0), (p1, c1)) in tally.items():
        print("plant_mistakes: %-13s %3d %3d | %3d %3d" % (kind, p0, c0, p1, c1))
    total = sum(p0 + p1 for (p0, _), (p1, _) in tally.values())
    caught = sum(c0 + c1 for (_, c0), (_, c1) in tally.values())
    print("plant_mistakes: %d planted in %d animations, %d caught at their step" % (
        total, len({p.animation.position for _, p in plants}), caught))
    for failure in failures:
        print("plant_mistakes: " + failure, file=sys.stderr)
    return 1 if failures else 0


def write_chosen(args, animations, module):
    """One module with the plants named KIND@ROUND:INDEX (the INDEXth plant of
    KIND in that round's order, in an animation no plant named before it
    touched), for the browser test and the screenshot."""
    found = candidates(animations, module)
    planted = []
    for name in args.plants.split(","):
        kind, _, where = name.partition("@")
        r, _, index = where.partition(":")
        used = {p["position"] for p in planted}
        order = [p for p in spread(found[kind])[int(r)::2] if p.animation.position not in used]
        plant = order[int(index)]
        plant.apply(module)
        planted.append({"kind": kind, "position": plant.animation.position,
                        "name": plant.animation.name, "step": plant.step + 1
                        if plant.step is not None else None, "what": plant.text})
    module.write(args.write)
    if args.sidecar:
        with open(args.sidecar, "w", encoding="utf-8") as out:
            json.dump(planted, out, indent=1)
    for p in planted:
        print("plant_mistakes: %s in %s step %s: %s" % (p["kind"], p["name"], p["step"], p["what"]))
    return 0


def hostile(args, animations, module):
    """A module no author writes: in one animation a title and a picture name
    with control bytes (ESC, BEL), steps with x, y and delay at the ends of an
    int (x never negative, which would make the step a loop step). The preview flags the values as out of range and
    keeps its arithmetic and its files sound: the SVG is well-formed XML,
    neither it, the page nor the messages hold a control byte, and no
    duration goes beyond what the ranges allow."""
    a = next(a for a in animations.values() if a.key and a.key not in PRINTED and
             len(a.steps) >= 8)
    title = a.title.encode("latin-1") + b"\0"
    cut = title.index(b"]") + 3
    marked = title[:cut] + b"\x1b" + title[cut + 1:cut + 3] + b"\x07" + title[cut + 4:]
    at = module.data.find(title)
    if at < 0:
        raise SystemExit("plant_mistakes: the title of %s is not stored as such" % a.name)
    while at >= 0:
        module.data[at:at + len(title)] = marked
        at = module.data.find(title, at + 1)
    file = a.steps[1][0]
    module.rename(a.position, 1, file, file[:3] + "\x1b" + file[4:])
    # A negative x would make the step a loop step to the module itself.
    big, small = 2 ** 31 - 1, -2 ** 31
    for step, values in ((3, (big, small, big)), (4, (0, big, small))):
        for name, value in zip(("x", "y", "delay"), values):
            module.put(module.field(a.position, step, name), value)
    copy = os.path.join(args.work, os.path.basename(args.module))
    os.makedirs(args.work, exist_ok=True)
    module.write(copy)
    failures = []
    svg, page = os.path.join(args.work, "hostile.svg"), os.path.join(args.work, "hostile.html")
    for arguments, out in (([str(a.position)], svg), (["--all"], page)):
        run = subprocess.run([args.tool, "preview"] + arguments + ["--module", copy, "-o", out],
                             capture_output=True, timeout=300)
        stderr = run.stderr.decode("utf-8", "replace")
        ranges = {int(m.group(2)) for m in map(FLAG.match, stderr.splitlines())
                  if m and m.group(4) == "range"}
        if run.returncode != 1 or not {4, 5} <= ranges:
            failures.append("preview %s: exit %d, range flags at %s, not at steps 4 and 5: %s"
                            % (" ".join(arguments), run.returncode, sorted(ranges), stderr[:600]))
        if re.search(rb"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]", run.stderr):
            failures.append("preview %s: a control byte in its messages" % " ".join(arguments))
        data = open(out, "rb").read() if os.path.exists(out) else b""
        if re.search(rb"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]", data) or b"&lt;1B&gt;" not in data:
            failures.append("%s: a control byte written raw, or none shown as <1B>" % out)
        for seconds in re.findall(rb'dur="(-?[0-9.]+)s"', data):
            if not 0 < float(seconds) <= 3.1 * len(a.steps) + 1e-6:
                failures.append("%s: a duration of %s s" % (out, seconds.decode()))
                break
    try:
        xml.etree.ElementTree.parse(svg)
    except (xml.etree.ElementTree.ParseError, OSError) as error:
        failures.append("%s is not well-formed XML: %s" % (svg, error))
    for failure in failures:
        print("plant_mistakes: " + failure, file=sys.stderr)
    if not failures:
        print("plant_mistakes: %s with control bytes in its title and a picture name and ints at "
              "their ends: flagged out of range, files well-formed" % a.name)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--module", required=True)
    parser.add_argument("--listing", required=True)
    parser.add_argument("--tool")
    parser.add_argument("--work")
    parser.add_argument("--rounds", default="0,1")
    parser.add_argument("--per-kind", type=int, default=6)
    parser.add_argument("--kinds", help="only these kinds, comma-separated")
    parser.add_argument("--write")
    parser.add_argument("--plants")
    parser.add_argument("--sidecar")
    parser.add_argument("--hostile", action="store_true")
    args = parser.parse_args()
    animations = read_listing(args.listing)
    module = ModuleFile(args.module, animations)
    if args.write:
        return write_chosen(args, animations, module)
    if args.hostile:
        return hostile(args, animations, module)
    if not args.tool or not args.work:
        parser.error("give --tool and --work, or --write and --plants")
    return check(args, animations, module)


if __name__ == "__main__":
    sys.exit(main())
