"""An exact model of the calculator's number reading, printing and network.

Every value is an exact rational (fractions.Fraction); each rounding the
program's floating-point unit does is done here explicitly: to the 64-bit
significand of the extended format, or to an IEEE double, nearest with ties
to even, with the formats' exponent ranges, subnormals and the overflow
fault. Nothing here uses the host's floating-point arithmetic: a Python float
only holds a double that has already been rounded here (it keeps -0 for the
bit pattern of the reader's result).

This is a second, independent reading of the program's rules, kept apart
from the C++ so that the golden files can be regenerated and checked without
an x87 build. It does not model warnings, the added --parts/--ripple lines
or the GUI.
"""
import struct
from fractions import Fraction

OVERFLOW_MESSAGE = "Floating point overflow"


class FloatOverflow(Exception):
    """The overflow fault: a rounding went past the largest finite value."""


class Format:
    """A binary floating-point format: significand bits, the exponent of the
    smallest subnormal's last bit, and the first power of two that overflows."""

    def __init__(self, bits, lowest_quantum, overflow_exponent):
        self.bits = bits
        self.lowest_quantum = lowest_quantum
        self.overflow_exponent = overflow_exponent


# x87 extended: explicit integer bit, 15-bit exponent (bias 16383).
EXTENDED = Format(64, -16382 - 63, 16384)
# IEEE double: 53 bits with the hidden one, exponent -1022 .. 1023.
DOUBLE = Format(53, -1022 - 52, 1024)


def round_to(value, fmt):
    """value rounded to fmt, nearest with ties to even; FloatOverflow when
    the rounded magnitude does not fit. Tiny values become subnormal or 0
    silently (underflow is masked in the program)."""
    num = value.numerator
    if num == 0:
        return value
    negative = num < 0
    if negative:
        num = -num
    den = value.denominator
    # 2**e <= num/den < 2**(e+1)
    e = num.bit_length() - den.bit_length()
    if (num < den << e) if e >= 0 else (num << -e < den):
        e -= 1
    quantum = max(e - (fmt.bits - 1), fmt.lowest_quantum)
    if quantum >= 0:
        unit = den << quantum
        whole, rest = divmod(num, unit)
    else:
        unit = den
        whole, rest = divmod(num << -quantum, den)
    if 2 * rest > unit or (2 * rest == unit and whole & 1):
        whole += 1
    # The rounded magnitude is whole * 2**quantum; it may have carried into
    # the next power of two.
    if whole and whole.bit_length() - 1 + quantum >= fmt.overflow_exponent:
        raise FloatOverflow(OVERFLOW_MESSAGE)
    if negative:
        whole = -whole
    return Fraction(whole << quantum) if quantum >= 0 else Fraction(whole, 1 << -quantum)


def ext(value):
    return round_to(value, EXTENDED)


def dbl(value):
    """Rounded to a double, still as an exact rational."""
    return round_to(value, DOUBLE)


def as_float(value):
    """A double's exact value as a Python float (which holds it exactly)."""
    return float(value)


def double_bits(double):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", double))[0]


# One tenth as the reader stores it: significand 0xCCCCCCCCCCCCCCCD, 2**-4.
TENTH = Fraction(0xCCCCCCCCCCCCCCCD, 1 << 67)

DIGITS = b"0123456789"


def str_to_int(text):
    """The integer reader: optional sign, digits up to the first other byte,
    modulo 2**32, as a signed 32-bit value."""
    i = 0
    negative = False
    if text[:1] in (b"-", b"+"):
        negative = text[:1] == b"-"
        i = 1
    value = 0
    while i < len(text) and text[i] in DIGITS:
        value = (value * 10 + text[i] - 48) % (1 << 32)
        i += 1
    if negative:
        value = -value % (1 << 32)
    return value - (1 << 32) if value >= 1 << 31 else value


def power_of_ten(exponent):
    """10**exponent by squaring, every product and the reciprocal rounded to
    extended; a power beyond the extended range is the overflow fault."""
    if exponent == 0:
        return Fraction(1)
    n = abs(exponent)
    result = Fraction(1)
    x = Fraction(10)
    while True:
        bit = n & 1
        n >>= 1
        if bit == 0:
            x = ext(x * x)
            continue
        result = ext(result * x)
        if n == 0:
            break
        x = ext(x * x)
    if exponent < 0:
        result = ext(1 / result)
    return result


