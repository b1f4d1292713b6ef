#!/usr/bin/env bash
# Whole conversions as a user runs them (the binary reading its answers from
# a file), against cp of the same file in the same run. For each command it
# prints the median over REPS batches of the CPU time (user and system, the
# command's processes included) and of the wall time of one run, and their
# ratios to cp's. It also shows the peak memory of the largest run.
#   usage: bench/conversions.sh [path/to/spcconv] [repetitions]
set -euo pipefail
BIN=$(realpath "${1:-build/driver/spcconv}")
REPS=${2:-15}
BATCH=10  # runs timed together: bash's clock shows milliseconds
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# 16384 points, the XY writer's layout.
awk 'BEGIN { for (i = 0; i < 16384; i++) printf "  %8.3f    %.7E\r\n", 4000 - i * 0.2197, sin(i / 50) * 1000 }' > IN.XY
printf 'k\nIN.XY\n2\nIN.SPC\n5\nbench\nn\n' | "$BIN" > /dev/null
printf 'k\nIN.XY\n2\nOUT.XY\n2\nn\n' > XY_XY
printf 'k\nIN.XY\n2\nOUT.SPC\n5\nm\nn\n' > XY_SPC
printf 'k\nIN.SPC\n5\nOUT.XY\n2\nn\n' > SPC_XY
printf 'k\nIN.XY\n2\nOUT.Y\n1\nn\n' > XY_Y
printf 'k\nNONE\n7\nOUT\n0\nn\n' > NOTHING

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "cpu_us wall_us" of one run of the command: medians over REPS batches.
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

read -r CP_CPU CP_WALL <<< "$(measure "cp IN.XY COPY.XY")"
read -r TRUE_CPU TRUE_WALL <<< "$(measure "/bin/true")"
printf '%-22s %8s %8s   %s\n' "" "CPU us" "wall us" "ratio to cp (CPU, wall)"
printf '%-22s %8d %8d\n' "cp of the XY file" "$CP_CPU" "$CP_WALL"
printf '%-22s %8d %8d   %5.2f %5.2f\n' "/bin/true" "$TRUE_CPU" "$TRUE_WALL" \
  "$(awk -v a="$TRUE_CPU" -v b="$CP_CPU" 'BEGIN { print a / b }')" "$(awk -v a="$TRUE_WALL" -v b="$CP_WALL" 'BEGIN { print a / b }')"
for run in "XY to XY:XY_XY" "XY to SPC:XY_SPC" "SPC to XY:SPC_XY" "XY to Y:XY_Y" "dialogue, no file:NOTHING"; do
  name=${run%%:*}
  read -r cpu wall <<< "$(measure "'$BIN' < ${run##*:}")"
  printf '%-22s %8d %8d   %5.2f %5.2f\n' "$name" "$cpu" "$wall" \
    "$(awk -v a="$cpu" -v b="$CP_CPU" 'BEGIN { print a / b }')" "$(awk -v a="$wall" -v b="$CP_WALL" 'BEGIN { print a / b }')"
done

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "peak memory, XY to XY: %M KiB" "$BIN" < XY_XY > /dev/null
fi
