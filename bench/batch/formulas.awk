# The four outputs in doubles, as a one-line script would write them.
BEGIN { FS = "\t"; OFS = "\t" }
{ printf "%.15g\t%.15g\t%.15g\t%.15g\n", 1.5 * $1, 1.45 * $4, $4 / ($1 * 6.28 * $2 * $3) * 100000000, 1.3 * $1 }
