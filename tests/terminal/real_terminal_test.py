#!/usr/bin/env python3
"""norbix in real terminals: xterm as a VT340 (sixel) and kitty, each on a
virtual X display (Xvfb), on demo data, through DISPLAY CHARTS to a 30-day
side-by-side chart and a pie of calories.  xterm runs three times: with its
default 6 x 13 font; with DejaVu Sans Mono 16 (its text area is wider than
its maxGraphicSize of 1000 pixels, so the picture must stay within that);
and with a font change (larger font, Shift+KP_Add) at the main menu before
the charts (the cells are measured again).  mlterm is started too: its
answers to the graphics queries must not be read as keys, so its welcome
screen waits for a key.  A screenshot of each chart is checked:

- the key line is text on screen row 25, in the key line's colour, in the
  cells where its characters are and nowhere else in that row, and the
  picture covers none of it;
- the picture lies on the cells of rows 1..24 (the chart window's
  background starts at the cell area's top edge and ends above row 25);
- the pie is round within 2 %.

Usage: real_terminal_test.py BUILD_DIR [OUT_DIR]
Screenshots are kept in OUT_DIR (default BUILD_DIR/real_terminal).
A terminal that cannot start is a failure, with the reason printed.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KEY_LINE = "  F10=Finished   \u2193\u2191=Next or Previous Chart   F5=Change Colors   F6=Pattern  "
PIE_KEY_LINE = "        F10=Finished        F5=Change Colors        F6=Change Pattern       "
TODAY = "063024"
CHART_GREEN = (0x55, 0xFF, 0x55)  # colour scheme 0's chart window background (colour 10)

failures = []


def fail(terminal, message):
    failures.append(f"{terminal}: {message}")
    print(f"FAIL {terminal}: {message}", flush=True)


def note(message):
    print(message, flush=True)


class Screen:
    """A screenshot as rows of RGB pixels."""

    def __init__(self, png):
        size = subprocess.run(["identify", "-format", "%w %h", png], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


def is_red(p):
    # The key line's colour 4 is the terminal's red (xterm red3, kitty's own).
    # Smoothed glyph edges are darker shades of it.
    return p[0] >= 70 and p[0] > 2 * p[1] + 20 and p[0] > 2 * p[2] + 20


def near(p, q, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(p, q))


def wait_for(log, needle, timeout=20.0, start=0):
    """Waits until the terminal's output log holds needle after start; its end."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            with open(log, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            data = b""
        at = data.find(needle, start)
        if at >= 0:
            return at + len(needle)
        time.sleep(0.05)
    raise TimeoutError(f"no {needle!r} in the terminal's output")


def log_size(log):
    try:
        return os.path.getsize(log)
    except FileNotFoundError:
        return 0


class Session:
    def __init__(self, name, display, window, log, sixel=True):
        self.name, self.display, self.window, self.log = name, display, window, log
        self.sixel = sixel

    def keys(self, *names):
        for key in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True,
                           env=self.display)
            time.sleep(0.08)

    def expect(self, text, start=0):
        return wait_for(self.log, text.encode(), start=start)

    def settle(self):
        """Waits until the program has written nothing for a while."""
        size = -1
        while size != log_size(self.log):
            size = log_size(self.log)
            time.sleep(0.6)

    def picture(self, start):
        """Waits until a picture is out and nothing more follows."""
        marker = b"\x1bPq" if self.sixel else b"\x1b_Ga=T"
        wait_for(self.log, marker, start=start)
        # Let the terminal draw it, then make sure nothing more arrives.
        self.settle()

    def geometry(self):
        return window_geometry(self.display, self.window)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True, env=self.display)
        return Screen(path)


def cell_grid(geometry):
    """The text area of an 80 x 25 terminal window: origin and cell size."""
    x, y, w, h = geometry
    cw, ch = w // 80, h // 25
    return x + (w - 80 * cw) // 2, y + (h - 25 * ch) // 2, cw, ch


