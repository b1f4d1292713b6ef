#!/usr/bin/env bash
# Whole conversions as a user runs them (the binary with piped answers),
# against cp of the same file as the floor and mawk reformatting it with
# printf. Prints the median wall time of each over repeated runs, the ratios,
# and the peak memory of the largest runs.
#   usage: bench/conversions.sh [path/to/spcconv] [repetitions]
set -euo pipefail
BIN=$(realpath "${1:-build/driver/spcconv}")
REPS=${2:-30}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# 16384 points, the XY writer's layout.
awk 'BEGIN { for (i = 0; i < 16384; i++) printf "  %8.3f    %.7E\r\n", 4000 - i * 0.2197, sin(i / 50) * 1000 }' > IN.XY
printf 'k\nIN.XY\n2\nIN.SPC\n5\nbench\nn\n' | "$BIN" > /dev/null

now() { date +%s%N; }
# Median of REPS runs of a command line, in microseconds.
median() {
  local t=()
  for ((r = 0; r < REPS; r++)); do
    local a=$(now)
    eval "$1" > /dev/null 2>&1
    local b=$(now)
    t+=($(((b - a) / 1000)))
  done
  printf '%s\n' "${t[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

report() {  # name, command, floor
  local us=$(median "$2")
  awk -v n="$1" -v us="$us" -v cp="$CP" -v awk_us="${3:-0}" 'BEGIN {
    printf "%-28s %8d us   %5.2f x cp", n, us, us / cp
    if (awk_us > 0) printf "   %5.3f x mawk", us / awk_us
    printf "\n" }'
}

CP=$(median "cp IN.XY COPY.XY")
MAWK=$(median "mawk '{ printf \" %9.3f  %14.7E\r\n\", \$1, \$2 }' IN.XY > AWK.XY")
echo "cp of the 16384-point XY file: ${CP} us; mawk printf reformatting: ${MAWK} us"
report "XY to XY" "printf 'k\nIN.XY\n2\nOUT.XY\n2\nn\n' | '$BIN'" "$MAWK"
report "XY to Y" "printf 'k\nIN.XY\n2\nOUT.Y\n1\nn\n' | '$BIN'" "$MAWK"
report "XY to 6XY" "printf 'k\nIN.XY\n2\nOUT.6XY\n3\nn\n' | '$BIN'" "$MAWK"
report "SPC to XY" "printf 'k\nIN.SPC\n5\nOUT.XY\n2\nn\n' | '$BIN'"
report "XY to SPC" "printf 'k\nIN.XY\n2\nOUT.SPC\n5\nm\nn\n' | '$BIN'"

# A batch of 1000 conversions of a small file against 1000 cp calls.
awk 'BEGIN { for (i = 0; i < 20; i++) printf "%d %d\n", 4000 - i, i }' > SMALL.XY
{ echo 1000; for ((j = 0; j < 1000; j++)); do echo "'SMALL.XY' 2 'B$((j % 10)).XY' 2"; done; } > JOBS.TXT
REPS_SAVED=$REPS
REPS=5
CP=$(median "for ((j = 0; j < 1000; j++)); do cp SMALL.XY C\$((j % 10)).XY; done")
echo "1000 cp calls: ${CP} us"
report "batch of 1000 conversions" "printf 'f\nJOBS.TXT\n' | '$BIN'"
REPS=$REPS_SAVED

if [ -x /usr/bin/time ]; then
  printf 'k\nIN.XY\n2\nOUT.XY\n2\nn\n' > ANSWERS
  /usr/bin/time -f "peak memory, XY to XY: %M KiB" "$BIN" < ANSWERS > /dev/null
fi
