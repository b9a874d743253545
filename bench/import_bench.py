#!/usr/bin/env python3
"""The import benchmark: a year of daily 1 Hz tracks, 365 files of
3,600 points each, as GPX, as .gpx.gz and as FIT, read by norbix-tool import
--dry-run; gpxpy (Debian's python3-gpxpy, run by /usr/bin/python3) parses the
same GPX files as the baseline.  Prints the rows of bench/run.sh's table.

    import_bench.py BUILD_DIR WORK_DIR

Each figure is the best of three runs (wall time of the whole command);
the peak RSS is norbix-tool's on the GPX run (getrusage of the child)."""

import datetime
import gzip
import os
import resource
import shutil
import struct
import subprocess
import sys
import time

DAYS = 365
POINTS = 3600
FIT_EPOCH = 631065600


def crc16(data, crc=0):
    table = []
    for b in range(256):
        c = b
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
        table.append(c)
    for b in data:
        crc = (crc >> 8) ^ table[(crc ^ b) & 0xFF]
    return crc


def track(day):
    """The points of one day's hour: (unix time, lat, lon, ele, hr)."""
    start = datetime.datetime(day.year, day.month, day.day, 7, 0, tzinfo=datetime.timezone.utc)
    t0 = int(start.timestamp())
    for i in range(POINTS):
        yield t0 + i, 47.0 + i * 2.7e-5, 8.0 + (i % 600) * 1e-6, 400.0 + (i % 300) * 0.1, 120 + i % 50


def gpx_file(day):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="bench" '
           'xmlns="http://www.topografix.com/GPX/1/1" '
           'xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">\n'
           '<trk><name>Morning Run</name><type>running</type><trkseg>\n']
    for t, lat, lon, ele, hr in track(day):
        stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
        out.append(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}"><ele>{ele:.1f}</ele>'
                   f'<time>{stamp}</time><extensions><gpxtpx:TrackPointExtension>'
                   f'<gpxtpx:hr>{hr}</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>'
                   '</trkpt>\n')
    out.append('</trkseg></trk></gpx>\n')
    return ''.join(out).encode()


def fit_file(day):
    rec = bytearray()
    rec += bytes([0x40, 0, 0, 0, 0, 1, 0, 1, 0x00]) + bytes([0x00, 4])
    rec += bytes([0x41, 0, 0, 20, 0, 5, 253, 4, 0x86, 0, 4, 0x85, 1, 4, 0x85, 78, 4, 0x86,
                  3, 1, 0x02])
    first = None
    semis = 2 ** 31 / 180.0
    record = struct.Struct('<BIiiIB')
    for t, lat, lon, ele, hr in track(day):
        first = first or t
        rec += record.pack(1, t - FIT_EPOCH, int(lat * semis), int(lon * semis),
                           int((ele + 500) * 5), hr)
    rec += bytes([0x42, 0, 0, 18, 0, 6, 253, 4, 0x86, 2, 4, 0x86, 5, 1, 0x00, 8, 4, 0x86,
                  9, 4, 0x86, 11, 2, 0x84])
    rec += struct.pack('<BIIBIIH', 2, first - FIT_EPOCH + POINTS, first - FIT_EPOCH, 1,
                       POINTS * 1000, 1080000, 700)
    head = struct.pack('<BBHI4s', 14, 0x20, 2132, len(rec), b'.FIT')
    head += struct.pack('<H', crc16(head))
    body = head + bytes(rec)
    return body + struct.pack('<H', crc16(body))


def best_of_three(command, env=None):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def seconds(v):
    return f"{v * 1000:.0f} ms" if v < 1 else f"{v:.2f} s"


def row(item, figure, value, baseline="", baseline_value=None, goal="", met=""):
    ratio = ""
    if baseline_value:
        ratio = f"{value / baseline_value:.2f}×"
    print(f"| {item} | {figure} | {seconds(value)} | {baseline} | "
          f"{seconds(baseline_value) if baseline_value else ''} | {ratio} | {goal} | {met} |")


def main():
    build, work = sys.argv[1], sys.argv[2]
    tool = os.path.join(build, "norbix-tool")
    last = datetime.date(2026, 12, 31)
    days = [last - datetime.timedelta(days=n) for n in range(DAYS)][::-1]
    dirs = {kind: os.path.join(work, "import-" + kind) for kind in ("gpx", "gpxgz", "fit")}
    for d in dirs.values():
        os.makedirs(d, exist_ok=True)
    for day in days:
        name = day.isoformat()
        g = gpx_file(day)
        with open(os.path.join(dirs["gpx"], name + ".gpx"), "wb") as f:
            f.write(g)
        with open(os.path.join(dirs["gpxgz"], name + ".gpx.gz"), "wb") as f:
            f.write(gzip.compress(g, compresslevel=6, mtime=0))
        with open(os.path.join(dirs["fit"], name + ".fit"), "wb") as f:
            f.write(fit_file(day))
    data = os.path.join(work, "import-data")
    shutil.rmtree(data, ignore_errors=True)
    subprocess.run([tool, "demo", data, "--months", "4", "--end", "12/31/26", "--seed", "1"],
                   stdout=subprocess.DEVNULL, check=True)

    def run(kind):
        return [tool, "--dir", data, "import", dirs[kind], "--dry-run", "--exercise", "1",
                "--today", "12/31/26"]

    env = dict(os.environ, TZ="UTC")
    gpx_s = best_of_three(run("gpx"), env)
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    gz_s = best_of_three(run("gpxgz"), env)
    fit_s = best_of_three(run("fit"), env)
    # The peak of one GPX run alone, in a child of its own.
    rss = subprocess.run([sys.executable, "-c",
                          "import resource,subprocess,sys; subprocess.run(sys.argv[1:], "
                          "stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL); "
                          "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"]
                         + run("gpx"), capture_output=True, text=True, env=env)
    rss_mib = int(rss.stdout.strip()) / 1024.0
    del before

    baseline = ""
    baseline_s = None
    gpxpy_code = ("import glob,sys,gpxpy\n"
                  "n=0\n"
                  "for p in sorted(glob.glob(sys.argv[1]+'/*.gpx')):\n"
                  "    with open(p) as f: g=gpxpy.parse(f)\n"
                  "    for t in g.tracks:\n"
                  "        n+=sum(len(s.points) for s in t.segments)\n"
                  "        t.get_moving_data()\n")
    probe = subprocess.run(["/usr/bin/python3", "-c", "import gpxpy"], capture_output=True)
    if probe.returncode == 0:
        baseline = "gpxpy 1.5 (python3) on the same GPX files"
        baseline_s = best_of_three(["/usr/bin/python3", "-c", gpxpy_code, dirs["gpx"]])

    item = "28. Import a year of tracks"
    what = f"{DAYS} files of {POINTS} points (1 Hz)"
    row(item, f"GPX, {what}", gpx_s, baseline, baseline_s, "≤ 1 s", "yes" if gpx_s <= 1 else "NO")
    row(item, f".gpx.gz, {what}", gz_s)
    row(item, f"FIT, {what}", fit_s, "", None, "≤ 0.3 s", "yes" if fit_s <= 0.3 else "NO")
    print(f"| {item} | peak RSS, the GPX run | {rss_mib:.1f} MiB | | | | < 32.0 MiB | "
          f"{'yes' if rss_mib < 32 else 'NO'} |")


if __name__ == "__main__":
    main()