def check_key_line(name, screen, grid, text):
    ox, oy, cw, ch = grid
    top = oy + 24 * ch
    wrong = []
    for col, char in enumerate(text):
        red = sum(1 for yy in range(top, top + ch) for xx in range(ox + col * cw, ox + col * cw + cw)
                  if is_red(screen.at(xx, yy)))
        if char != " " and red < 2:
            wrong.append(f"column {col} ({char!r}) has no text")
        if char == " " and red > 0:
            wrong.append(f"column {col} (blank) has text")
    # Whole characters, not the top of them (xterm shows only a picture's
    # first 6 pixel rows of the last text row).
    upper = sum(1 for yy in range(top, top + ch // 2) for xx in range(ox, ox + 80 * cw)
                if is_red(screen.at(xx, yy)))
    lower = sum(1 for yy in range(top + ch // 2, top + ch) for xx in range(ox, ox + 80 * cw)
                if is_red(screen.at(xx, yy)))
    if lower < (upper + lower) // 4:
        wrong.append(f"only the top of the characters shows ({upper} red pixels in the "
                     f"upper half of the row, {lower} in the lower)")
    # Nothing of the picture in the row: only the key line's red and black.
    other = sum(1 for yy in range(top, top + ch) for xx in range(ox, ox + 80 * cw)
                if max(screen.at(xx, yy)[1:]) > 90)
    if other > 0:
        wrong.append(f"{other} pixels of another colour in the row")
    if wrong:
        fail(name, "key line on row 25: " + "; ".join(wrong[:6]))
    else:
        note(f"  {name}: key line readable on row 25 (cells {cw} x {ch})")


def check_placement(name, screen, grid):
    ox, oy, cw, ch = grid
    xs, ys = [], []
    for yy in range(oy, oy + 25 * ch):
        for xx in range(ox, ox + 80 * cw, 2):
            if near(screen.at(xx, yy), CHART_GREEN):
                xs.append(xx)
                ys.append(yy)
    if not xs:
        fail(name, "no chart window (colour 10) on the screen")
        return None
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    picture_bottom = oy + 24 * ch - 1
    problems = []
    if bottom > picture_bottom:
        problems.append(f"the chart reaches pixel row {bottom}, below row 24 ({picture_bottom})")
    if top > oy + ch:
        problems.append(f"the chart starts at {top}, not at the cells' top {oy}")
    if left < ox or right > ox + 80 * cw:
        problems.append(f"the chart spans x {left}..{right}, outside the cells {ox}..{ox + 80 * cw}")
    if problems:
        fail(name, "; ".join(problems))
    else:
        note(f"  {name}: chart on the cells: x {left}..{right}, y {top}..{bottom} "
             f"(cells x {ox}..{ox + 80 * cw - 1}, rows 1..24 y {oy}..{picture_bottom})")
    return left, top, right, bottom


def picture_box(cw, ch):
    """place_frame (src/graphics/frame_encode.cpp) for a 640 x 350 page on
    80 x 25 cells: where the page's top 336 rows go in the picture."""
    width, height, rows = 80 * cw, 24 * ch, 336
    aspect = 4.0 / 3.0 * 350 / rows
    if width > height * aspect:
        h, w = height, min(width, int(round(height * aspect)))
    else:
        w, h = width, min(height, int(round(width / aspect)))
    return (width - w) // 2, (height - h) // 2, w, h, rows


def check_legend(name, screen, grid, reference):
    """Every pixel of the legend's white letters on the page drawn at full
    size (norbix-tool chart) shows in the screenshot: a screen pixel that
    covers it is not the legend's black."""
    ox, oy, cw, ch = grid
    px, py, w, h, rows = picture_box(cw, ch)
    lost, letters = 0, 0
    for y in range(288, rows):
        for x in range(reference.width):
            if min(reference.at(x, y)) < 200:
                continue
            letters += 1
            x_lo, x_hi = x * w // 640, ((x + 1) * w + 639) // 640 - 1
            y_lo, y_hi = y * h // rows, ((y + 1) * h + rows - 1) // rows - 1
            if not any(sum(screen.at(ox + px + sx, oy + py + sy)) >= 90
                       for sy in range(y_lo, y_hi + 1) for sx in range(x_lo, x_hi + 1)):
                lost += 1
    if letters < 200:
        fail(name, f"the reference page has only {letters} legend letter pixels")
    elif lost:
        fail(name, f"{lost} of the legend's {letters} letter pixels are lost at {cw} x {ch} cells")
    else:
        note(f"  {name}: every one of the legend's {letters} letter pixels shows "
             f"(cells {cw} x {ch})")


def check_pie(name, screen, chart_box):
    left, top, right, bottom = chart_box

    def inside(p):
        # Slices are coloured; the data window around them is black, the
        # percentages white (grey where the picture is filtered to smaller
        # cells), the chart window green.
        return (max(p) > 60 and max(p) - min(p) > 50 and not near(p, (255, 255, 255), 30)
                and not near(p, CHART_GREEN))

    # A first centre: the middle of the longest run of slice pixels across
    # the middle of the chart (the pie stands left of the legend).
    cy = (top + bottom) // 2
    best, run, cx = 0, 0, left
    for xx in range(left, right + 1):
        run = run + 1 if inside(screen.at(xx, cy)) else 0
        if run > best:
            best, cx = run, xx - run // 2
    # The data window around it: black, up to the chart window's green.
    def to_green(x, y, dx, dy):
        while left <= x <= right and top <= y <= bottom and not near(screen.at(x, y), CHART_GREEN):
            x += dx
            y += dy
        return x, y

    wx1, wx2 = to_green(cx, cy, -1, 0)[0], to_green(cx, cy, 1, 0)[0]
    wy1, wy2 = to_green(cx, cy, 0, -1)[1], to_green(cx, cy, 0, 1)[1]
    xs, ys = [], []
    # Inside the window's edge, which a filtered picture blends with the
    # green around it.
    for yy in range(wy1 + 2, wy2 - 1):
        for xx in range(wx1 + 2, wx2 - 1):
            if inside(screen.at(xx, yy)):
                xs.append(xx)
                ys.append(yy)
    if not xs:
        xs, ys = [0], [0]
    x1, x2, y1, y2 = min(xs), max(xs), min(ys), max(ys)
    width, height = x2 - x1 + 1, y2 - y1 + 1
    ratio = width / height
    if height < 40 or width < 40:
        fail(name, f"no pie found (width {width}, height {height})")
    elif abs(ratio - 1.0) > 0.02:
        fail(name, f"the pie is {width} x {height} pixels: {ratio:.3f} : 1, not round within 2%")
    else:
        note(f"  {name}: pie {width} x {height} pixels, {ratio:.3f} : 1")


def start_xvfb(tmp):
    read_fd, write_fd = os.pipe()
    # -noreset: by default the server resets when its last client leaves.
    # The window search (xdotool) is often that client while a loaded
    # machine is still starting the terminal, whose connection then meets
    # the reset and fails ("Can't open display").
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(tmp, "xvfb.log"), "w"))
    os.close(write_fd)
    number = b""
    with os.fdopen(read_fd, "rb") as f:
        while not number.endswith(b"\n"):
            byte = f.read(1)
            if not byte:
                break
            number += byte
    if not number.strip():
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def window_geometry(env, window):
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                         env=env).stdout
    values = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    if len(values) < 4 or "(the root window)" in out:
        return None
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"])


