"""The model's own worked examples: the conversions' known answers, so the
model is held to the rules by more than the files it regenerates."""
from fractions import Fraction

import rectmodel as m

# Text read, then printed again.
READ_AND_PRINT = [
    ("0", "0"), ("1", "1"), ("-2.5", "-2.5"), ("0.001", "0.001"), ("12,5", "125"),
    ("1 000", "1000"), ("+5", "5"), ("--5", "-5"), ("5-", "5"), ("-.5", "-0.5"),
    ("2.5.7", "2.5"), ("1E-3", "0.001"), ("1.5e2", "150"), ("1e2.5", "100"), ("1e", "1"),
    ("1e 5", "1"), ("e5", "0"), ("12abc", "12"), ("abc", "0"), ("-", "0"), ("0,001", "1"),
    ("3.14159265358979323846", "3.14159265358979"), ("1e-400", "0"), ("0.3", "0.3"),
    ("0.000001", "0.000001"), ("99999999999999.98", "100000000000000"),
]

# Text and the exact bits of the double read: the running tenth leaves
# 0.3 and 0.000001 one unit above the nearest double.
READ_BITS = [
    ("0.3", "3fd3333333333334"), ("0.000001", "3eb0c6f7a0b5ed8e"),
    ("3.14159265358979323846", "400921fb54442d18"), ("-0", "8000000000000000"),
    ("-", "8000000000000000"), ("12,7", "405fc00000000000"),
]

# Texts whose reading is the overflow fault.
READ_OVERFLOWS = ["1e309", "-1e309", "1e-5000", "1e4933", "1e-4933", "9" * 310,
                  "1.7976931348623159e308"]


def _d(value):
    return float(m.dbl(Fraction(value)))


# A double (its exact value) and what the printer gives.
PRINT = [
    (_d(Fraction(1, 3)), "0.333333333333333"), (_d(Fraction(2, 3)), "0.666666666666667"),
    (2200.0, "2200"), (_d("12345.678"), "12345.678"), (123456789012345.0, "123456789012345"),
    (1234567890123456.0, "1234567890123460"), (float(1 - Fraction(1, 2**53)), "1"),
    (_d("6.02e23"), "602000000000000000000000"), (_d("1e-5"), "0.00001"),
    (float(m.dbl(m.dbl(Fraction("0.1")) + m.dbl(Fraction("0.2")))), "0.3"),
    (_d("1e20"), "100000000000000000000"), (_d("1e-20"), "0.00000000000000000001"),
    (float((2**53 - 1) * Fraction(2)**971), "179769313486232" + "0" * 294),
    (float(Fraction(1, 2**1074)), "0." + "0" * 323 + "494065645841247"), (-0.0, "0"),
]

INTS = [("12.7", 12), (" 5", 0), ("+7x", 7), ("-", 0), ("", 0), ("2147483648", -2147483648),
        ("4294967296", 0), ("-2147483648", -2147483648), ("4294967295", -1)]

# Rounding itself: ties go to the even neighbour, at either precision.
ROUNDINGS = [
    (m.DOUBLE, 1 + Fraction(1, 2**53), Fraction(1)),
    (m.DOUBLE, 1 + Fraction(3, 2**53), 1 + Fraction(2, 2**52)),
    (m.EXTENDED, 1 + Fraction(1, 2**64), Fraction(1)),
    (m.EXTENDED, 1 + Fraction(3, 2**64), 1 + Fraction(2, 2**63)),
    (m.DOUBLE, Fraction(3, 2**1076), Fraction(1, 2**1074)),  # subnormal: 0.75 of the last unit
    (m.DOUBLE, Fraction(1, 2**1075), Fraction(0)),  # half the smallest subnormal, tie to 0
]

# Network rows whose press overflows.
PRESS_OVERFLOWS = [("1e308", "5", "50", "1"), ("1e200", "1e200", "1", "1"),
                   ("1", "1", "1", "1e307"), ("12", "5", "50", "1e309")]


def failures():
    """Each example that the model answers differently, as a line of text."""
    bad = []
    for text, printed in READ_AND_PRINT:
        got = m.real_to_str(m.str_to_real(text.encode()))
        if got != printed:
            bad.append("%r reads and prints as %r, not %r" % (text, got, printed))
    for text, bits in READ_BITS:
        got = m.double_bits(m.str_to_real(text.encode()))
        if got != bits:
            bad.append("%r reads as %s, not %s" % (text, got, bits))
    for text in READ_OVERFLOWS:
        try:
            bad.append("%r reads as %r, not the overflow" % (text[:40], m.str_to_real(text.encode())))
        except m.FloatOverflow:
            pass
    for value, printed in PRINT:
        got = m.real_to_str(value)
        if got != printed:
            bad.append("%r prints as %r, not %r" % (value, got[:60], printed[:60]))
    for text, value in INTS:
        if m.str_to_int(text.encode()) != value:
            bad.append("%r reads as the integer %d, not %d" % (text, m.str_to_int(text.encode()), value))
    for fmt, value, rounded in ROUNDINGS:
        if m.round_to(value, fmt) != rounded:
            bad.append("%.20g rounds to %.20g, not %.20g" % (value, m.round_to(value, fmt), rounded))
    for row in PRESS_OVERFLOWS:
        try:
            bad.append("%r gives %r, not the overflow" % (row, m.press(*[t.encode() for t in row])))
        except m.FloatOverflow:
            pass
    return bad


def count():
    return (len(READ_AND_PRINT) + len(READ_BITS) + len(READ_OVERFLOWS) + len(PRINT) + len(INTS) +
            len(ROUNDINGS) + len(PRESS_OVERFLOWS))
