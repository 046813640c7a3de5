#!/usr/bin/python3
"""Writes the design points of the --batch benchmark.

  bench/batch/make-rows.py DIR [ROWS]

DIR/points.tsv   ROWS lines (default 1,000,000) of U, p, f, I, tab-separated:
                 U 1-400 V, p 0.5-30 %, I 0.01-20 A with two decimals, f one
                 of 50, 60, 400 Hz (about 23 MB)
DIR/short.tsv    as many lines of short integers (U 1-400, p 1-30, f as above,
                 I 1-20), such as "12 5 50 1"

The numbers come from splitmix64 with a fixed seed, not from the language's
own generator, so every machine and every version writes the same bytes.
"""
import sys
from pathlib import Path

SEED = 20270101
MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        # The top bits, scaled: no modulo bias worth speaking of for n < 2^20.
        return (self.next() >> 32) * n >> 32


def hundredths(rng, low, high):
    """low..high (in hundredths) as text with two decimals."""
    v = low + rng.below(high - low + 1)
    return f"{v // 100}.{v % 100:02d}"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    rows = int(sys.argv[2]) if len(sys.argv) == 3 else 1_000_000
    out.mkdir(parents=True, exist_ok=True)
    freqs = ("50", "60", "400")

    rng = SplitMix64(SEED)
    with open(out / "points.tsv", "w", newline="\n") as f:
        lines = []
        for _ in range(rows):
            u = hundredths(rng, 100, 40000)
            p = hundredths(rng, 50, 3000)
            hz = freqs[rng.below(3)]
            i = hundredths(rng, 1, 2000)
            lines.append(f"{u}\t{p}\t{hz}\t{i}\n")
        f.write("".join(lines))

    rng = SplitMix64(SEED + 1)
    with open(out / "short.tsv", "w", newline="\n") as f:
        lines = []
        for _ in range(rows):
            u = 1 + rng.below(400)
            p = 1 + rng.below(30)
            hz = freqs[rng.below(3)]
            i = 1 + rng.below(20)
            lines.append(f"{u}\t{p}\t{hz}\t{i}\n")
        f.write("".join(lines))


if __name__ == "__main__":
    main()
