#!/usr/bin/env python3
"""A random-gesture soak of the headless editor (run through scripts/soak.sh).

The editor reads a whole script before it runs any of it, so the soak grows a session in steps: each
run replays the session's commands so far (a headless run is deterministic: fixed frames, the same
data folder restored before each run) and adds a short segment chosen from what the previous run's
last `dump` and `tree` showed: the controls active then, the dialog in front, the pixels of the
blocks and of the selection's handles. Most segments work on the selection: they go to point or range
mode, pick blocks by their pixels or span a rectangle over them, press the select-mode bar, and tap
and drag the handles. After every run each dump is checked:

  - no NaN or infinity anywhere, and the camera, blocks and handles hold numbers;
  - every block stands on the grid: each axis of its centre minus half its size (turned by its
    quarter-turn angles) is a whole number;
  - no two blocks share a cell (placed blocks among themselves, working copies among themselves),
    but for a selected duplicate on its source, and no placed block reaches below the ground;
  - at most 51 history entries, the history index and the selection inside their lists;
  - and in the tree, every control's rectangle is made of numbers;

and the run itself must end with status 0, not by a signal, with no sanitizer report or assertion on
standard error. A run that stops at a `click` whose control is not there (the replay went another
way) only ends its session. Findings are kept with their script and output under the work folder.

Sessions also start from designs no tap makes: a large one (--large-blocks), blocks far out (near the
million-cell bound), every shape in each of its 24 quarter-turn orientations, and blocks sharing cells
(such a session does not check shared cells and leaves nothing behind for later sessions). Some
sessions fill the history past its cap (more adds than undo steps, then undo and redo them all), some
run on a full disk (a small tmpfs holding the data folder, or where none can be mounted a file-size
limit), and every run finds files in the data folder that the editor must refuse: a FIFO, a folder,
a symbolic link to a device and a dangling one, a file too large to read, one of too many blocks, one
with a block far beyond the bound, one that is not XML and one naming a block that does not exist;
some sessions open one of them at start, and some start with a damaged preferences store or a stored
palette with entries that cannot be read.
"""
import argparse
import json
import math
import multiprocessing
import os
import random
import resource
import shutil
import signal
import stat
import subprocess
import sys
import time

# Every template of the catalogue is one cell; a template of another size goes here.
BLOCK_SIZES = {
    "block_cube": (1, 1, 1),
    "block_cylinder": (1, 1, 1),
    "block_prism": (1, 1, 1),
    "block_triangle": (1, 1, 1),
    "block_shere": (1, 1, 1),
}
MAX_HISTORY = 51
# Window size and density of a session: a desktop, a portrait window, a phone.
SCREENS = [((1280, 720), None, 6), ((720, 1280), None, 2), ((1080, 2340), 420, 2)]
# Controls that end the run; they are pressed only as the last command of a session.
ENDING = ("ButtonExit",)
KEYS = ["back", "back", "enter", "enter", "backspace", "delete", "ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+s",
        "ctrl+o", "ctrl+n", "a", "shift+q", "ctrl+a", "ctrl+a", "ctrl+d"]
TEXTS = ["house", "  tower  ", "bloq", "../up", "a/b", "..", ".hidden", "x" * 120, "日本の家", "a\\b", "two words",
         "#hash", "CAPS", "1", " ", "pipe", "folder", "link", "huge", "many", "large"]
QUIT_LINE = "Quitting at the user's request"
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:",
                   "assertion failed", "Assertion", "terminate called")


