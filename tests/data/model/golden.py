#!/usr/bin/python3
"""Writes and checks the golden files with the exact model (rectmodel.py).

  golden.py check [--dir DIR]      the model's examples (examples.py), then
                                   regenerate in memory, compare byte for byte
  golden.py generate [--dir DIR]   write the files
  golden.py batch                  stdin to stdout as `rectcalc --batch` does
  golden.py compare [--rows N] [--seed S] [--conv CONV_ROWS] [--] [WRAPPER...] RECTCALC
                                   the model's batch answers against a
                                   program's on the recorded inputs and N
                                   random rows (fixed seed); with --conv
                                   also the reader and printer rows of a
                                   build's tests/conv_golden_rows; options go
                                   before the "--" that a wrapper needs

The files (DIR defaults to tests/data):
  conv_golden.tsv     text, the bits of the double the reader gives, the
                      printed text (or ERROR and the message)
  network_golden.tsv  U, p, f, I, then the four outputs or ERROR and the message
  worked_cases.tsv    hand-written rows; only their four output fields are
                      computed, the names, inputs and comments stay

The inputs of the first two come from make-golden.py's generators and seed,
so the rows are the very ones the x87 build once recorded. `batch` reads lines
of four tab-separated inputs; its exit status is 1 when a line failed, as
rectcalc's.
"""
import argparse
import random
import runpy
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import examples  # noqa: E402
import rectmodel  # noqa: E402

HERE = Path(__file__).resolve().parent
DATA = HERE.parent


def input_generators():
    return runpy.run_path(str(DATA / "make-golden.py"))


def recorded_inputs():
    gen = input_generators()
    rng = random.Random(gen["SEED"])
    texts = gen["conv_texts"](rng, 4000)
    rows = gen["network_rows"](rng, 3000)
    return texts, rows


def conv_file(texts):
    return "".join(rectmodel.conv_row(t) + "\n" for t in texts).encode("utf-8")


def network_file(rows):
    lines = []
    for row in rows:
        out, _ = rectmodel.batch_line("\t".join(row).encode("utf-8"))
        lines.append("\t".join(row) + "\t" + out + "\n")
    return "".join(lines).encode("utf-8")


def worked_cases_file(recorded):
    """The table with each row's four outputs recomputed."""
    lines = []
    for line in recorded.decode("utf-8").split("\n"):
        if line.startswith("#") or not line:
            lines.append(line)
            continue
        fields = line.split("\t")
        out, _ = rectmodel.batch_line("\t".join(fields[1:5]).encode("utf-8"))
        lines.append("\t".join(fields[:5]) + "\t" + out)
    return "\n".join(lines).encode("utf-8")


def expected_files(folder):
    texts, rows = recorded_inputs()
    return {
        "conv_golden.tsv": conv_file(texts),
        "network_golden.tsv": network_file(rows),
        "worked_cases.tsv": worked_cases_file((folder / "worked_cases.tsv").read_bytes()),
    }


def compare(name, recorded, modelled):
    """Prints the first differing row and the number of differing rows."""
    old = recorded.split(b"\n")
    new = modelled.split(b"\n")
    differing = [n for n in range(max(len(old), len(new)))
                 if n >= len(old) or n >= len(new) or old[n] != new[n]]
    if not differing:
        print("%s: all %d lines as the model gives them" % (name, modelled.count(b"\n")))
        return True
    first = differing[0]
    show = lambda lines: lines[first].decode("utf-8", "replace") if first < len(lines) else "(none)"
    print("FAIL: %s: %d of %d lines differ from the model; the first is line %d:" %
          (name, len(differing), len(new) - 1, first + 1))
    print("  recorded: %s" % show(old))
    print("  model:    %s" % show(new))
    return False


def check(folder):
    same = True
    wrong = examples.failures()
    for line in wrong[:10]:
        print("FAIL: model example: %s" % line)
    if wrong:
        print("FAIL: %d of the model's %d examples" % (len(wrong), examples.count()))
        same = False
    else:
        print("model: all %d of its examples" % examples.count())
    for name, modelled in expected_files(folder).items():
        same = compare(name, (folder / name).read_bytes(), modelled) and same
    return 0 if same else 1


def generate(folder):
    for name, modelled in expected_files(folder).items():
        (folder / name).write_bytes(modelled)
        print("wrote %s (%d rows)" % (folder / name, modelled.count(b"\n")))
    return 0


def batch():
    ok = True
    out = sys.stdout.buffer
    try:
        for line in sys.stdin.buffer:  # split at b"\n" only, a last line without one counts
            text, line_ok = rectmodel.batch_line(line[:-1] if line.endswith(b"\n") else line)
            ok = ok and line_ok
            out.write(text.encode("utf-8") + b"\n")
        out.flush()
    except OSError as failure:  # a closed pipe or a full disk: say so, as rectcalc does
        sys.stderr.write("golden.py: %s\n" % failure)
        sys.stdout = None  # nothing more to flush at exit
        return 3
    return 0 if ok else 1


# Lines that are not four fields, and a line ending in CR (kept off the
# generated rows, which never hold them).
ODD_LINES = [b"", b"12", b"12\t5\t50", b"12\t5\t50\t1\t", b"12\t5\t50\t1\r", b"\t\t\t\t",
             b"12\t5\t50\t1\r\r", b"1e309\t5\t50\t1\r"]


