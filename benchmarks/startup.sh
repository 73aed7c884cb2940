#!/usr/bin/env bash
# Start-up memory of one or more builds of mizuhane: the peak resident set
# of a run without arguments (the usage text), in the C locale and on a
# UTF-8 console, as mean, median, min and max over many runs taken in turn.
#
#   benchmarks/startup.sh BUILD_DIR PROGRAM...     (MIZUHANE_BENCH_RUNS=N, 100)
#
# A run's figure depends on where the host places the program (a page
# touched brings its neighbours) and on how the program's file came into
# the page cache (as written by the linker or as read back), so each
# program's cached pages are dropped first and every figure is of many
# runs.
set -euo pipefail
bin="$1"
shift
runs="${MIZUHANE_BENCH_RUNS:-100}"
for program in "$@"; do
  dd if="$program" iflag=nocache count=0 status=none
done
for locale in LC_ALL=C LANG=C.UTF-8; do
  echo "$locale"
  for ((i = 0; i < runs; ++i)); do
    for program in "$@"; do
      echo "$program $(env -i "$locale" "$bin/measure" "$program" | cut -d' ' -f2)"
    done
  done | awk '{ v[$1, ++n[$1]] = $2; s[$1] += $2; if (!($1 in seen)) { seen[$1] = 1; order[++k] = $1 } }
    END {
      for (i = 1; i <= k; ++i) {
        p = order[i]; c = n[p]
        for (a = 1; a <= c; ++a) x[a] = v[p, a]
        for (a = 2; a <= c; ++a) for (b = a; b > 1 && x[b-1] > x[b]; --b) { t = x[b]; x[b] = x[b-1]; x[b-1] = t }
        printf "  %-40s mean %d  median %d  min %d  max %d KiB\n", p, s[p] / c, x[int((c + 1) / 2)], x[1], x[c]
      }
    }'
done