class Finding(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Designs and files no tap makes.

IDS = list(BLOCK_SIZES)


def design_text(blocks):
    """A design file of (id, (x, y, z), (rx, ry, rz)) blocks, as the editor writes it."""
    out = ['\ufeff<?xml version="1.0" encoding="utf-8"?>', "<root>", "  <blocks>"]
    for block_id, pos, rot in blocks:
        out.append("    <block>")
        out.append(f"      <id>{block_id}</id>")
        for name, v in zip(("posX", "posY", "posZ", "rotX", "rotY", "rotZ"), tuple(pos) + tuple(rot)):
            out.append(f"      <{name}>{v:.10g}</{name}>")
        out.append("    </block>")
    out += ["  </blocks>", "</root>", ""]
    return "\n".join(out)


def quarter_orientations():
    """One Euler triple (quarter turns) for each of the 24 orientations of a block."""
    def matrix(rx, ry, rz):
        def rot(axis, quarters):
            c, s = [1, 0, -1, 0][quarters % 4], [0, 1, 0, -1][quarters % 4]
            m = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
            a, b = [i for i in range(3) if i != axis]
            m[a][a], m[a][b], m[b][a], m[b][b] = c, -s, s, c
            return m
        mul = lambda p, q: [[sum(p[i][k] * q[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
        return tuple(map(tuple, mul(rot(1, ry), mul(rot(0, rx), rot(2, rz)))))
    seen = {}
    for rx in range(4):
        for ry in range(4):
            for rz in range(4):
                seen.setdefault(matrix(rx, ry, rz), (90 * rx, 90 * ry, 90 * rz))
    return list(seen.values())


def large_design(count):
    """A floor of mixed shapes and turns, layered once it is 200 x 100 cells."""
    width = min(200, max(1, int(math.ceil(math.sqrt(2 * count)))))
    depth = min(100, (count + width - 1) // width)
    return [(IDS[i % 5], (i % width - width // 2 + 0.5, i // (width * depth) + 0.5, (i // width) % depth - depth // 2 + 0.5),
             (0, 90 * (i % 4), 0)) for i in range(count)]


def far_design():
    """Blocks near the million-cell bound on every side, and a few at the origin to work on."""
    far = 999999.5
    return [("block_cube", (far, 0.5, 0.5), (0, 0, 0)), ("block_prism", (-far, 0.5, -far), (0, 90, 0)),
            ("block_cylinder", (0.5, far, 0.5), (0, 0, 0)), ("block_shere", (0.5, 0.5, far), (0, 0, 0)),
            ("block_cube", (0.5, 0.5, 0.5), (0, 0, 0)), ("block_triangle", (1.5, 0.5, 0.5), (0, 0, 0))]


def turned_design():
    """Every shape in each of its 24 orientations, one to a cell."""
    turns = quarter_orientations()
    return [(block_id, (2.0 * j - 23.5, 0.5 + (i % 2), 2.0 * i - 4.5), turn)
            for i, block_id in enumerate(IDS) for j, turn in enumerate(turns)]


def overlapping_design():
    """Blocks that share cells: pairs in one cell, one of them turned, and a stack of three."""
    return [("block_cube", (0.5, 0.5, 0.5), (0, 0, 0)), ("block_prism", (0.5, 0.5, 0.5), (0, 90, 0)),
            ("block_cube", (2.5, 0.5, 0.5), (0, 0, 0)), ("block_cube", (2.5, 0.5, 0.5), (0, 0, 0)),
            ("block_shere", (0.5, 0.5, 2.5), (0, 0, 0)), ("block_cylinder", (0.5, 0.5, 2.5), (90, 0, 0)),
            ("block_triangle", (0.5, 0.5, 2.5), (0, 180, 0)), ("block_cube", (-1.5, 0.5, -1.5), (0, 0, 0))]


def shares_cells(path):
    """Whether two blocks of the design file share a cell (a hand-made file may; the editor never makes it)."""
    import xml.etree.ElementTree as ET
    try:
        blocks = ET.parse(path).getroot().find("blocks")
        cells = set()
        for b in blocks.findall("block"):
            block = {"id": b.findtext("id"), "pos": [float(b.findtext(n)) for n in ("posX", "posY", "posZ")],
                     "rot": [float(b.findtext(n)) for n in ("rotX", "rotY", "rotZ")]}
            if block["id"] not in BLOCK_SIZES:
                continue
            mine = cells_of(block)
            if mine & cells:
                return True
            cells |= mine
    except (ET.ParseError, AttributeError, TypeError, ValueError):
        return False
    return False


# Files the editor must refuse, planted anew in every run's data folder and never copied back.
REFUSED = ("pipe.bq", "folder.bq", "link.bq", "dangling.bq", "huge.bq", "many.bq", "farout.bq", "notxml.bq",
           "unknown.bq")


def make_refused_masters(folder):
    """The regular ones among the refused files, made once; runs get hard links to them."""
    os.makedirs(folder, exist_ok=True)
    one = ("<block><id>block_cube</id><posX>0.5</posX><posY>0.5</posY><posZ>0.5</posZ><rotX>0</rotX>"
           "<rotY>0</rotY><rotZ>0</rotZ></block>")
    with open(os.path.join(folder, "many.bq"), "w") as f:
        f.write("<root><blocks>" + one * 200001 + "</blocks></root>")
    with open(os.path.join(folder, "farout.bq"), "w") as f:
        f.write(design_text([("block_cube", (0.5, 0.5, 0.5), (0, 0, 0)), ("block_cube", (3e38, 0.5, 0.5), (0, 0, 0))]))
    with open(os.path.join(folder, "notxml.bq"), "w") as f:
        f.write("this is not a design <root><blocks>")
    with open(os.path.join(folder, "unknown.bq"), "w") as f:
        f.write(design_text([("block_cube", (0.5, 0.5, 0.5), (0, 0, 0)), ("block_nothing", (1.5, 0.5, 0.5), (0, 0, 0))]))


def plant_refused(folder, masters):
    """Puts the refused files into a run's data folder where the run before did not leave them."""
    def missing(name):
        return not os.path.lexists(os.path.join(folder, name))
    if missing("pipe.bq"):
        os.mkfifo(os.path.join(folder, "pipe.bq"))
    if missing("folder.bq"):
        os.makedirs(os.path.join(folder, "folder.bq", "inside"))  # so that deleting it fails
    if missing("link.bq"):
        os.symlink("/dev/zero", os.path.join(folder, "link.bq"))
    if missing("dangling.bq"):
        os.symlink(os.path.join(folder, "nowhere"), os.path.join(folder, "dangling.bq"))
    if missing("huge.bq"):
        with open(os.path.join(folder, "huge.bq"), "wb") as f:
            f.truncate(200 * 1024 * 1024)  # sparse: refused by its size before a byte of it is read
    for name in ("many.bq", "farout.bq", "notxml.bq", "unknown.bq"):
        if missing(name):
            master = os.path.join(masters, name)
            try:
                os.link(master, os.path.join(folder, name))
            except OSError:
                # Another file system (a full disk's tmpfs): a copy, unless it would fill it at once.
                if os.path.getsize(master) < 65536:
                    shutil.copy(master, os.path.join(folder, name))


def without_refused(folder, names):
    """shutil's ignore: the planted files, and anything that is not a folder, a regular file or a link."""
    skip = []
    for name in names:
        path = os.path.join(folder, name)
        mode = os.lstat(path).st_mode
        if name in REFUSED or name == "Screenshot" or not (stat.S_ISREG(mode) or stat.S_ISDIR(mode) or stat.S_ISLNK(mode)):
            skip.append(name)
    return skip


def odd_preferences(rng):
    """A preferences store to start from that the editor cannot take whole: damaged, or with a palette
    of entries that cannot be read among good ones, and more of them than the palette holds."""
    if rng.random() < 0.5:
        return rng.choice(['{"SaveCount": 5, "Quest', "[1, 2, 3]", '{"CameraMode": [0]}', "\u0000", ""])
    good = '{"id":"block_prism","rotation":{"x":0,"y":90,"z":0}}'
    bad = ['{"id":"block_nothing","rotation":{"x":0,"y":0,"z":0}}', '{"id":"block_cube"}', '7',
           '{"id":"block_cube","rotation":{"x":1e39,"y":0,"z":0}}', '{"id":"block_cube","rotation":{"x":"90","y":0,"z":0}}']
    entries = [good if rng.random() < 0.7 else rng.choice(bad) for _ in range(rng.choice([5, 30, 150]))]
    return json.dumps({"AddBlockList": '{"editBlocks":[' + ",".join(entries) + "]}", "QuestionLike": 0})


def folder_bytes(folder):
    """What the folder takes on a tmpfs: whole pages for every file and folder."""
    total = 4096
    for root, dirs, files in os.walk(folder):
        total += 4096 * len(dirs)
        for name in files:
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                total += (os.path.getsize(path) + 4095) // 4096 * 4096 + 4096
    return total


def numbers_finite(value, where, problems):
    if isinstance(value, float):
        if not math.isfinite(value):
            problems.append(f"{where} is {value}")
    elif isinstance(value, dict):
        for k, v in value.items():
            numbers_finite(v, f"{where}.{k}", problems)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            numbers_finite(v, f"{where}[{i}]", problems)


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def turned_size(size, rot):
    """The block's extent along x, y, z after its quarter-turn Euler angles (a permutation of size)."""
    axes = [0, 1, 2]
    for axis, angle in enumerate(rot):
        quarters = round(angle / 90.0) % 4
        if quarters % 2:
            # A quarter turn about one axis swaps the other two.
            a, b = [i for i in range(3) if i != axis]
            axes[a], axes[b] = axes[b], axes[a]
    return [size[axes[i]] for i in range(3)]


def cells_of(block):
    size = turned_size(BLOCK_SIZES[block["id"]], block["rot"])
    low = [round(block["pos"][i] - size[i] / 2.0) for i in range(3)]
    return {(low[0] + x, low[1] + y, low[2] + z) for x in range(size[0]) for y in range(size[1])
            for z in range(size[2])}


def check_dump(dump, shared_cells_allowed=False):
    """The problems of one dump, as texts; empty when it is sound. With `shared_cells_allowed` (a
    session that opened blocks sharing cells) shared cells are not counted."""
    problems = []
    numbers_finite(dump, "dump", problems)
    camera = dump.get("camera", {})
    for key in ("angle", "degree", "scale"):
        if not is_number(camera.get(key)):
            problems.append(f"camera.{key} is {camera.get(key)!r}")
    if not (isinstance(camera.get("center"), list) and all(is_number(v) for v in camera["center"])):
        problems.append(f"camera.center is {camera.get('center')!r}")
    for name, pixel in dump.get("handles", {}).items():
        if not (isinstance(pixel, list) and len(pixel) == 2 and all(is_number(v) for v in pixel)):
            problems.append(f"handle {name} is at {pixel!r}")
    blocks = dump.get("blocks", [])
    taken = [{}, {}]  # placed blocks, working copies: cell -> block index
    selected = {s for s in dump.get("selection", []) if isinstance(s, int)}
    for i, b in enumerate(blocks):
        if b.get("id") not in BLOCK_SIZES:
            problems.append(f"block {i} has the unknown id {b.get('id')!r}")
            continue
        if not all(is_number(v) for v in b["pos"] + b["rot"]):
            problems.append(f"block {i} is at {b['pos']} turned {b['rot']}")
            continue
        for axis, angle in enumerate(b["rot"]):
            if abs(angle - 90.0 * round(angle / 90.0)) > 0.01:
                problems.append(f"block {i} is turned {b['rot']}, not by quarter turns")
        size = turned_size(BLOCK_SIZES[b["id"]], b["rot"])
        for axis in range(3):
            low = b["pos"][axis] - size[axis] / 2.0
            if abs(low - round(low)) > 1e-3:
                problems.append(f"block {i} ({b['id']}) at {b['pos']} is off the grid along {'xyz'[axis]}")
        # A working copy may be carried anywhere, below the ground too; its block follows only to
        # a place where the whole selection fits.
        if not b.get("temp") and b["pos"][1] - size[1] / 2.0 < -1e-3:
            problems.append(f"block {i} at {b['pos']} reaches below the ground")
        cells = taken[1 if b.get("temp") else 0]
        for cell in cells_of(b):
            # A fresh duplicate stands on its source while the selection holds it; it is removed if
            # it is still there when the selection goes.
            if cell in cells and not shared_cells_allowed and not (b.get("temp") is False and {cells[cell], i} & selected):
                problems.append(f"blocks {cells[cell]} and {i} share the cell {cell}")
            cells[cell] = i
    history = dump.get("history", {})
    count, index = history.get("count"), history.get("index")
    # Empty only in the frame of a new design, before its first snapshot.
    if not (isinstance(count, int) and 0 <= count <= MAX_HISTORY):
        problems.append(f"history count {count!r}")
    elif not (isinstance(index, int) and (0 <= index < count or index == count - 1)):
        problems.append(f"history index {index!r} of {count}")
    for s in dump.get("selection", []):
        if not (isinstance(s, int) and 0 <= s < len(blocks)):
            problems.append(f"selection index {s!r} of {len(blocks)} blocks")
    return problems


def save_commands(rng):
    """A save from the keyboard: the proposed name, or one typed in its place (a refused file's name
    now and then), then Enter; a failed write shows its notice."""
    out = ["key ctrl+s"]
    if rng.random() < 0.6:
        out += ["click Canvas/RawImageFileSave/Card/Body/Name/InputFieldName/ButtonClear",
                f'type "{rng.choice(TEXTS)}"']
    return out + ["key enter", "frames 1", "dump {dump}"]


class Generator:
    """Random commands for a window of the given size, from what the last dump and tree showed."""

    def __init__(self, rng, width, height):
        self.rng, self.width, self.height = rng, width, height
        self.save_first = False

    def point(self):
        """A point of the window; most near its middle, where the design stands."""
        r = self.rng
        if r.random() < 0.6:
            x, y = self.clamp(r.gauss(self.width / 2, self.width * 0.12), r.gauss(self.height / 2, self.height * 0.12))
        else:
            x, y = r.uniform(0, self.width - 1), r.uniform(0, self.height - 1)
        if r.random() < 0.7:
            x, y = int(x), int(y)
        return x, y

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def clamp(self, x, y):
        return min(max(x, 0), self.width - 1), min(max(y, 0), self.height - 1)

    @staticmethod
    def fmt(v):
        return str(v) if isinstance(v, int) else f"{v:.2f}"

    def controls(self, tree, dump):
        """The active controls that can be pressed, the ones of the dialog in front first."""
        found = []
        for o in tree.get("objects", []):
            if not o.get("interactable") or "rect" not in o:
                continue
            if "visible" in o and o["visible"] is None:
                continue  # scrolled out of view
            rect = o.get("visible") or o["rect"]
            if not all(is_number(rect.get(k)) for k in ("x", "y", "width", "height")):
                continue  # judge() has reported it
            cx, cy = rect["x"] + rect["width"] / 2.0, rect["y"] + rect["height"] / 2.0
            if rect["width"] <= 0 or rect["height"] <= 0 or not self.inside(cx, cy):
                continue
            found.append((o["path"], rect))
        panels = dump.get("panels", [])
        front = [c for c in found if panels and f"/{panels[-1]}/" in c[0] + "/"]
        return found, front

    def tap_in(self, rect):
        r = self.rng
        x = rect["x"] + rect["width"] * r.uniform(0.2, 0.8)
        y = rect["y"] + rect["height"] * r.uniform(0.2, 0.8)
        x, y = self.clamp(int(x), int(y))
        return f"tap {x} {y}"

    def at(self, pixel):
        return f"{self.fmt(float(pixel[0]))} {self.fmt(float(pixel[1]))}"

    def selection_segment(self, dump, found):
        """Commands that pick blocks, use the select-mode bar and work the handles, from what the last
        dump showed: the pixels of the blocks and the handles, the mode and the select mode. Each ends
        with a dump, where the next segment takes the new pixels from; None when none fits."""
        r = self.rng
        paths = {path for path, _ in found}
        blocks = [(i, b["pixel"]) for i, b in enumerate(dump.get("blocks", []))
                  if not b.get("temp") and isinstance(b.get("pixel"), list) and len(b["pixel"]) == 2
                  and all(is_number(v) for v in b["pixel"]) and self.inside(*b["pixel"])]
        handles = [p for p in dump.get("handles", {}).values()
                   if isinstance(p, list) and len(p) == 2 and all(is_number(v) for v in p) and self.inside(*p)]
        mode, select_mode, selected = dump.get("mode"), dump.get("selectMode"), dump.get("selection", [])
        bar = [p for p in paths if "/ButtonSelectMode/" in p]
        out = []
        if selected and handles and select_mode in (2, 3) and r.random() < 0.8:
            # One or two handle taps or drags: a step moves the handles, so the next ones wait for a dump.
            for _ in range(r.choice([1, 1, 2])):
                hx, hy = r.choice(handles)
                if r.random() < 0.5:
                    out.append(f"tap {self.at((hx, hy))}")
                else:
                    tx, ty = self.clamp(int(hx + r.gauss(0, 150)), int(hy + r.gauss(0, 150)))
                    out.append(f"drag {self.at((hx, hy))} {tx} {ty} {r.randint(2, 30)}")
            # Now and then a tap elsewhere lets the selection go, or a key undoes or redoes while it is held.
            extra = r.random()
            if extra < 0.08:
                out.append(f"tap {self.at(self.point())}")
            elif extra < 0.14:
                out.append(f"key {r.choice(['back', 'ctrl+z', 'ctrl+y'])}")
        elif selected and bar and not (blocks and mode == 3 and select_mode == 0 and r.random() < 0.3):
            # The select-mode bar by name: move and rotate show handles, duplicate copies and moves,
            # delete removes, the tick goes back to picking.
            weights = {"SelectMode0": 1, "SelectMode1": 1, "SelectMode2": 4, "SelectMode3": 4, "SelectMode4": 2}
            bar.sort()
            out.append(f"click {r.choices(bar, [weights.get(p.rsplit('/', 1)[-1], 1) for p in bar])[0]}")
        elif blocks and mode not in (3, 4):
            # Point or range mode first; the range mode turns the view, so the picking waits for a dump.
            choices = [p for p in ("Canvas/ButtonMode/Mode3", "Canvas/ButtonMode/Mode4") if p in paths]
            if not choices:
                return None
            out.append(f"click {r.choice(choices)}")
        elif blocks and mode == 3 and select_mode == 0:
            # Taps on blocks: each one picks a block, or lets a picked one go (some while others are held).
            for i, pixel in r.sample(blocks, min(len(blocks), r.randint(1, 4))):
                out.append(f"tap {self.at(pixel)}")
        elif blocks and mode == 4 and select_mode == 0:
            # A rectangle over some of the blocks, a little wider than their pixels.
            some = r.sample(blocks, r.randint(1, len(blocks)))
            xs, ys = [p[0] for _, p in some], [p[1] for _, p in some]
            x1, y1 = self.clamp(int(min(xs) - r.uniform(2, 60)), int(min(ys) - r.uniform(2, 60)))
            x2, y2 = self.clamp(int(max(xs) + r.uniform(2, 60)), int(max(ys) + r.uniform(2, 60)))
            if r.random() < 0.5:
                (x1, y1), (x2, y2) = (x2, y2), (x1, y1)
            out.append(f"drag {x1} {y1} {x2} {y2} {r.randint(2, 20)}")
        else:
            return None
        return out + ["dump {dump}"]

    def history_segment(self, found):
        """More adds than the history holds steps, then as many undos and redos: the history fills
        past its cap and stays at it. None when the add mode's button is not there."""
        r = self.rng
        if "Canvas/ButtonMode/Mode1" not in {path for path, _ in found}:
            return None
        out = ["click Canvas/ButtonMode/Mode1"]
        adds = r.randint(MAX_HISTORY + 2, MAX_HISTORY + 15)
        for _ in range(adds):
            x, y = self.clamp(int(r.uniform(0.3, 0.7) * self.width), int(r.uniform(0.3, 0.7) * self.height))
            out.append(f"tap {x} {y}")
        out.append("dump {dump}")
        out += ["key ctrl+z"] * r.randint(MAX_HISTORY - 5, adds) + ["dump {dump}"]
        out += ["key ctrl+y"] * r.randint(1, adds) + ["dump {dump}"]
        return out

    def segment(self, dump, tree):
        r = self.rng
        out = []
        found, front = self.controls(tree, dump)
        if self.save_first and not dump.get("panels"):
            self.save_first = False
            return save_commands(r)
        if not dump.get("panels") and r.random() < 0.04:
            chosen = self.history_segment(found)
            if chosen:
                return chosen
        # Most segments without a dialog in front work on the selection, when there is something to
        # pick or select: random taps and drags seldom pick a block and let a selection go at once.
        if not dump.get("panels") and r.random() < 0.6:
            chosen = self.selection_segment(dump, [c for c in found if not c[0].endswith(ENDING)])
            if chosen:
                return chosen
        pressable = [c for c in found if not c[0].endswith(ENDING)]
        front = [c for c in front if not c[0].endswith(ENDING)]
        # The first command presses a control of the state seen (the dialog in front mostly), by path.
        if pressable and r.random() < 0.75:
            if front and r.random() < 0.7:
                path = r.choice(front)[0]
            else:
                # The select-mode bar (move, rotate, ...) while it shows, and the mode buttons, more often
                # than the rest: the selection tools are a few steps away from a fresh start.
                weights = [10 if "/ButtonSelectMode/" in p else 3 if "/ButtonMode/" in p else 1 for p, _ in pressable]
                path = r.choices(pressable, weights)[0][0]
            out.append(f"click {path}")
        handles = [(n, p) for n, p in dump.get("handles", {}).items()
                   if isinstance(p, list) and len(p) == 2 and all(is_number(v) for v in p) and self.inside(*p)]
        # The range mode's button, to select many blocks at once: random taps seldom pick one.
        range_button = next((rect for path, rect in found if path == "Canvas/ButtonMode/Mode4"), None)
        for _ in range(r.randint(3, 9)):
            kind = r.choices(
                ["tap", "taps", "control", "handle", "drag", "pinch", "key", "type", "hold", "frames", "pointer",
                 "shot", "select", "fingers", "pan", "wheel", "save"],
                [3, 1, 2.5, 5 if handles else 0, 2.5, 1, 1.5, 1, 0.6, 0.6, 0.5, 0.05, 2 if range_button and dump.get("blocks") else 0,
                 0.5, 0.4, 0.5, 0.4 if not dump.get("panels") and not out else 0])[0]
            if kind == "tap":
                x, y = self.point()
                out.append(f"tap {self.fmt(x)} {self.fmt(y)}")
            elif kind == "taps":
                # A few taps close together: blocks on blocks in add mode, a group picked in pick mode.
                x, y = self.point()
                for _ in range(r.randint(2, 8)):
                    tx, ty = self.clamp(int(x + r.gauss(0, 25)), int(y + r.gauss(0, 25)))
                    out.append(f"tap {tx} {ty}")
            elif kind == "control" and found:
                out.append(self.tap_in(r.choice(pressable or found)[1]))
            elif kind == "handle":
                _, (hx, hy) = r.choice(handles)
                hx, hy = self.clamp(int(hx), int(hy))
                if r.random() < 0.5:
                    out.append(f"tap {hx} {hy}")
                else:
                    tx, ty = self.clamp(hx + r.randint(-400, 400), hy + r.randint(-400, 400))
                    out.append(f"drag {hx} {hy} {tx} {ty} {r.randint(2, 30)}")
            elif kind == "drag":
                (x1, y1), (x2, y2) = self.point(), self.point()
                out.append(f"drag {self.fmt(x1)} {self.fmt(y1)} {self.fmt(x2)} {self.fmt(y2)} {r.randint(1, 30)}")
            elif kind == "pinch":
                cx, cy = self.point()
                room = 2 * min(cx, self.width - 1 - cx)
                d1, d2 = r.uniform(0, room), r.uniform(0, room)
                out.append(f"pinch {self.fmt(cx)} {self.fmt(cy)} {d1:.1f} {d2:.1f} {r.randint(1, 20)}")
            elif kind == "fingers":
                # Two fingers undo, three redo; the fingers stand 60 pixels apart about the point.
                n = r.randint(1, 4)
                x, y = self.point()
                x = min(max(x, 30 * (n - 1)), self.width - 1 - 30 * (n - 1))
                out.append(f"fingertap {n} {self.fmt(x)} {self.fmt(y)}")
            elif kind == "pan":
                (x1, y1), (x2, y2) = self.point(), self.point()
                out.append(f"middledrag {self.fmt(x1)} {self.fmt(y1)} {self.fmt(x2)} {self.fmt(y2)} {r.randint(1, 20)}")
            elif kind == "wheel":
                x, y = self.point()
                out.append(f"wheel {self.fmt(x)} {self.fmt(y)} {r.choice([-3, -1, 1, 2, 0.5, -40, 40])}")
            elif kind == "key":
                out.append(f"key {r.choice(KEYS)}")
            elif kind == "type":
                out.append(f'type "{r.choice(TEXTS)}"')
            elif kind == "hold":
                # A long press and a slow drag: the reorderable list lifts a row this way.
                (x1, y1), (x2, y2) = self.point(), self.point()
                if found and r.random() < 0.7:
                    rect = r.choice(found)[1]
                    x1, y1 = self.clamp(int(rect["x"] + rect["width"] / 2), int(rect["y"] + rect["height"] / 2))
                out += [f"down {self.fmt(x1)} {self.fmt(y1)}", f"frames {r.randint(20, 70)}"]
                for t in (0.3, 0.7, 1.0):
                    out += [f"move {self.fmt(x1 + (x2 - x1) * t)} {self.fmt(y1 + (y2 - y1) * t)}",
                            f"frames {r.randint(1, 40)}"]
                out.append("up")
            elif kind == "frames":
                out.append(f"frames {r.randint(1, 40)}" if r.random() < 0.7 else f"seconds {r.uniform(0, 1):.2f}")
            elif kind == "pointer":
                x, y = self.point()
                out += [f"move {self.fmt(x)} {self.fmt(y)}", f"frames {r.randint(1, 40)}"]
            elif kind == "save":
                out += save_commands(r)
                break  # the next segment starts from what the save showed
            elif kind == "shot":
                out.append("screenshot shot.png")
            elif kind == "select":
                # Range mode, then a rectangle over the middle of the window (a press on a control
                # draws none): the design is selected, so the next segments see the select-mode bar
                # and the handles.
                w, h = self.width, self.height
                out += [self.tap_in(range_button),
                        f"drag {int(w * r.uniform(0.22, 0.35))} {int(h * r.uniform(0.22, 0.35))} "
                        f"{int(w * r.uniform(0.65, 0.78))} {int(h * r.uniform(0.65, 0.78))} {r.randint(2, 20)}",
                        "dump {dump}"]
                break  # the next segment starts from the selection
            if r.random() < 0.35:
                out.append("dump {dump}")
        return out


class Soak:
    def __init__(self, args, index):
        self.args = args
        self.rng = random.Random(args.seed * 1000 + index)
        self.work = os.path.join(os.path.abspath(args.work), f"worker-{index}")
        self.data = os.path.join(self.work, "data")
        self.snapshot = os.path.join(self.work, "snapshot")
        self.run_data = os.path.join(self.work, "run-data")
        self.findings_dir = os.path.join(self.work, "findings")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.data)
        self.runs = self.sessions = self.desyncs = self.dumps = self.exits = 0
        self.selected_dumps = self.handle_dumps = 0  # dumps with a selection, with handles shown
        self.commands = self.frames = 0             # new ones, each counted once
        self.commands_run = self.frames_run = 0     # replays included
        self.findings = []
        self.seen = {"panels": set(), "modes": set(), "selectModes": set(), "handles": set(), "mostSelected": 0,
                     "mostBlocks": 0, "mostHistory": 0, "starts": set()}
        # Sessions of each special kind, and what the failure paths showed.
        self.large_sessions = self.odd_sessions = self.full_disk_sessions = self.refused_opens = 0
        self.odd_preference_sessions = self.history_fills = self.failed_writes = 0
        self.masters = os.path.join(self.work, "refused")
        make_refused_masters(self.masters)
        with open(os.path.join(self.data, "large.bq"), "w") as f:
            f.write(design_text(large_design(args.large_blocks)))
        with open(os.path.join(self.data, "far.bq"), "w") as f:
            f.write(design_text(far_design()))
        with open(os.path.join(self.data, "turned.bq"), "w") as f:
            f.write(design_text(turned_design()))
        # Per session: the data folder's place (a small tmpfs for a full disk), whether cells may be shared.
        self.mount = None
        self.file_limit = None
        self.shared_cells_allowed = False
        self.odd_prefs = None

    def run(self, lines, screen, open_name):
        """Runs one script with the session's data folder restored; returns (status, stderr, dumps)."""
        shutil.rmtree(self.run_data, ignore_errors=True)
        shutil.copytree(self.snapshot, self.run_data, symlinks=True)
        plant_refused(self.run_data, self.masters)
        if self.odd_prefs is not None:
            with open(os.path.join(self.run_data, "preferences.json"), "w") as f:
                f.write(self.odd_prefs)
        folder = os.path.join(self.work, "run")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        script, names = [], []
        for line in lines:
            if line == "dump {dump}":
                names.append(f"d{len(names)}.json")
                line = f"dump {names[-1]}"
            script.append(line)
        script += ["dump last.json", "tree tree.json"]
        with open(os.path.join(folder, "soak.script"), "w") as f:
            f.write("\n".join(script) + "\n")
        (width, height), dpi, _ = screen
        command = [self.args.binary, "--headless", "--size", f"{width}x{height}", "--data-dir", self.run_data,
                   "--script", "soak.script"]
        if dpi:
            command += ["--dpi", str(dpi)]
        if open_name:
            command += ["--open", open_name]
        limit = self.file_limit

        def limited():
            # No file may grow past the limit: writes fail as on a full disk (the signal is ignored, so
            # the write returns an error instead of ending the process).
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        try:
            done = subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  timeout=self.args.run_timeout, preexec_fn=limited if limit else None)
            status, err = done.returncode, done.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired as e:
            status, err = "timeout", (e.stderr or b"").decode("utf-8", "replace")
        self.runs += 1
        self.failed_writes += err.count("Save Error :")
        dumps = []
        for name in names + ["last.json"]:
            path = os.path.join(folder, name)
            if os.path.exists(path):
                with open(path) as f:
                    dumps.append(json.load(f))
        tree = None
        if os.path.exists(os.path.join(folder, "tree.json")):
            with open(os.path.join(folder, "tree.json")) as f:
                tree = json.load(f)
        # The script's own last commands ran: nothing stopped the run on the way.
        finished = tree is not None and os.path.exists(os.path.join(folder, "last.json"))
        return status, err, dumps, tree, finished, command

    def keep_finding(self, what, command, err):
        n = len(self.findings) + 1
        place = os.path.join(self.findings_dir, str(n))
        shutil.copytree(os.path.join(self.work, "run"), place)
        with open(os.path.join(place, "what.txt"), "w") as f:
            f.write(what + "\n" + " ".join(command) + "\n\n" + err)
        self.findings.append(what)
        print(f"FINDING {n}: {what} (kept in {place})", flush=True)

    def session(self, deadline):
        """One session: grows a command list step by step until its cap or the deadline."""
        r = self.rng
        self.sessions += 1
        screen = r.choices(SCREENS, [s[2] for s in SCREENS])[0]
        # Start from what earlier sessions left, without their screenshots.
        shutil.rmtree(self.snapshot, ignore_errors=True)
        shutil.copytree(self.data, self.snapshot, symlinks=True, ignore=without_refused)
        designs = sorted(n[:-3] for n in os.listdir(self.snapshot) if n.endswith(".bq"))
        start = r.random()
        keep = True
        if start < 0.12:
            open_name, self.large_sessions = "large", self.large_sessions + 1
        elif start < 0.3:
            open_name, self.odd_sessions = r.choice(["far", "turned", "overlapping"]), self.odd_sessions + 1
            if open_name == "overlapping":
                with open(os.path.join(self.snapshot, "overlapping.bq"), "w") as f:
                    f.write(design_text(overlapping_design()))
        elif start < 0.36:
            open_name, self.refused_opens = r.choice(REFUSED)[:-3], self.refused_opens + 1
        else:
            open_name = r.choice(designs) if designs and r.random() < 0.4 else None
        self.seen["starts"].add(open_name if open_name in ("large", "far", "turned", "overlapping") else
                                "refused" if open_name and open_name + ".bq" in REFUSED else "other")
        path = os.path.join(self.snapshot, f"{open_name}.bq") if open_name else None
        # Blocks that share cells come only from such a file; what a session does with them stays in it.
        self.shared_cells_allowed = bool(path and os.path.isfile(path) and shares_cells(path))
        keep = not self.shared_cells_allowed
        self.odd_prefs = None
        if r.random() < 0.08:
            self.odd_prefs = odd_preferences(r)
            self.odd_preference_sessions += 1
        self.mount, self.file_limit = None, None
        if r.random() < 0.1:
            self.full_disk_sessions += 1
            self.full_disk(r)
        try:
            self.grow(r, screen, open_name, deadline)
        finally:
            if self.mount:
                subprocess.run(["umount", self.mount], stderr=subprocess.DEVNULL)
                self.run_data = os.path.join(self.work, "run-data")
        if keep and self.last_good:
            # What the session saved, deleted and stored stays for the next one.
            shutil.rmtree(self.data)
            shutil.copytree(self.last_good, self.data, symlinks=True, ignore=without_refused)
        shutil.rmtree(os.path.join(self.work, "kept"), ignore_errors=True)

    def full_disk(self, r):
        """The session's data folder on a tmpfs with little room beyond what it holds at the start, or,
        where none can be mounted, a limit on the size of every file the editor writes."""
        self.mount = os.path.join(self.work, "full")
        os.makedirs(self.mount, exist_ok=True)
        room = folder_bytes(self.snapshot) + 4096 * len(REFUSED) + r.choice([0, 0, 4096, 16384, 65536])
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={room},mode=0700", "tmpfs", self.mount],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode == 0:
            self.run_data = os.path.join(self.mount, "run-data")
        else:
            self.mount = None
            self.file_limit = r.choice([512, 4096, 65536])

    def grow(self, r, screen, open_name, deadline):
        """Grows the session's command list run by run; keeps the data folder of the last sound run."""
        self.last_good = None
        generator = Generator(r, *screen[0])
        lines = ["frames 2"]
        # A full disk is met at once: the first segment with no dialog in front saves.
        generator.save_first = bool(self.mount or self.file_limit)
        status, err, dumps, tree, finished, command = self.run(lines, screen, open_name)
        if not self.judge(status, err, dumps, finished, command, tree):
            return
        self.keep_run_data()
        last_frames = dumps[-1]["frame"]
        self.commands += 1
        self.frames += last_frames
        self.commands_run += 1
        self.frames_run += last_frames
        ending = False
        while time.time() < deadline and not ending:
            if len(lines) < self.args.session_commands:
                segment = generator.segment(dumps[-1], tree)
            elif not dumps[-1].get("panels") and r.random() < 0.15:
                # Now and then a session ends the way a person leaves: the menu's Exit.
                ending = True
                segment = ["click Canvas/ButtonMenu",
                           "click Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/ButtonExit"]
            else:
                break
            self.save_stats()
            status, err, dumps, tree, finished, command = self.run(lines + segment, screen, open_name)
            if status == 2 and "click:" in err:
                self.desyncs += 1
                if self.desyncs <= 5:
                    kept = os.path.join(self.work, "desyncs", str(self.desyncs))
                    shutil.copytree(os.path.join(self.work, "run"), kept)
                    with open(os.path.join(kept, "what.txt"), "w") as f:
                        f.write(" ".join(command) + "\n\n" + err)
                return
            if status == 0 and QUIT_LINE in err:
                # The menu's Exit (pressed by name or hit by a tap) ended the run with status 0; the
                # commands that run no frame (dump, tree) may still have run after it.
                if not self.judge(status, err, dumps, True, command):
                    return
                self.commands += len(segment)
                self.commands_run += len(lines) + len(segment)
                self.exits += 1
                break
            if not self.judge(status, err, dumps, finished, command, tree):
                return
            if ending:
                self.keep_finding("the menu's Exit did not end the run", command, err)
                return
            self.keep_run_data()
            self.history_fills += segment.count("key ctrl+z") >= MAX_HISTORY - 5
            lines += segment
            self.commands += len(segment)
            self.commands_run += len(lines)
            self.frames += dumps[-1]["frame"] - last_frames
            self.frames_run += dumps[-1]["frame"]
            last_frames = dumps[-1]["frame"]

    def keep_run_data(self):
        """The data folder as the last sound run left it (a later run may fail or go another way)."""
        self.last_good = os.path.join(self.work, "kept")
        shutil.rmtree(self.last_good, ignore_errors=True)
        shutil.copytree(self.run_data, self.last_good, symlinks=True, ignore=without_refused)

    def judge(self, status, err, dumps, finished, command, tree=None):
        """False (after keeping the finding) when the run or a dump is not sound."""
        marks = [m for m in SANITIZER_MARKS if m in err]
        if status != 0 or marks:
            tail = "\n".join(err.strip().splitlines()[-3:])
            how = f"killed by signal {-status}" if isinstance(status, int) and status < 0 else f"status {status}"
            self.keep_finding(f"the run ended with {how}{' and ' + ', '.join(marks) if marks else ''}: {tail}",
                              command, err)
            return False
        for i, dump in enumerate(dumps):
            self.dumps += 1
            self.seen["panels"].update(dump.get("panels", []))
            self.seen["modes"].add(dump.get("mode"))
            self.seen["selectModes"].add(dump.get("selectMode"))
            self.selected_dumps += bool(dump.get("selection"))
            self.handle_dumps += bool(dump.get("handles"))
            if dump.get("handles"):
                self.seen["handles"].update(dump["handles"].keys())
            self.seen["mostBlocks"] = max(self.seen["mostBlocks"], len(dump.get("blocks", [])))
            self.seen["mostSelected"] = max(self.seen["mostSelected"], len(dump.get("selection", [])))
            self.seen["mostHistory"] = max(self.seen["mostHistory"], dump.get("history", {}).get("count", 0))
            problems = check_dump(dump, self.shared_cells_allowed)
            if problems:
                self.keep_finding(f"dump {i} (frame {dump.get('frame')}): " + "; ".join(problems[:5]), command, err)
                return False
        if not finished:
            self.keep_finding("the run stopped before its last commands with status 0", command, err)
            return False
        problems = []
        for o in (tree or {}).get("objects", []):
            for key in ("rect", "visible"):
                if o.get(key) is not None and not all(is_number(o[key].get(k)) for k in ("x", "y", "width", "height")):
                    problems.append(f"{o.get('path')}: {key} {o[key]}")
        if problems:
            self.keep_finding("tree: " + "; ".join(problems[:5]), command, err)
            return False
        return True

    def stats(self):
        keys = ("sessions", "runs", "commands", "commands_run", "frames", "frames_run", "dumps", "selected_dumps",
                "handle_dumps", "exits", "desyncs", "large_sessions", "odd_sessions", "refused_opens",
                "odd_preference_sessions", "full_disk_sessions", "history_fills", "failed_writes")
        out = {k: getattr(self, k) for k in keys}
        out["findings"] = self.findings
        out["seen"] = {k: sorted(v, key=str) if isinstance(v, set) else v for k, v in self.seen.items()}
        return out

    def save_stats(self):
        with open(os.path.join(self.work, "stats.tmp"), "w") as f:
            json.dump(self.stats(), f)
        os.replace(os.path.join(self.work, "stats.tmp"), os.path.join(self.work, "stats.json"))

    def go(self, deadline):
        """Sessions until the deadline; the figures so far are kept in stats.json."""
        while time.time() < deadline:
            self.session(deadline)
            self.save_stats()


def worker(args, index, deadline):
    Soak(args, index).go(deadline)


def summary(args, start, final):
    total, seen, findings = {}, {}, []
    for index in range(args.jobs):
        path = os.path.join(os.path.abspath(args.work), f"worker-{index}", "stats.json")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            stats = json.load(f)
        findings += stats.pop("findings")
        for k, v in stats.pop("seen").items():
            seen[k] = sorted(set(seen.get(k, [])) | set(v), key=str) if isinstance(v, list) else max(seen.get(k, 0), v)
        for k, v in stats.items():
            total[k] = total.get(k, 0) + v
    t = lambda k: total.get(k, 0)
    minutes = (time.time() - start) / 60
    print(f"{'soak:' if final else '...'} {minutes:.1f} min, {args.jobs} workers, {t('sessions')} sessions, "
          f"{t('runs')} runs, {t('commands')} commands ({t('commands_run')} with replays), {t('frames')} frames "
          f"({t('frames_run')} with replays), {t('dumps')} dumps checked ({t('selected_dumps')} with a selection, "
          f"{t('handle_dumps')} with handles), {t('exits')} sessions ended by Exit, "
          f"{t('desyncs')} replays that went another way; sessions from the large design {t('large_sessions')}, "
          f"from odd designs {t('odd_sessions')}, opening a refused file {t('refused_opens')}, with odd "
          f"preferences {t('odd_preference_sessions')}, on a full disk {t('full_disk_sessions')} "
          f"({t('failed_writes')} failed writes logged), {t('history_fills')} history fills; "
          f"{len(findings)} findings", flush=True)
    if final:
        print(f"seen: {json.dumps(seen)}")
        for f in findings:
            print(f"finding: {f}")
    return findings


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--binary", required=True)
    p.add_argument("--seconds", type=float, required=True)
    p.add_argument("--work", required=True, help="a folder of its own: emptied first, keeps the findings")
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--session-commands", type=int, default=160, help="commands of a session before a fresh start")
    p.add_argument("--run-timeout", type=float, default=600)
    p.add_argument("--jobs", type=int, default=1, help="workers running side by side, each its own sessions")
    p.add_argument("--large-blocks", type=int, default=20000, help="blocks of the large design sessions start from")
    args = p.parse_args()
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    args.binary = os.path.abspath(args.binary)
    print(f"soak: seed {args.seed}, {args.seconds:.0f} s, {args.jobs} workers, {args.binary}", flush=True)
    shutil.rmtree(args.work, ignore_errors=True)
    start = time.time()
    deadline = start + args.seconds
    workers = [multiprocessing.Process(target=worker, args=(args, i, deadline)) for i in range(args.jobs)]
    for w in workers:
        w.start()
    next_report = start + 60
    while any(w.is_alive() for w in workers):
        time.sleep(1)
        if time.time() >= next_report:
            next_report += 60
            summary(args, start, final=False)
    for w in workers:
        w.join()
    findings = summary(args, start, final=True)
    broken = [w.exitcode for w in workers if w.exitcode != 0]
    if broken:
        print(f"soak: {len(broken)} workers failed themselves ({broken})")
    sys.exit(1 if findings or broken else 0)


if __name__ == "__main__":
    main()
