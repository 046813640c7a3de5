# Sourced by the start-up measurements: medians of the probe's KEY=VALUE lines
# for our program and the reference, and their ratios.

median() { # FILE FIELD
  sed -n "s/.*$2=\([0-9]*\).*/\1/p" "$1" | sort -n | awk '{v[NR]=$1} END {
    if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2] + v[NR/2+1]) / 2 }'
}

report() { # DIR RUNS OUR_NAME REFERENCE_NAME  (DIR holds the files ours and ref)
  local out=$1 runs=$2 who name
  printf '%-22s %10s %10s %10s %12s\n' "median of $runs runs" "map (ms)" "CPU (ms)" "RSS (kB)" \
    "private (kB)"
  for who in ours ref; do
    name=$([ "$who" = ours ] && echo "$3" || echo "$4")
    printf '%-22s %10.1f %10.1f %10s %12s\n' "$name" \
      "$(awk -v v="$(median "$out/$who" map_us)" 'BEGIN { print v / 1000 }')" \
      "$(awk -v v="$(median "$out/$who" cpu_us)" 'BEGIN { print v / 1000 }')" \
      "$(median "$out/$who" rss_kb)" "$(median "$out/$who" private_kb)"
  done
  for f in map_us cpu_us rss_kb private_kb; do
    printf 'ratio %-10s %.3f\n' "$f" \
      "$(awk -v a="$(median "$out/ours" $f)" -v b="$(median "$out/ref" $f)" 'BEGIN { print a / b }')"
  done
}
