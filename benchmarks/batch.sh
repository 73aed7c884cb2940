#!/usr/bin/env bash
# The whole-process batch benchmark that scripts/bench runs: mizuhane, cp and
# the floor (benchmarks/floor.cpp, the system calls a perfect converter
# needs, writing as many bytes as mizuhane wrote for each file) timed
# interleaved on the same inputs, in memory (/dev/shm, else /tmp).
#
#   benchmarks/batch.sh BUILD_DIR MIZUHANE
#
# 100 full-size files of every input layout; every repetition, for each
# output switch and layout: cp of the inputs into a fresh directory, the
# floor over a second fresh copy, mizuhane -y -n SWITCH over the first (the
# order of floor and mizuhane alternates). Then a directory of 10,000 files
# converted 100 names per run, new outputs, against the floor doing the same.
# Reports ratios to the floor (median and spread over the repetitions), the
# system calls per file (strace -c), and peak memory. MIZUHANE_BENCH_REPS=N
# sets the repetitions (5), MIZUHANE_BENCH_BIG=N the size of the big
# directory (10000).
set -euo pipefail
bin="$(cd "$1" && pwd)"
mizuhane="$(realpath "$2")"
reps="${MIZUHANE_BENCH_REPS:-5}"
big="${MIZUHANE_BENCH_BIG:-10000}"
count=100
chunk=100
switches=(-a -t -l -h)
measure="$bin/measure"
floor="$bin/floor"

base=/dev/shm
[ -w "$base" ] || base=/tmp
work="$(mktemp -d "$base/mizuhane-batch-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The extensions of what a switch writes beside its input (-a: the .NNO
# and, when the solution is known, the answer file).
outputs_of() {
  case "$1" in
    -a) echo .NNO .ANS ;; -t) echo .TXT ;; -l) echo .LPA ;; -h) echo .HTM ;;
  esac
}

# The floor's arguments for the inputs named $3..., from the outputs that
# mizuhane wrote with switch $1 in directory $2: one line per argument,
# "NAME" and "+OUTPUT=BYTES".
floor_args() {
  local sw="$1" ref="$2"
  shift 2
  local -A size=()
  local name bytes stem ext
  while read -r name bytes; do size[$name]=$bytes; done < <(cd "$ref" && find . -maxdepth 1 -type f -printf '%f %s\n')
  for name in "$@"; do
    echo "$name"
    stem="${name%.*}"
    for ext in $(outputs_of "$sw"); do
      [ -n "${size[$stem$ext]:-}" ] && echo "+$stem$ext=${size[$stem$ext]}"
    done
  done
  return 0
}

results="$work/results"  # kind switch layout rep seconds rss_kib status
syscalls="$work/syscalls" # kind switch layout files calls
: >"$results"
: >"$syscalls"
# Times are the processor time of the process (user and system): on a
# machine shared with other work the wall time mostly measures the wait for
# a processor. MIZUHANE_BENCH_CLOCK=wall takes the wall time instead.
clock="${MIZUHANE_BENCH_CLOCK:-cpu}"
record() {
  read -r wall rss status cpu
  local secs="$cpu"
  [ "$clock" = wall ] && secs="$wall"
  echo "$1 $2 $3 $4 $secs $rss $status" >>"$results"
}

echo "== Batch in $base: $count files per layout, $reps repetitions, $clock time"
"$bin/make_bench_inputs" "$work/in" "$count" >"$work/inputs.txt"
mapfile -t layouts < <(awk '{ print $1 }' "$work/inputs.txt")
echo "${#layouts[@]} layouts, $(( ${#layouts[@]} * count )) files, $(du -sk "$work/in" | cut -f1) KiB of input"

