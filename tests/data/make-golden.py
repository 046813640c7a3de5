#!/usr/bin/python3
"""Writes the golden files that pin the calculator's digits.

  tests/data/make-golden.py BUILD_DIR

BUILD_DIR is an x87 build of this program (bin/rectcalc, tests/conv_golden_rows).
The inputs come from a fixed seed, so running it again with an unchanged
program gives the same files:

  network_golden.tsv  U, p, f, I, then the four outputs (or ERROR and the
                      message), tab-separated exactly as `rectcalc --batch`
                      writes them
  conv_golden.tsv     text, the 16 hex digits of the double StrToReal reads
                      (or ERROR), RealToStr of that double (or the message)

Every later build must reproduce both byte for byte (tests/data/check-network-
golden.sh and the conv_golden_test unit test), on every processor.

Without an x87 build, tests/data/model/golden.py writes the same files from an
exact model, with the inputs made here (`generate`), and checks them (`check`).
"""
import random
import struct
import subprocess
import sys
from pathlib import Path

SEED = 20261216
HERE = Path(__file__).resolve().parent


def double_from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def random_double_text(rng):
    """A double from random bits (finite), written with 17 digits."""
    while True:
        bits = rng.getrandbits(63)
        value = double_from_bits(bits)
        if value == value and value not in (float("inf"),):
            return "%.17g" % value


def plain_number(rng, low_exp, high_exp):
    """A decimal with a random number of digits, as a user might type it."""
    value = float("inf")
    while value == float("inf"):
        value = float("%re%d" % (rng.uniform(1, 10), rng.randint(low_exp, high_exp)))
    style = rng.randrange(4)
    if style == 0:
        return "%d" % round(value)
    if style == 1:
        return ("%." + str(rng.randint(1, 6)) + "f") % value
    if style == 2:
        return ("%." + str(rng.randint(1, 17)) + "g") % value
    return ("%." + str(rng.randint(1, 12)) + "e") % value


def tie_text(rng):
    """Values whose 15-digit printing or reading sits on or next to a tie."""
    digits = "".join(rng.choice("0123456789") for _ in range(14))
    digits = rng.choice("123456789") + digits
    tail = rng.choice(["5", "50", "49999999", "50000001", "5000000000001", "4"])
    point = rng.randint(0, 18)
    whole = digits + tail
    if point < len(whole):
        text = whole[:point] + "." + whole[point:] if point else "0." + whole
    else:
        text = whole + "0" * (point - len(whole))
    return text


def junk_text(rng):
    pieces = [plain_number(rng, -5, 5), ",", " ", "-", "+", ".", "e", "E", "x", "\u0412",
              "\u0413\u0446", "%", "12", "0", "e-3", "e+2"]
    return "".join(rng.choice(pieces) for _ in range(rng.randint(1, 6)))


EDGE_TEXTS = [
    "", "0", "-0", "-", "+", ".", "-.", "1", "-1", "0.1", "0.2", "0.3", "0.7", "1.1",
    "0.000001", "0.001", "1e-3", "1E-3", "12,5", "0,001", "1 000", "+5", "--5", "5-",
    "-.5", "2.5.7", "1.5e2", "1e2.5", "1e", "1e 5", "e5", "12abc", "abc", "1e+5",
    "3.14159265358979323846", "2.718281828459045235360287", "1e-400", "1e-4932",
    "0e4932", "1e308", "1.7976931348623157e308", "1.7976931348623158e308",
    "1.7976931348623159e308", "1e309", "-1e309", "1e4931", "1e4932", "1e4933",
    "1e-4933", "1e-5000", "1e-5000", "99e4931", "0.0e5000", "1e2147483647",
    "1e-2147483648", "1e4294967296", "1e2147483648", "5e-324", "4.9406564584124654e-324",
    "2.4703282292062327e-324", "2.4703282292062328e-324", "2.2250738585072014e-308",
    "2.2250738585072009e-308", "1e-320", "1e-310", "0.9999999999999999",
    "0.99999999999999994", "99999999999999.98", "99999999999999.99", "999999999999999",
    "9999999999999999", "99999999999999999", "123456789012345", "1234567890123456",
    "12345678901234567890", "5000000000000", "4999999999999.9995", "10000000000000",
    "9999999999999.999", "100000000000000", "100000000000000.5", "0.1234567890123455",
    "0.1234567890123445", "6.02e23", "1e20", "1e-20", "1e-5", "1e22", "1e23", "2200",
    "12345.678", "1/3", "4294967296", "2147483648", "9007199254740993",
    "9007199254740992.5", "18446744073709551615", "18446744073709551616",
    "9223372036854775807", "9223372036854775808",
    "9" * 308, "9" * 309, "1" + "0" * 308, "1" + "0" * 309, "17976931348623157" + "0" * 292,
    "17976931348623159" + "0" * 292, "0." + "0" * 330 + "1", "0." + "9" * 40,
    "0." + "3" * 60, "1." + "0" * 30 + "1", "0.0000000000000000000000000001",
]


