#!/usr/bin/env bash
# Whole conversions as a user runs them, beside cp of the same input in the
# same run. Every command is run in batches, the batches of all commands
# interleaved, so that a busy machine slows them alike; for each it prints the
# median over REPS batches of the CPU time (user and system, the command's
# processes included) and of the wall time of one run, their ratios to cp of
# the same input file, and the peak resident size of one run.
#   usage: bench/conversions.sh [path/to/spcconv] [repetitions]
# The main figures are the command line's (spcconv -o OUT IN, a plot among
# them); the dialogue's runs follow, then the readers a user might take
# instead (Node.js packages installed by the interoperability tests in the
# build tree), where they are.
set -euo pipefail
BIN=$(realpath "${1:-build/driver/spcconv}")
REPS=${2:-15}
BATCH=10  # runs timed together: bash's clock shows milliseconds
BUILD_DIR=$(dirname "$(dirname "$BIN")")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# 16384 points, the XY writer's layout; the SPC file the command line makes of it.
awk 'BEGIN { for (i = 0; i < 16384; i++) printf "  %8.3f    %.7E\r\n", 4000 - i * 0.2197, sin(i / 50) * 1000 }' > IN.XY
"$BIN" -o IN.SPC IN.XY
printf 'k\nIN.XY\n2\nOUT.XY\n2\nn\n' > XY_XY
printf 'k\nIN.XY\n2\nOUT.SPC\n5\nm\nn\n' > XY_SPC
printf 'k\nIN.SPC\n5\nOUT.XY\n2\nn\n' > SPC_XY
printf 'k\nNONE\n7\nOUT\n0\nn\n' > NOTHING

NAMES=() COMMANDS=() INPUTS=() NOTES=()
add() {  # name, command, the input file its cost is set against
  NAMES+=("$1") COMMANDS+=("$2") INPUTS+=("$3")
}
add "XY to XY" "'$BIN' -o OUT.XY IN.XY" IN.XY
add "XY to SPC" "'$BIN' -o OUT.SPC IN.XY" IN.XY
add "SPC to XY" "'$BIN' -o OUT.XY IN.SPC" IN.SPC
add "SPC to csv" "'$BIN' -o OUT.csv IN.SPC" IN.SPC
add "SPC to svg" "'$BIN' -o OUT.svg IN.SPC" IN.SPC
if "$BIN" -t jcamp -o IN.jdx IN.XY > /dev/null 2>&1; then
  add "JCAMP-DX to XY" "'$BIN' -o OUT.XY IN.jdx" IN.jdx
else
  NOTES+=("JCAMP-DX to XY: skipped, this spcconv does not write JCAMP-DX (spcconv -t jcamp), so there is no .jdx input")
fi
add "dialogue XY to XY" "'$BIN' < XY_XY" IN.XY
add "dialogue XY to SPC" "'$BIN' < XY_SPC" IN.XY
add "dialogue SPC to XY" "'$BIN' < SPC_XY" IN.SPC
add "dialogue, no file" "'$BIN' < NOTHING" IN.XY

# The peers, each reading the file and printing its points, Node's start-up included.
SPC_PARSER=$BUILD_DIR/tests/spc/interop
if ! command -v node > /dev/null; then
  NOTES+=("spc-parser and jcampconverter: skipped, node is not installed (Debian: apt-get install nodejs)")
else
  if [ -d "$SPC_PARSER/node_modules/spc-parser" ]; then
    add "spc-parser reads SPC" "node '$SPC_PARSER/parse_spc.js' IN.SPC" IN.SPC
  else
    NOTES+=("spc-parser: skipped, not installed in $SPC_PARSER (the SPC interoperability test installs it: ctest -R Interop)")
  fi
  JCAMPCONVERTER=$BUILD_DIR/tests/jcamp/interop/node_modules/jcampconverter
  if [ ! -f IN.jdx ]; then
    NOTES+=("jcampconverter: skipped, there is no .jdx input (see above)")
  elif [ -d "$JCAMPCONVERTER" ]; then
    # The interoperability test's own reader: jcampconverter is an ES module.
    add "jcampconverter reads JCAMP-DX" "node '$(dirname "$(dirname "$JCAMPCONVERTER")")/read_jcamp.mjs' IN.jdx POINTS" IN.jdx
  else
    NOTES+=("jcampconverter: skipped, not installed in $(dirname "$JCAMPCONVERTER") (the JCAMP-DX interoperability test installs it)")
  fi
fi

# cp of each input, interleaved with the rest.
for input in IN.XY IN.SPC IN.jdx; do
  [ -f "$input" ] && add "cp $input" "cp $input COPY" "$input"
done

# Each command once before the clock: one that fails says so here, where the
# timed runs below would stop the script without a word.
for k in "${!COMMANDS[@]}"; do
  eval "${COMMANDS[$k]}" > /dev/null 2> FAILED || { echo "bench: ${NAMES[$k]} fails: ${COMMANDS[$k]}"; cat FAILED; exit 1; } >&2
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Appends "cpu_us wall_us" of one run of command k (the mean of a batch) to m.k.
measure() {
  local out real user sys
  out=$( { TIMEFORMAT='%3R %3U %3S'; time (for ((b = 0; b < BATCH; b++)); do eval "${COMMANDS[$1]}" > /dev/null 2>&1; done); } 2>&1 )
  read -r real user sys <<< "$out"
  awk -v r="$real" -v u="$user" -v s="$sys" -v k="$BATCH" 'BEGIN { printf "%d %d\n", (u + s) * 1e6 / k, r * 1e6 / k }' >> "m.$1"
}
for ((r = 0; r < REPS; r++)); do
  for k in "${!COMMANDS[@]}"; do measure "$k"; done
done

declare -A CP_CPU CP_WALL
for k in "${!COMMANDS[@]}"; do
  if [[ ${NAMES[$k]} == cp\ * ]]; then
    CP_CPU[${INPUTS[$k]}]=$(cut -d' ' -f1 "m.$k" | median)
    CP_WALL[${INPUTS[$k]}]=$(cut -d' ' -f2 "m.$k" | median)
  fi
done
peak() {  # KiB of the largest resident size of one run
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%M" -o PEAK bash -c "${COMMANDS[$1]} > /dev/null 2>&1" || true
    tail -n 1 PEAK
  else
    echo "-"
  fi
}
printf '%-30s %8s %8s   %-13s %s\n' "" "CPU us" "wall us" "ratio to cp" "peak KiB"
printf '%-30s %8s %8s   %-13s\n' "" "" "" "(CPU, wall)"
for k in "${!COMMANDS[@]}"; do
  cpu=$(cut -d' ' -f1 "m.$k" | median)
  wall=$(cut -d' ' -f2 "m.$k" | median)
  input=${INPUTS[$k]}
  printf '%-30s %8d %8d   %5.2f %5.2f   %8s\n' "${NAMES[$k]}" "$cpu" "$wall" \
    "$(awk -v a="$cpu" -v b="${CP_CPU[$input]}" 'BEGIN { print a / b }')" \
    "$(awk -v a="$wall" -v b="${CP_WALL[$input]}" 'BEGIN { print a / b }')" "$(peak "$k")"
done
[ -x /usr/bin/time ] || echo "peak resident sizes need /usr/bin/time (Debian: apt-get install time)"
for note in "${NOTES[@]}"; do echo "$note"; done
echo "inputs: IN.XY $(wc -c < IN.XY) bytes, IN.SPC $(wc -c < IN.SPC) bytes$([ -f IN.jdx ] && echo ", IN.jdx $(wc -c < IN.jdx) bytes"); $REPS interleaved batches of $BATCH runs"