def str_to_real(text):
    """The lenient real reader over the bytes of a text; returns a double."""
    if not text:
        return 0.0
    negative = text[0] == 0x2D  # '-'
    result = Fraction(0)  # a double's value throughout
    scale = Fraction(1)
    point_seen = False
    for i in range(1 if negative else 0, len(text)):
        c = text[i]
        if c == 0x2E:  # '.'
            if point_seen:
                break
            point_seen = True
        elif 0x30 <= c <= 0x39:
            if not point_seen:
                result = dbl(ext(ext(ext(result * 10) + c) - 48))
            else:
                scale = dbl(ext(TENTH * scale))
                result = dbl(ext(ext((c - 48) * scale) + result))
        elif c in (0x45, 0x65):  # 'E', 'e'
            exponent = str_to_int(text[i + 1:])
            result = dbl(ext(power_of_ten(exponent) * result))
            break
    value = as_float(result)
    return -value if negative else value


FIVE_E12 = Fraction(5 * 10**12)
TEN_E13 = Fraction(10**13)
TEN_E14 = 10**14


def real_to_str(double):
    """The printer: 15 significant digits, no exponent, trailing zeros of
    the fraction trimmed; all scaling in extended."""
    if double == 0:
        return "0"
    negative = double < 0
    x = abs(Fraction(double))
    p = 15
    scaled_up = False
    while x < FIVE_E12:
        x = ext(x * 10)
        p -= 1
        scaled_up = True
    if not scaled_up:
        while x >= TEN_E13:
            x = ext(x / 10)
            p += 1
    n = round(x)  # Fraction rounds halves to even
    while n < TEN_E14:
        x = ext(x * 10)
        p -= 1
        n = round(x)
    digits = str(n)
    if p >= 15:
        text = digits + "0" * (p - 15)
    else:
        if p > 0:
            text = digits[:p] + "." + digits[p:]
        else:
            text = "0." + "0" * -p + digits
        text = text.rstrip("0")
        if text.endswith("."):
            text = text[:-1]
        if not text:
            text = "0"
    return ("-" if negative else "") + text


def conv_row(text):
    """One row of conv_golden.tsv for a text (str): text, the bits of the
    double read, the printed text; or text, ERROR, the message."""
    try:
        value = str_to_real(text.encode("utf-8"))
    except FloatOverflow as fault:
        return "%s\tERROR\t%s" % (text, fault)
    return "%s\t%s\t%s" % (text, double_bits(value), real_to_str(value))


C_6_28 = dbl(Fraction("6.28"))
C_1_5 = dbl(Fraction("1.5"))
C_1_45 = dbl(Fraction("1.45"))
C_1_3 = dbl(Fraction("1.3"))
C_1E8 = Fraction(100000000)


def press(u, p, f, i):
    """One press of the network on four input texts (bytes). Returns the four
    output texts in the window's order of rows: diode voltage, diode current,
    capacitance, capacitor voltage. FloatOverflow ends the press."""

    def read(text):
        return Fraction(str_to_real(text))

    def times(a, b):
        return dbl(ext(a * b))

    # The hub's order: Math1 .. Math8; each operand 1 is read before operand 2.
    m1 = times(read(u), C_6_28)
    a = m1
    m2 = times(a, read(p))
    a = m2
    m3 = times(a, read(f))
    a = read(i)
    divisor = m3
    m4 = Fraction(0) if divisor == 0 else dbl(ext(a / divisor))  # null reads as 0
    capacitance = times(m4, C_1E8)
    diode_voltage = times(read(u), C_1_5)
    diode_current = times(read(i), C_1_45)
    capacitor_voltage = times(read(u), C_1_3)
    return [real_to_str(as_float(v))
            for v in (diode_voltage, diode_current, capacitance, capacitor_voltage)]


def batch_line(line):
    """What `rectcalc --batch` writes for one input line (bytes, no newline):
    (text without newline, ok)."""
    if line.endswith(b"\r"):
        line = line[:-1]
    fields = line.split(b"\t")
    if len(fields) != 4:
        return "ERROR\texpected 4 tab-separated fields (U, p, f, I), got %d" % len(fields), False
    try:
        return "\t".join(press(*fields)), True
    except FloatOverflow as fault:
        return "ERROR\t%s" % fault, False
