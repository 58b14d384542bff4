"""Playing a drill on the screen, as the drill tests share it.

Reads the randomly drawn headers and the typed digits off screenshots of the
board (the digits' glyphs learnt from the window itself), types answers the
way a child would (digit, Enter, in quick bursts), grades, and checks the cell
colours and the history's top line.
"""

import re
import subprocess

from session import GRADE, QUIT, START, background, cell_tile, fail, log, tile_rect

# Frames of both header tiles and answer cells are 2 px; a little more keeps
# their dark outer rings out of the glyph crops.
FRAME_INSET = 4

AQUA = (0, 255, 255)
LIME = (0, 255, 0)

INK_LUMINANCE = 110
GLYPH_GRID_W, GLYPH_GRID_H = 24, 32

CLOCK_RE = r"\d\dふん\d\dびょう"


# ---------------------------------------------------------------- glyphs

def luminance(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def is_red(p):
    return p[0] >= 200 and p[1] <= 80 and p[2] <= 80


def ink_count(shot, rect):
    x0, y0, w, h = rect
    n = 0
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            if luminance(shot.px(x, y)) < INK_LUMINANCE:
                n += 1
    return n


def red_count(shot, rect):
    x0, y0, w, h = rect
    n = 0
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            if is_red(shot.px(x, y)):
                n += 1
    return n


class Glyph:
    """A digit cut to its bounding box and binned to a fixed grid.

    Pixels are taken as ink coverage between the cell face and the darkest
    ink, not as a hard threshold: teal on grey and navy on pale yellow then
    give the same stroke widths, which a fixed cut would not."""

    def __init__(self, cover):
        # cover: {(x, y): coverage 0..1} over the cell's inner area
        solid = [p for p, c in cover.items() if c >= 0.5]
        xs = [p[0] for p in solid]
        ys = [p[1] for p in solid]
        self.bx, self.by = min(xs), min(ys)
        self.bw = max(xs) - self.bx + 1
        self.bh = max(ys) - self.by + 1
        sums = [0.0] * (GLYPH_GRID_W * GLYPH_GRID_H)
        area = [0] * (GLYPH_GRID_W * GLYPH_GRID_H)
        for y in range(self.bh):
            for x in range(self.bw):
                i = (y * GLYPH_GRID_H // self.bh) * GLYPH_GRID_W + x * GLYPH_GRID_W // self.bw
                area[i] += 1
                sums[i] += cover.get((self.bx + x, self.by + y), 0.0)
        self.grid = [s / a if a else 0.0 for s, a in zip(sums, area)]

    def distance(self, other):
        d = sum(abs(a - b) for a, b in zip(self.grid, other.grid)) / len(self.grid)
        # Same face and size on both sides, so the box itself must agree too;
        # this keeps a narrow "1" from passing for a stretched other digit.
        d += (abs(self.bw - other.bw) / max(self.bw, other.bw)
              + abs(self.bh - other.bh) / max(self.bh, other.bh)) / 4
        return d


def glyph_in(shot, rect):
    """The digit drawn in a tile, or None when the tile shows no text.

    A blinking caret is a thin vertical line and is not taken for text."""
    if ink_count(shot, rect) < 40:
        return None
    x0, y0, w, h = rect
    lum = {}
    faces = {}
    for y in range(y0 + FRAME_INSET, y0 + h - FRAME_INSET):
        for x in range(x0 + FRAME_INSET, x0 + w - FRAME_INSET):
            p = shot.px(x, y)
            lum[(x, y)] = luminance(p)
            faces[p] = faces.get(p, 0) + 1
    face = luminance(max(faces, key=faces.get))
    ink = min(lum.values())
    span = face - ink
    if span <= 0:
        return None
    cover = {}
    for p, l in lum.items():
        c = (face - l) / span
        if c > 0:
            cover[p] = min(c, 1.0)
    g = Glyph(cover)
    if g.bw <= 4:
        return None
    return g


# -------------------------------------------------------------------- reading

class Reader:
    """Reads digits off the board with templates that the program drew itself."""

    def __init__(self, templates):
        self.templates = templates  # digit text -> Glyph

    def read(self, shot, rect, what):
        g = glyph_in(shot, rect)
        if g is None:
            return None
        scored = sorted((g.distance(t), d) for d, t in self.templates.items())
        (best, digit), (second, runner) = scored[0], scored[1]
        # Both sides come from the same font at the same size, so a real
        # match is close to exact while other digits stay far off.
        if best > 0.05 or second < max(3 * best, best + 0.08):
            fail("%s: cannot tell the digit apart (best %s at %.3f, next %s at %.3f)"
                 % (what, digit, best, runner, second))
        return digit


def read_headers(reader, shot):
    cols = [reader.read(shot, tile_rect(c, 0), "column header %d" % c)
            for c in range(1, 6)]
    rows = [reader.read(shot, tile_rect(0, r), "row header %d" % r)
            for r in range(1, 6)]
    log("  column headers %s, row headers %s" % (" ".join(map(str, cols)),
                                                   " ".join(map(str, rows))))
    if sorted(cols) != list("01234"):
        fail("column headers %r are not 0..4 in some order" % cols)
    if sorted(rows) != list("12345"):
        fail("row headers %r are not 1..5 in some order" % rows)
    return [int(c) for c in cols], [int(r) for r in rows]


def sums(cols, rows):
    return [cols[(k - 1) % 5] + rows[(k - 1) // 5] for k in range(1, 26)]


def board_text_absent(shot, cells):
    for k in cells:
        if glyph_in(shot, tile_rect(*cell_tile(k))) is not None:
            return "Edit%d still shows text" % k
    return None


def headers_drawn(shot):
    for c in range(1, 6):
        if glyph_in(shot, tile_rect(c, 0)) is None:
            return "column header %d is empty" % c
    for r in range(1, 6):
        if glyph_in(shot, tile_rect(0, r)) is None:
            return "row header %d is empty" % r
    return None


def drill_started():
    def ready(shot):
        if background(shot, tile_rect(1, 1)) != LIME:
            return "Edit1 is not lit"
        why = headers_drawn(shot) or board_text_absent(shot, range(1, 26))
        if why:
            return why
        return None
    return ready


def check_graded(reader, shot, plan, expected, rest_colour):
    """plan[k-1] is the text typed into Edit k ('' for none)."""
    problems = []
    for k in range(1, 26):
        rect = tile_rect(*cell_tile(k))
        typed = plan[k - 1]
        bg = background(shot, rect)
        red = red_count(shot, rect)
        shown = reader.read(shot, rect, "Edit%d" % k)
        if typed:
            right = int(typed) == expected[k - 1]
            if bg != AQUA:
                problems.append("Edit%d (%s): background %s, expected aqua" % (k, typed, bg))
            if shown != typed:
                problems.append("Edit%d: shows %r, typed %r" % (k, shown, typed))
            if right and red:
                problems.append("Edit%d (%s, right): %d red pixels" % (k, typed, red))
            if not right and red < 100:
                problems.append("Edit%d (%s, wrong, %d expected): text not red (%d red pixels)"
                                % (k, typed, expected[k - 1], red))
        else:
            if bg == AQUA or bg != rest_colour:
                problems.append("Edit%d (empty): background %s, expected the rest colour %s"
                                % (k, bg, rest_colour))
            if shown is not None:
                problems.append("Edit%d (empty): shows %r" % (k, shown))
    if problems:
        fail("graded board is wrong:\n  " + "\n  ".join(problems))


def wait_clock_advance(s):
    """Waits until the running clock reads a second or more: its timer, not
    only the start, writes the label."""
    def ready(p):
        clocks = [l for l in p["labels"] if re.fullmatch(CLOCK_RE, l)]
        if len(clocks) != 1:
            return "expected one clock label, found %r" % clocks
        if clocks[0] == "00ふん00びょう":
            return "the clock still reads %r" % clocks[0]
        return None
    p = s.wait_probe("the clock to advance", ready)
    log("  the clock advances: %s" % [l for l in p["labels"] if re.fullmatch(CLOCK_RE, l)][0])


def check_top_line(lines, labels, count):
    top = lines[0]
    want = "%4d" % count
    if not re.fullmatch(CLOCK_RE + re.escape(want), top):
        fail("top history line %r is not a clock text followed by %r" % (top, want))
    clock = top[:-4]
    if clock not in labels:
        fail("history clock %r differs from the clock shown (labels %r)" % (clock, labels))
    return top


# ----------------------------------------------------------------------- run

def type_answers(s, plan):
    keys = []
    for t in plan:
        keys += list(t) + ["Return"]
    s.keys(*keys)


def answer_and_grade(s, plan, lines_expected, typist=None):
    """Types the answers (by default in one burst, Enter after each), which
    ends on the grade button; grades with Enter and returns the history list
    as read."""
    (typist or type_answers)(s, plan)
    s.wait_focus(GRADE)
    s.keys("Return")
    lines, labels = s.history(lines_expected)
    s.wait_focus(START)
    log("  history: %r" % lines)
    return lines, labels


def learn_digits(s):
    """Reads the digits as the program draws them; returns the reader and the
    face colour of answer cells at rest.

    Before the first drill the cells already take digits: the program draws
    them in its own header font, which is the answer cells' too."""
    s.wait_focus(START)
    first = s.shot("at_start")
    rest_colour = background(first, tile_rect(5, 5))
    if rest_colour is None or rest_colour in (AQUA, LIME):
        fail("answer cells at rest have no plain face colour: %s" % (rest_colour,))
    log("answer cell rest colour %s" % (rest_colour,))

    # Sums reach 9, so all ten digits, into Edit1..Edit10.
    keys = ["Tab"]
    for d in range(10):
        keys += [str(d), "Return"]
    s.keys(*keys)
    # Back from Edit11 to the start button; going forward would pass the grade
    # button, and Enter there would grade.
    s.keys(*["shift+Tab"] * 11)
    s.wait_focus(START)

    def templates_ready(shot):
        for k in range(1, 11):
            if glyph_in(shot, tile_rect(*cell_tile(k))) is None:
                return "Edit%d shows no digit" % k
        for k in range(1, 26):
            if background(shot, tile_rect(*cell_tile(k))) == LIME:
                return "Edit%d is still lit" % k
        return None
    tshot = s.settled_shot("templates", templates_ready)
    templates = {str(d): glyph_in(tshot, tile_rect(*cell_tile(d + 1)))
                 for d in range(10)}
    log("templates: " + ", ".join("%s %dx%d" % (d, g.bw, g.bh)
                                  for d, g in templates.items()))
    reader = Reader(templates)
    for d, g in templates.items():
        others = sorted(g.distance(t) for e, t in templates.items() if e != d)
        if others[0] < 0.1:
            fail("templates %s and another digit look alike (%.3f)" % (d, others[0]))
    return reader, rest_colour


def mixed_plan(expected):
    """Answers for the sums `expected`, right, wrong and empty in turn; and
    how many of them are right."""
    plan = []
    for k, v in enumerate(expected):
        plan.append({"R": str(v), "W": str(1 if v == 9 else v + 1), "E": ""}["RWE"[k % 3]])
    return plan, sum(1 for t, v in zip(plan, expected) if t and int(t) == v)


def graded_shot(s, name, plan):
    """A picture of the board once every cell answered in `plan` shows the
    grading's aqua."""
    answered = [k for k in range(1, 26) if plan[k - 1]]
    return s.settled_shot(name, lambda sh: None if all(
        background(sh, tile_rect(*cell_tile(k))) == AQUA for k in answered)
        else "not every answered cell is aqua yet")


def drill_all_right(s, reader, rest_colour, name, lines_expected, typist=None):
    """From the start button: a drill with every answer right, graded and
    checked on the board and in the history; returns the history's lines.
    `typist(s, plan)` types the answers, by default as answer_and_grade does."""
    s.keys("Return")
    hshot = s.settled_shot(name + "_start", drill_started())
    cols, rows = read_headers(reader, hshot)
    expected = sums(cols, rows)
    plan = [str(v) for v in expected]
    lines, labels = answer_and_grade(s, plan, lines_expected, typist)
    line = check_top_line(lines, labels, 25)
    check_graded(reader, graded_shot(s, name + "_graded", plan), plan, expected, rest_colour)
    log("%s: 25 right, line %r" % (name, line))
    return lines


def quit_by_button(s, timeout):
    """Backwards from the start button is the quit button: Enter on it must
    end the program with status 0 within `timeout` seconds."""
    s.keys("shift+Tab")
    s.wait_focus(QUIT)
    s.keys("Return")
    try:
        rc = s.prog.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        fail("the program did not end within %d s of pressing the quit button" % timeout)
    if rc != 0:
        fail("the program ended with status %d" % rc)
    log("quit: status 0")