# A reference run for every switch and layout gives the sizes the floor
# writes (and shows that every input converts).
fresh() { rm -rf "$1" && mkdir -p "$1" && cp "$2"/* "$1"/; }
for sw in "${switches[@]}"; do
  for layout in "${layouts[@]}"; do
    ref="$work/ref/$sw/$layout"
    fresh "$ref" "$work/in/$layout"
    (cd "$ref" && names=(P*) && "$mizuhane" -y -n "$sw" "${names[@]}" >/dev/null) ||
      { echo "mizuhane $sw failed on $layout"; exit 1; }
    (cd "$work/in/$layout" && floor_args "$sw" "$ref" P*) >"$work/ref/$sw/$layout.args"
  done
done

# One conversion of a layout: cp (timed) into one fresh directory, an
# untimed copy into another, then the floor and mizuhane, in either order.
convert_once() {  # rep switch layout
  local rep="$1" sw="$2" layout="$3"
  local c="$work/run/cp" f="$work/run/floor"
  rm -rf "$c" "$f" && mkdir -p "$c" "$f"
  local names=("$work/in/$layout"/*)
  "$measure" cp "${names[@]}" "$c/" | record cp "$sw" "$layout" "$rep"
  cp "${names[@]}" "$f/"
  mapfile -t args <"$work/ref/$sw/$layout.args"
  run_floor() { (cd "$f" && "$measure" "$floor" "${args[@]}") | record floor "$sw" "$layout" "$rep"; }
  run_mz() { (cd "$c" && "$measure" "$mizuhane" -y -n "$sw" P*) | record mz "$sw" "$layout" "$rep"; }
  if (( rep % 2 )); then run_floor; run_mz; else run_mz; run_floor; fi
}

# Memory only: the same conversion of 10 files.
convert_ten() {  # rep layout
  local c="$work/run/ten" names=("$work/in/$2"/*)
  rm -rf "$c" && mkdir -p "$c" && cp "${names[@]:0:10}" "$c/"
  (cd "$c" && "$measure" "$mizuhane" -y -n -a P*) | record mz10 -a "$2" "$1"
}

for rep in $(seq "$reps"); do
  "$measure" "$mizuhane" | record start - - "$rep"
  for sw in "${switches[@]}"; do
    for layout in "${layouts[@]}"; do convert_once "$rep" "$sw" "$layout"; done
  done
  for layout in "${layouts[@]}"; do convert_ten "$rep" "$layout"; done
done

# ---- The big directory: $big files, new outputs, $chunk names per run ----

echo "== A directory of $big files (.MLO, -a), $chunk names per run"
"$bin/make_bench_inputs" "$work/big" "$big" mlo >/dev/null
mapfile -t big_names < <(cd "$work/big/mlo" && ls)
cp -r "$work/big/mlo" "$work/bigref"
for ((k = 0; k < big; k += chunk)); do
  (cd "$work/bigref" && "$mizuhane" -y -n -a "${big_names[@]:k:chunk}" >/dev/null) ||
    { echo "mizuhane failed in the big directory"; exit 1; }
done
# Each run's arguments in a file of its own: a name starts an input.
floor_args -a "$work/bigref" "${big_names[@]}" |
  awk -v dir="$work" -v chunk="$chunk" '
    !/^\+/ { k = chunk * int(n / chunk); n++
             f = dir "/big." k ".args"; if (f != file) close(file); file = f }
    { print > file }'
rm -rf "$work/bigref"
for rep in $(seq "$reps"); do
  rm -rf "$work/run" && mkdir -p "$work/run"
  cp -r "$work/big/mlo" "$work/run/floor"
  cp -r "$work/big/mlo" "$work/run/mz"
  for ((k = 0; k < big; k += chunk)); do
    mapfile -t args <"$work/big.$k.args"
    (cd "$work/run/floor" && "$measure" "$floor" "${args[@]}") | record bigfloor -a mlo "$rep"
    (cd "$work/run/mz" && "$measure" "$mizuhane" -y -n -a "${big_names[@]:k:chunk}") |
      record bigmz -a mlo "$rep"
  done
done
rm -rf "$work/run"

if grep -qv ' 0$' "$results"; then
  echo "a run failed:"; grep -v ' 0$' "$results"; exit 1
fi

# ---- System calls per file: strace -c over 100 files less over 10 -------

count_calls() {  # kind switch layout files dir command...
  local kind="$1" sw="$2" layout="$3" files="$4" dir="$5"
  shift 5
  (cd "$dir" && strace -f -c -o "$work/strace.out" "$@" >/dev/null 2>&1) || true
  echo "$kind $sw $layout $files $(awk '$NF == "total" { print $4 }' "$work/strace.out")" >>"$syscalls"
}

have_strace=1
if ! command -v strace >/dev/null; then
  if [ -z "${MIZUHANE_NO_INSTALL:-}" ]; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing: strace"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq strace </dev/null >/dev/null 2>&1 ||
      { DEBIAN_FRONTEND=noninteractive $sudo apt-get update -qq </dev/null >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq strace </dev/null >/dev/null 2>&1; } || true
  fi
  command -v strace >/dev/null || have_strace=0
fi
if (( have_strace )) && ! strace -f -c -o /dev/null true >/dev/null 2>&1; then have_strace=0; fi
if (( have_strace )); then
  echo "== System calls (strace -c)"
  for sw in "${switches[@]}"; do
    for layout in "${layouts[@]}"; do
      for n in 10 "$count"; do
        d="$work/sys" && rm -rf "$d" && mkdir -p "$d"
        names=("$work/in/$layout"/*)
        cp "${names[@]:0:n}" "$d/"
        mapfile -t args < <(cd "$d" && floor_args "$sw" "$work/ref/$sw/$layout" P*)
        count_calls floor "$sw" "$layout" "$n" "$d" "$floor" "${args[@]}"
        rm -rf "$d" && mkdir -p "$d" && cp "${names[@]:0:n}" "$d/"
        count_calls mz "$sw" "$layout" "$n" "$d" "$mizuhane" -y -n "$sw" P*
      done
    done
  done
  d="$work/sys" && rm -rf "$d" && cp -r "$work/big/mlo" "$d"
  count_calls mz -a big "$chunk" "$d" "$mizuhane" -y -n -a "${big_names[@]:0:chunk}"
fi

# ---- The report ------------------------------------------------------------

summary="$bin/bench-summary.txt"
awk -v names="${layouts[*]}" -v switches="${switches[*]}" -v reps="$reps" \
    -v count="$count" -v big="$big" -v have_strace="$have_strace" '
  function sort_values(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] + 0 > a[j] + 0; j--) {
      t = a[j]; a[j] = a[j-1]; a[j-1] = t }
  }
  # "median (min-max)" of the n values in v[1..n]
  function spread(v, n,   s, i) {
    for (i = 1; i <= n; i++) s[i] = v[i]
    sort_values(s, n)
    return sprintf("%.2f (%.2f-%.2f)", n % 2 ? s[(n+1)/2] : (s[n/2] + s[n/2+1]) / 2, s[1], s[n])
  }
  function median_of(v, n,   s, i) {
    for (i = 1; i <= n; i++) s[i] = v[i]
    sort_values(s, n)
    return n % 2 ? s[(n+1)/2] : (s[n/2] + s[n/2+1]) / 2
  }
  FILENAME == ARGV[1] {
    t[$1, $2, $3, $4] += $5
    if ($6 > peak[$1, $2]) peak[$1, $2] = $6
    if ($1 == "start") start[$4] = $6
    next
  }
  { calls[$1, $2, $3, $4] = $5 }
  END {
    nl = split(names, L, " "); ns = split(switches, S, " ")
    worst = 0
    printf "\nratio to the floor, median (min-max) over %d repetitions; * above 1.5x\n", reps
    printf "%-14s", "layout"
    for (s = 1; s <= ns; s++) printf "  %-19s", "-y -n " S[s]
    printf "\n"
    for (l = 1; l <= nl; l++) {
      printf "%-14s", L[l]
      for (s = 1; s <= ns; s++) {
        for (r = 1; r <= reps; r++) v[r] = t["mz", S[s], L[l], r] / t["floor", S[s], L[l], r]
        m = median_of(v, reps); if (m > worst) worst = m
        printf "  %-18s%s", spread(v, reps), (m > 1.5 ? "*" : " ")
      }
      printf "\n"
    }
    printf "\n%-8s %9s %9s %11s %17s %17s %9s\n", "switches", "floor us", "cp us",
           "mizuhane us", "mizuhane/floor", "cp/floor", "peak RSS"
    for (s = 1; s <= ns; s++) {
      for (r = 1; r <= reps; r++) {
        f = c = m = 0
        for (l = 1; l <= nl; l++) {
          f += t["floor", S[s], L[l], r]; c += t["cp", S[s], L[l], r]; m += t["mz", S[s], L[l], r]
        }
        fv[r] = f; cv[r] = c; mv[r] = m; rv[r] = m / f; qv[r] = c / f
      }
      files = nl * count
      printf "-y -n %-2s %9.1f %9.1f %11.1f %17s %17s %5d KiB\n", S[s],
             median_of(fv, reps) / files * 1e6, median_of(cv, reps) / files * 1e6,
             median_of(mv, reps) / files * 1e6, spread(rv, reps), spread(qv, reps), peak["mz", S[s]]
    }
    printf "worst layout and switch: %.2fx the floor\n", worst

    for (r = 1; r <= reps; r++) {
      bv[r] = t["bigmz", "-a", "mlo", r] / t["bigfloor", "-a", "mlo", r]
      hv[r] = t["mz", "-a", "mlo", r] / t["floor", "-a", "mlo", r]
      bf[r] = t["bigfloor", "-a", "mlo", r]; bm[r] = t["bigmz", "-a", "mlo", r]
      sv[r] = start[r]
    }
    printf "\n%d files in one directory (.MLO, -a, new outputs, %d names per run):\n", big, count
    printf "  floor %.1f us, mizuhane %.1f us per file; ratio %s\n",
           median_of(bf, reps) / big * 1e6, median_of(bm, reps) / big * 1e6, spread(bv, reps)
    printf "  the same layout, %d files in their directory: ratio %s\n", count, spread(hv, reps)

    st = median_of(sv, reps)
    printf "\npeak RSS: start-up (no arguments) %d KiB; -a over 10 files %d KiB, %d files %d KiB, %d-file directory %d KiB\n",
           st, peak["mz10", "-a"], count, peak["mz", "-a"], big, peak["bigmz", "-a"]
    printf "beyond start-up: -a %d, -t %d, -l %d, -h %d KiB; from 10 to %d files: %+d KiB\n",
           peak["mz", "-a"] - st, peak["mz", "-t"] - st, peak["mz", "-l"] - st,
           peak["mz", "-h"] - st, count, peak["mz", "-a"] - peak["mz10", "-a"]

    if (!have_strace) {
      printf "\nsystem calls: not counted (strace is missing or not allowed here)\n"
      exit
    }
    printf "\nsystem calls per file (strace -c, %d files less 10), mizuhane / floor\n", count
    printf "%-14s", "layout"
    for (s = 1; s <= ns; s++) printf "  %-11s", "-y -n " S[s]
    printf "\n"
    over = 0
    for (l = 1; l <= nl; l++) {
      printf "%-14s", L[l]
      for (s = 1; s <= ns; s++) {
        m = (calls["mz", S[s], L[l], count] - calls["mz", S[s], L[l], 10]) / (count - 10)
        f = (calls["floor", S[s], L[l], count] - calls["floor", S[s], L[l], 10]) / (count - 10)
        if (m - f > over) over = m - f
        printf "  %5.1f/%-4.1f%s", m, f, (m > f + 2.05 ? "*" : " ")
      }
      printf "\n"
    }
    printf "most beyond the floor: %.1f calls per file (* more than 2)\n", over
    printf "start-up: mizuhane %d calls for 10 files (floor %d)\n",
           calls["mz", "-a", "mlo", 10], calls["floor", "-a", "mlo", 10]
    printf "%d names in the %d-file directory: %.1f calls per file (%d in a directory of %d: %.1f)\n",
           count, big, calls["mz", "-a", "big", count] / count, count, count,
           calls["mz", "-a", "mlo", count] / count
  }' "$results" "$syscalls" | tee "$summary"