def conv_texts(rng, count):
    texts = list(EDGE_TEXTS)
    makers = [
        lambda: random_double_text(rng),
        lambda: "-" + random_double_text(rng).lstrip("-"),
        lambda: plain_number(rng, -30, 30),
        lambda: plain_number(rng, -320, 308),
        lambda: tie_text(rng),
        lambda: junk_text(rng),
        lambda: "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 330))),
        lambda: "0." + "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 60))),
        lambda: "1e%d" % rng.randint(-5100, 5100),
        lambda: "%de%d" % (rng.randint(1, 999), rng.choice([4930, 4931, 4932, -4932, -4933])),
    ]
    while len(texts) < count:
        texts.append(rng.choice(makers)())
    return texts


EDGE_ROWS = [
    ("12", "5", "50", "1"), ("220", "10", "50", "0.5"), ("310", "5", "50", "2"),
    ("0.3", "5", "50", "1"), ("", "", "", ""), ("12", "0", "50", "1"), ("12", "5", "0", "1"),
    ("12", "5", "50", "0"), ("0", "0", "0", "0"), ("-12", "5", "50", "1"), ("12", "-5", "50", "1"),
    ("1e309", "5", "50", "1"), ("1e308", "5", "50", "1"), ("1e300", "1e-300", "1", "1"),
    ("1e-300", "1e-300", "1e-300", "1e300"), ("1e-320", "1", "1", "1e10"),
    ("12", "1e-310", "1e-10", "1"), ("12", "5", "50", "1e309"), ("12", "5", "1e309", "1"),
    ("12", "1e309", "50", "1"), ("1e200", "1e200", "1", "1"), ("1", "1", "1", "1e307"),
    ("12 \u0412", "5 %", "50 \u0413\u0446", "1 \u0410"), ("12,5", "5,5", "50", "1"),
    ("1e-5000", "5", "50", "1"), ("5e-324", "5e-324", "5e-324", "5e-324"),
    ("1.7976931348623157e308", "1", "1", "1"), ("1e308", "1e-308", "1e-308", "1e308"),
    ("abc", "def", "ghi", "jkl"), ("-", "-", "-", "-"),
]


def network_rows(rng, count):
    rows = [list(r) for r in EDGE_ROWS]
    while len(rows) < count:
        kind = rng.randrange(10)
        if kind < 5:  # the ranges a user works in
            row = [plain_number(rng, -1, 3), plain_number(rng, -2, 1), plain_number(rng, 0, 4),
                   plain_number(rng, -4, 2)]
        elif kind < 7:  # anywhere in the double range: overflows and underflows
            row = [random_double_text(rng) for _ in range(4)]
        elif kind < 8:
            row = [tie_text(rng) for _ in range(4)]
        elif kind < 9:
            row = [junk_text(rng) for _ in range(4)]
        else:
            row = [plain_number(rng, -320, 308) for _ in range(4)]
        if rng.randrange(20) == 0:
            row[rng.randrange(4)] = rng.choice(["", "0", "-0", "1e309", "1e-400", "1e-5000"])
        rows.append(row)
    return rows


def run(command, text):
    done = subprocess.run(command, input=text.encode("utf-8"), stdout=subprocess.PIPE, check=False)
    return done.stdout


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = Path(sys.argv[1])
    rng = random.Random(SEED)

    texts = conv_texts(rng, 4000)
    conv = run([str(build / "tests" / "conv_golden_rows")], "".join(t + "\n" for t in texts))
    (HERE / "conv_golden.tsv").write_bytes(conv)

    rows = network_rows(rng, 3000)
    inputs = "".join("\t".join(r) + "\n" for r in rows)
    outputs = run([str(build / "bin" / "rectcalc"), "--batch"], inputs).decode("utf-8")
    lines = outputs.split("\n")[:-1]
    if len(lines) != len(rows):
        sys.exit("rectcalc gave %d lines for %d rows" % (len(lines), len(rows)))
    golden = "".join("\t".join(r) + "\t" + out + "\n" for r, out in zip(rows, lines))
    (HERE / "network_golden.tsv").write_bytes(golden.encode("utf-8"))
    print("wrote %d reader/printer rows and %d network rows" % (len(texts), len(rows)))


if __name__ == "__main__":
    main()