# Rows whose printed outputs show that a node's product or quotient is
# rounded to extended first and then to a double: rounded once, straight to
# a double, one digit of the capacitance or the capacitor voltage changes.
# The golden files hold no such row.
ROUNDED_TWICE_ROWS = [b"63.928095794545648\t5\t50\t1", b"767.57672572580577\t5\t50\t1",
                      b"266.94097114926433\t1\t50\t8.26117", b"118.97056770424507\t18\t50\t5.1759",
                      b"26.27736332419061\t15\t60\t6.40747"]
# Texts whose read double differs by one unit when the power of ten times the
# digits is rounded once instead of twice.
ROUNDED_TWICE_TEXTS = ["42213819990543e-264", "7e-261", "18688218143e-63"]


def compare_conv(program, rows, seed):
    """The reader and the printer against a program that writes conv rows
    (tests/conv_golden_rows of a build): the recorded texts, the texts above
    and `rows` random texts."""
    texts, _ = recorded_inputs()
    gen = input_generators()
    texts = texts + ROUNDED_TWICE_TEXTS + gen["conv_texts"](random.Random(seed), rows)
    done = subprocess.run([program], input="".join(t + "\n" for t in texts).encode("utf-8"),
                          stdout=subprocess.PIPE, check=False)
    got = done.stdout.decode("utf-8", "replace").split("\n")
    differing = sum(1 for n, t in enumerate(texts)
                    if n >= len(got) or got[n] != rectmodel.conv_row(t))
    if done.returncode != 0 or len(got) != len(texts) + 1 or differing:
        first = next((n for n, t in enumerate(texts)
                      if n >= len(got) or got[n] != rectmodel.conv_row(t)), None)
        print("FAIL: %s (exit %d): %d of %d texts differ from the model" %
              (Path(program).name, done.returncode, differing, len(texts)))
        if first is not None:
            print("  model:   %s\n  program: %s" %
                  (rectmodel.conv_row(texts[first]), got[first] if first < len(got) else "(none)"))
        return 1
    print("model and %s agree on %d texts" % (Path(program).name, len(texts)))
    return 0


def compare_lines(command, rows, seed):
    """Model against program, line by line: every input line of the golden
    network file, the worked cases, ODD_LINES and `rows` random rows."""
    recorded = (DATA / "network_golden.tsv").read_bytes().split(b"\n")[:-1]
    lines = [b"\t".join(line.split(b"\t")[:4]) for line in recorded]
    for line in (DATA / "worked_cases.tsv").read_bytes().split(b"\n"):
        if line and not line.startswith(b"#"):
            lines.append(b"\t".join(line.split(b"\t")[1:5]))
    lines += ODD_LINES + ROUNDED_TWICE_ROWS
    gen = input_generators()
    lines += ["\t".join(r).encode("utf-8") for r in gen["network_rows"](random.Random(seed), rows)]

    done = subprocess.run(command + ["--batch", "--quiet"], input=b"".join(l + b"\n" for l in lines),
                          stdout=subprocess.PIPE, check=False)
    got = done.stdout.replace(b"\r\n", b"\n").split(b"\n")
    if got and got[-1] == b"":
        got.pop()
    differing = 0
    all_ok = True
    for n, line in enumerate(lines):
        want, ok = rectmodel.batch_line(line)
        all_ok = all_ok and ok
        have = got[n].decode("utf-8", "replace") if n < len(got) else "(no line)"
        if have != want:
            differing += 1
            if differing <= 5:
                print("FAIL: line %d: %r\n  model:   %s\n  program: %s" % (n + 1, line, want, have))
    if len(got) != len(lines):
        print("FAIL: the program wrote %d lines for %d" % (len(got), len(lines)))
        differing += 1
    if done.returncode != (0 if all_ok else 1):
        print("FAIL: the program exited with %d, the model's rule says %d" %
              (done.returncode, 0 if all_ok else 1))
        differing += 1
    if differing:
        print("FAIL: %d differences in %d lines" % (differing, len(lines)))
        return 1
    print("model and %s agree on %d batch lines (%d random, seed %d)" %
          (Path(command[-1]).name, len(lines), rows, seed))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("mode", choices=["check", "generate", "batch", "compare"])
    parser.add_argument("command", nargs="*", help="compare: [WRAPPER...] RECTCALC")
    parser.add_argument("--dir", type=Path, default=DATA, help="folder of the files")
    parser.add_argument("--rows", type=int, default=3000, help="compare: random rows")
    parser.add_argument("--seed", type=int, default=20270101, help="compare: their seed")
    parser.add_argument("--conv", help="compare: also a program that writes conv rows")
    argv = sys.argv[1:]
    wrapped = []
    if "--" in argv:  # what follows is the command, its own options included
        wrapped = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    args = parser.parse_intermixed_args(argv)
    args.command += wrapped
    if (args.mode == "compare") != bool(args.command):
        parser.error("a program to run goes with compare, and only with it")
    if args.mode == "batch":
        return batch()
    if args.mode == "compare":
        failed = compare_lines(args.command, args.rows, args.seed)
        if args.conv:
            failed = compare_conv(args.conv, args.rows, args.seed) or failed
        return failed
    return check(args.dir) if args.mode == "check" else generate(args.dir)


if __name__ == "__main__":
    sys.exit(main())