def find_window(env, pid, timeout=15.0):
    """The terminal's window that holds its text: the innermost one of its
    visible windows (xterm's text widget sits inside its shell window)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""],
                             capture_output=True, text=True, env=env).stdout.split()
        found = [(g, w) for w in out for g in [window_geometry(env, w)] if g and g[2] > 100]
        if found:
            return max(found, key=lambda f: f[0][0] + f[0][1])[1]
        time.sleep(0.1)
    return None


def end_leftovers(data):
    """Ends the norbix (and anything else) still running on `data`: script(1)
    may outlive the terminal that was closed, and keep its norbix alive."""
    mark = ("NORBIX_DATA_DIR=" + data).encode()
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if mark in f.read().split(b"\0"):
                    pids.append(int(entry))
        except OSError:
            pass
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.time() + 3
        while time.time() < deadline and any(os.path.exists(f"/proc/{p}") for p in pids):
            time.sleep(0.05)


def run_terminal(name, build, data, out_dir, tmp, display, kind=None, options=(),
                 font_change=False):
    """Runs norbix in the terminal `kind` (xterm, kitty, mlterm; default the
    name) with further `options`, and checks its charts (mlterm: its
    opening screens only)."""
    kind = kind or name
    env = dict(os.environ)
    env.update({"DISPLAY": display, "NORBIX_DATA_DIR": data, "LANG": "C.UTF-8",
                "LC_ALL": "C.UTF-8"})
    env.pop("NORBIX_GRAPHICS", None)
    env.pop("NORBIX_FRAMES_DIR", None)
    log = os.path.join(tmp, name + ".log")
    # script(1) keeps what norbix writes, which tells when a screen is out.
    inner = ["script", "-qfc", os.path.join(build, "norbix"), log]
    if kind == "xterm":
        command = ["xterm", "-ti", "vt340", "-geometry", "80x25+0+0"] + list(options) + ["-e"] + inner
    elif kind == "mlterm":
        command = ["mlterm", "--geometry=80x25+0+0"] + list(options) + ["-e"] + inner
    else:
        # Without a GPU kitty renders with Mesa's software OpenGL.
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        command = ["kitty", "--config", "NONE", "-o", "initial_window_width=80c",
                   "-o", "initial_window_height=25c", "-o", "remember_window_size=no",
                   "-o", "window_padding_width=0", "-o", "placement_strategy=top-left"] + inner
    errors = open(os.path.join(tmp, name + ".stderr"), "w")
    term = subprocess.Popen(command, env=env, stdout=errors, stderr=errors)
    try:
        window = find_window(env, term.pid)
        if window is None:
            errors.flush()
            reason = open(os.path.join(tmp, name + ".stderr")).read().strip()[-600:]
            fail(name, f"the terminal did not open a window: {reason or 'no message'}")
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env)
        subprocess.run(["xdotool", "mousemove", "--window", window, "100", "100"], env=env)
        s = Session(name, env, window, log, sixel=kind != "kitty")
        s.expect("Press any key to continue.")
        # The welcome screen waits for a key: no answer of the terminal's was
        # taken for one.
        s.settle()
        if b"A Few Basic Thoughts" in open(log, "rb").read():
            fail(name, "the welcome screen went by without a key (an answer read as keys)")
            return
        if kind == "mlterm":
            s.screenshot(os.path.join(out_dir, name + "-welcome.png"))
            note(f"  {name}: the welcome screen waits for a key")
        s.keys("space")
        s.expect("A Few Basic Thoughts")
        s.keys("space")
        s.expect("Data Drive Selection")
        s.keys("Return")
        s.expect("TODAY'S DATE:")
        s.keys(*TODAY, "Return")
        s.expect("MAIN MENU")
        if kind == "mlterm":
            s.settle()
            s.screenshot(os.path.join(out_dir, name + "-main-menu.png"))
            note(f"  {name}: the opening screens, the drive choice and today's date went through")
            return
        if font_change:
            before = s.geometry()
            s.keys("shift+KP_Add")
            deadline = time.time() + 15
            while s.geometry() == before and time.time() < deadline:
                time.sleep(0.1)
            if s.geometry() == before:
                fail(name, "the font change did not change the window")
                return
            s.settle()
            note(f"  {name}: font changed, window {before[2]} x {before[3]} -> "
                 f"{s.geometry()[2]} x {s.geometry()[3]}")
        s.keys("Right", "Return")            # DATA ANALYSIS: 1. DISPLAY CHARTS/GRAPHS
        s.expect("SELECT DISPLAY MODE")
        s.keys("Return")                     # GRAPHICS
        s.expect("Depress -ENTER- to continue.")
        s.keys("Return")
        s.expect("GRAPHIC DISPLAY SELECTION")
        s.keys("Return")                     # 1. Column/Line Plots
        s.expect("COLUMN/LINE PLOTS")
        s.keys("Return")                     # 1. Side-by-Side
        s.expect("Monthly Avg")
        s.keys("Right", "Right", "Return")   # 3. 30 Days
        s.expect("No. of Chart to be Plotted.")
        start = log_size(log)
        s.keys("Return")                     # chart 1
        s.picture(start)
        grid = cell_grid(s.geometry())
        shot = s.screenshot(os.path.join(out_dir, name + "-30-days.png"))
        check_key_line(name + " 30-day chart", shot, grid, KEY_LINE)
        check_placement(name + " 30-day chart", shot, grid)
        if not options and not font_change and kind == "xterm":
            # xterm's default 6 x 13 font: the page is shrunk, its letters
            # must stay whole.
            ref = os.path.join(out_dir, name + "-30-days-full-size.png")
            subprocess.run([os.path.join(build, "norbix-tool"), "--dir", data, "chart",
                            "--chart", "1", "--period", "30-days", "--size", "640x350",
                            "--today", "06/30/24", "--output", ref], check=True,
                           stdout=subprocess.DEVNULL)
            check_legend(name + " 30-day chart", shot, grid, Screen(ref))

        s.keys("F10")
        s.expect("GRAPHIC DISPLAY SELECTION", start=start)
        s.keys("2", "Return")                # 2. Pie Charts
        s.expect("PIE CHARTS", start=start)
        s.keys("Return")                     # calories
        s.expect("COMPARISON of AVERAGES", start=start)
        s.keys("Return")                     # the last 30 days
        s.expect("No. of variables you would like to chart.", start=start)
        start = log_size(log)
        s.keys("Return")
        s.picture(start)
        shot = s.screenshot(os.path.join(out_dir, name + "-pie.png"))
        check_key_line(name + " pie", shot, grid, PIE_KEY_LINE)
        box = check_placement(name + " pie", shot, grid)
        if box:
            check_pie(name + " pie", shot, box)
        s.keys("F10")
    except (TimeoutError, subprocess.CalledProcessError) as e:
        fail(name, f"{e}; the screen is in {out_dir}/{name}-stuck.png")
        subprocess.run(["import", "-window", "root", os.path.join(out_dir, name + "-stuck.png")],
                       env=env)
    finally:
        term.terminate()
        try:
            term.wait(timeout=5)
        except subprocess.TimeoutExpired:
            term.kill()
            term.wait()
        end_leftovers(data)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    out_dir = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build,
                                                                                    "real_terminal"))
    os.makedirs(out_dir, exist_ok=True)
    missing = [p for p in ("Xvfb", "xterm", "kitty", "mlterm", "xdotool", "import", "convert", "identify",
                           "xwininfo", "script") if shutil.which(p) is None]
    if missing:
        print("FAIL: missing programs (bash scripts/deps.sh installs them): " + ", ".join(missing))
        return 1
    with tempfile.TemporaryDirectory(prefix="norbix-real-terminal-") as tmp:
        xvfb, display = start_xvfb(tmp)
        try:
            runs = [
                ("xterm", {}),
                # With its window operations allowed xterm tells the text
                # area's full size (CSI 14 t), 1040 pixels across: more than
                # the 1000 its maxGraphicSize lets a sixel image have.
                ("xterm-dejavu-16", {"kind": "xterm",
                                     "options": ["-fa", "DejaVu Sans Mono", "-fs", "16",
                                                 "-xrm", "XTerm*allowWindowOps: true"]}),
                ("xterm-font-change", {"kind": "xterm", "options": ["-fa", "DejaVu Sans Mono",
                                                                    "-fs", "10"],
                                       "font_change": True}),
                ("kitty", {}),
                ("mlterm", {}),
            ]
            for name, how in runs:
                note(f"{name}:")
                # Each terminal's norbix gets data of its own: the one before
                # may still hold its directory's lock while it saves and ends.
                data = os.path.join(tmp, "data-" + name)
                subprocess.run([os.path.join(build, "norbix-tool"), "demo", data, "--seed", "3",
                                "--end", "06/30/24"], check=True, stdout=subprocess.DEVNULL)
                run_terminal(name, build, data, out_dir, tmp, display, **how)
        finally:
            xvfb.terminate()
            xvfb.wait()
    note(f"screenshots in {out_dir}")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
