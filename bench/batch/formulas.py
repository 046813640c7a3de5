# The four outputs in doubles: a plain loop over standard input.
import sys

out = sys.stdout.write
for line in sys.stdin:
    u, p, f, i = map(float, line.split("\t"))
    out("%.15g\t%.15g\t%.15g\t%.15g\n" % (1.5 * u, 1.45 * i, i / (u * 6.28 * p * f) * 100000000, 1.3 * u))
