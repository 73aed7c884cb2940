#!/usr/bin/env bash
# The batch over a tree and an archive, in processor time and peak memory:
# a tree of FOLDERS x 100 .MLO files converted by one `-R -o` run against
# the same files given as runs of 100 names, and LZH archives of 1,000 and
# 10,000 members. Run by scripts/bench after its build.
#
#   benchmarks/trees.sh BUILD_DIR [MIZUHANE]
set -euo pipefail

bin=$(cd "$1" && pwd)
mizuhane=${2:-$bin/mizuhane}
measure=$bin/measure
folders=${MIZUHANE_BENCH_FOLDERS:-100}
work=$(mktemp -d /dev/shm/mizuhane-trees-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/make_bench_inputs" gen 100 mlo >/dev/null
for i in $(seq -f %03g 1 "$folders"); do
  mkdir -p "tree/F$i"
  cp gen/mlo/*.MLO "tree/F$i/"
done

# measure prints "SECONDS MAX_RSS_KIB STATUS CPU_SECONDS".
tree=$("$measure" "$mizuhane" -y -n -a -R -o out tree)
runs_cpu=0
runs_rss=0
for dir in tree/*/; do
  name=$(basename "$dir")
  mkdir -p "runs/$name"
  line=$(cd "$dir" && "$measure" "$mizuhane" -y -n -a -o "$work/runs/$name" P*)
  read -r _ rss _ cpu <<<"$line"
  runs_cpu=$(awk -v a="$runs_cpu" -v b="$cpu" 'BEGIN { printf "%.4f", a + b }')
  ((rss > runs_rss)) && runs_rss=$rss
done
read -r _ tree_rss tree_status tree_cpu <<<"$tree"
printf '%d files in %d folders, -a: one -R -o run %.3f s cpu, %d KiB (status %d);\n' \
  $((folders * 100)) "$folders" "$tree_cpu" "$tree_rss" "$tree_status"
printf '  %d runs of 100 names %.3f s cpu, at most %d KiB; ratio %.2f (target: at most 1.2)\n' \
  "$folders" "$runs_cpu" "$runs_rss" "$(awk -v a="$tree_cpu" -v b="$runs_cpu" 'BEGIN { print a / b }')"

for members in 1000 10000; do
  "$bin/make_bench_archive" "A$members.LZH" "$members" gen/mlo/*.MLO
  read -r wall rss status cpu <<<"$("$measure" "$mizuhane" -y -n -a -o "arc$members" "A$members.LZH")"
  printf 'LZH of %5d members, -a -o: %.3f s wall, %.3f s cpu, %d KiB (status %d)\n' \
    "$members" "$wall" "$cpu" "$rss" "$status"
done
