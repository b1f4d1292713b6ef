#!/usr/bin/env bash
# A JCAMP-DX file converted to XY (the whole process, read and write)
# against cp of the same file, as bench/conversions.sh times conversions:
# the median over REPS batches of the CPU time (user and system) and of the
# wall time of one run, and their ratios to cp's.
#   usage: tests/jcamp/speed.sh BUILD_DIR FILE.jdx [repetitions]
set -euo pipefail
BIN=$(realpath "$1/tests/jcamp/jcamp_to_xy")
FILE=$(realpath "$2")
REPS=${3:-15}
BATCH=10
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
measure() {
  local cpu=() wall=() out real user sys
  for ((r = 0; r < REPS; r++)); do
    out=$( { TIMEFORMAT='%3R %3U %3S'; time (for ((k = 0; k < BATCH; k++)); do eval "$1" > /dev/null 2>&1; done); } 2>&1 )
    read -r real user sys <<< "$out"
    cpu+=("$(awk -v u="$user" -v s="$sys" -v k="$BATCH" 'BEGIN { printf "%d", (u + s) * 1e6 / k }')")
    wall+=("$(awk -v r="$real" -v k="$BATCH" 'BEGIN { printf "%d", r * 1e6 / k }')")
  done
  echo "$(printf '%s\n' "${cpu[@]}" | median) $(printf '%s\n' "${wall[@]}" | median)"
}

read -r CP_CPU CP_WALL <<< "$(measure "cp '$FILE' COPY")"
read -r CPU WALL <<< "$(measure "'$BIN' '$FILE' OUT.XY")"
printf '%-22s %8s %8s   %s\n' "" "CPU us" "wall us" "ratio to cp (CPU, wall)"
printf '%-22s %8d %8d\n' "cp of the JCAMP-DX file" "$CP_CPU" "$CP_WALL"
printf '%-22s %8d %8d   %5.2f %5.2f\n' "JCAMP-DX to XY" "$CPU" "$WALL" \
  "$(awk -v a="$CPU" -v b="$CP_CPU" 'BEGIN { print a / b }')" "$(awk -v a="$WALL" -v b="$CP_WALL" 'BEGIN { print a / b }')"
