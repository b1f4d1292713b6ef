#!/usr/bin/env bash
# Peak memory and time of spcconv on inputs of any size: a 100 MB XY file, a
# single line of 100 MB, and a job file of 100000 jobs.
#   usage: bench/memory.sh [path/to/spcconv]
set -euo pipefail
BIN=$(realpath "${1:-build/driver/spcconv}")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: apt-get install time)"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

measure() {  # name, answers
  printf '%b' "$2" > ANSWERS
  /usr/bin/time -f "%M %e" -o TIME "$BIN" < ANSWERS > /dev/null 2>&1 || true
  read -r kib secs < TIME
  printf '%-34s peak %6d KiB (%5.2f MiB)   %6.2f s\n' "$1" "$kib" "$(echo "$kib / 1024" | bc -l)" "$secs"
}

(yes '1234.5 -0.25' || true) | head -c $((100 << 20)) > HUGE.XY
measure "100 MB XY file to XY" 'k\nHUGE.XY\n2\nOUT.XY\n2\nn\n'
{ head -c $((100 << 20)) /dev/zero | tr '\0' ' '; echo '7 8'; } > LONG.XY
measure "one 100 MB line to XY" 'k\nLONG.XY\n2\nOUT.XY\n2\nn\n'
printf '4000 0.5\n' > A.XY
{ echo 100000; for ((i = 0; i < 50000; i++)); do echo "'A.XY' 2 'B.XY' 2"; echo "'X' 4 'Y' 2"; done; } > JOBS.TXT
measure "job file of 100000 jobs" 'f\nJOBS.TXT\n'
