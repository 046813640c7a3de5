#!/usr/bin/python3
"""rectcalc --batch against one-line scripts on the same rows.

  bench/batch/run.py [--rounds N] [--data DIR] [--set points|short|both]
                     [--rectcalc LABEL=PATH]... [--rectcalc-js LABEL=PATH]...

Makes the rows (make-rows.py) in DIR (default build-bench-data) when they
are missing, checks that every rectcalc gives the output whose hash is in
expected.sha256, then runs all programs once per round, one after the other
in the same order, for N rounds (default 5), standard output to /dev/null.
Prints per program the median wall-clock and CPU (user + system) time and
the ratios of the medians to mawk's. Defaults: build-rel/bin/rectcalc and
build-web/rectcalc.js.
"""
import argparse
import hashlib
import os
import resource
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def expected_hashes():
    hashes = {}
    for line in (HERE / "expected.sha256").read_text().splitlines():
        digest, name = line.split()
        hashes[name.removesuffix(".out")] = digest
    return hashes


def run_once(cmd, rows):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(rows, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(cmd, stdin=stdin, stdout=stdout, check=True)
        wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def output_hash(cmd, rows):
    with open(rows, "rb") as stdin:
        out = subprocess.run(cmd, stdin=stdin, stdout=subprocess.PIPE, check=True).stdout
    return hashlib.sha256(out).hexdigest()


def labelled(entries, default_label, default_path):
    pairs = []
    for entry in entries or [f"{default_label}={default_path}"]:
        label, _, path = entry.partition("=")
        pairs.append((label, path))
    return pairs


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--data", default=str(ROOT / "build-bench-data"))
    ap.add_argument("--set", choices=("points", "short", "both"), default="both")
    ap.add_argument("--rectcalc", action="append")
    ap.add_argument("--rectcalc-js", action="append")
    args = ap.parse_args()

    data = Path(args.data)
    if not (data / "points.tsv").exists() or not (data / "short.tsv").exists():
        subprocess.run([sys.executable, str(HERE / "make-rows.py"), str(data)], check=True)

    programs = [
        ("mawk", ["mawk", "-f", str(HERE / "formulas.awk")]),
        ("python3 loop", ["/usr/bin/python3", str(HERE / "formulas.py")]),
        ("node loop", ["node", str(HERE / "formulas.js")]),
    ]
    exact = []
    for label, path in labelled(args.rectcalc, "rectcalc", ROOT / "build-rel/bin/rectcalc"):
        exact.append((label, [path, "--batch"]))
    for label, path in labelled(args.rectcalc_js, "rectcalc.js", ROOT / "build-web/rectcalc.js"):
        exact.append((label, ["node", path, "--batch"]))
    programs += exact

    sets = ("points", "short") if args.set == "both" else (args.set,)
    hashes = expected_hashes()
    for name in sets:
        rows = data / f"{name}.tsv"
        for label, cmd in exact:
            got = output_hash(cmd, rows)
            verdict = "same" if got == hashes[name] else "DIFFERENT"
            print(f"{name}: {label}: output {verdict} ({got[:16]})")
            if got != hashes[name]:
                sys.exit(f"{label} changed the digits of {name}.tsv")

        walls = {label: [] for label, _ in programs}
        cpus = {label: [] for label, _ in programs}
        for r in range(args.rounds):
            for label, cmd in programs:
                wall, cpu = run_once(cmd, rows)
                walls[label].append(wall)
                cpus[label].append(cpu)
            print(f"{name}: round {r + 1} of {args.rounds} done", file=sys.stderr)

        base_wall = statistics.median(walls["mawk"])
        base_cpu = statistics.median(cpus["mawk"])
        print(f"\n{name}.tsv ({rows.stat().st_size} bytes), medians of {args.rounds} rounds")
        print(f"| program | wall s | CPU s | wall / mawk | CPU / mawk |")
        print(f"|---|---|---|---|---|")
        for label, _ in programs:
            w = statistics.median(walls[label])
            c = statistics.median(cpus[label])
            print(f"| {label} | {w:.2f} | {c:.2f} | {w / base_wall:.2f} | {c / base_cpu:.2f} |")
        print()


if __name__ == "__main__":
    main()
