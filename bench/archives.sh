#!/usr/bin/env bash
# An archive converted three ways: one spcconv on one thread, spcconv runs
# side by side through xargs -P, and one spcconv with -j. The archive is made
# of the real SPC files of ../shared/realdata (of other software; read there,
# linked into a temporary folder, never copied into the project), each taken
# in turn, in folders of 32 files with names of their own, so that every way
# writes the same outputs into one folder: every spectrum of each file
# (--spectrum all) to csv. The three ways are run in rounds, interleaved, so
# that a busy machine slows them alike; for each the median wall time over
# the rounds is printed, and the load average before and after, since the
# figures mean little on a machine that others share. The outputs of -j and
# of one thread are compared once, byte for byte.
#   usage: bench/archives.sh [path/to/spcconv] [files] [threads] [rounds]
set -euo pipefail
BIN=$(realpath "${1:-build/driver/spcconv}")
FILES=${2:-3200}
THREADS=${3:-8}
ROUNDS=${4:-5}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
REALDATA=$SOURCE/../shared/realdata
if ! compgen -G "$REALDATA/*.[sS][pP][cC]" > /dev/null; then
  echo "bench/archives.sh: skipped, it needs the real SPC files of ../shared/realdata beside the source tree" >&2
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

mapfile -t FIXTURES < <(find "$REALDATA" -maxdepth 1 -type f -iname '*.spc' | LC_ALL=C sort)
for ((i = 0; i < FILES; i++)); do
  folder=$(printf 'archive/d%03d' $((i / 32)))
  mkdir -p "$folder"
  ln -s "${FIXTURES[i % ${#FIXTURES[@]}]}" "$(printf '%s/f%05d.spc' "$folder" "$i")"
done
find archive -name '*.spc' | LC_ALL=C sort > list
PER_RUN=$(( (FILES + 4 * THREADS - 1) / (4 * THREADS) ))  # xargs: four lists a process, for an even share

one() { "$BIN" --spectrum all -t csv -d out archive/*/*.spc 2> /dev/null; }
side_by_side() { xargs -d '\n' -P "$THREADS" -n "$PER_RUN" "$BIN" --spectrum all -t csv -d out < list 2> /dev/null; }
threads() { "$BIN" -j "$THREADS" --spectrum all -t csv -d out archive/*/*.spc 2> /dev/null; }
WAYS=(one side_by_side threads)
LABELS=("one thread" "xargs -P $THREADS -n $PER_RUN" "-j $THREADS")

# One run, timed in milliseconds, into a fresh folder of outputs.
timed() {
  rm -rf out && mkdir out
  local start end
  start=$(date +%s%N)
  "$1" || { echo "$1 failed" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

# What -j writes is what one thread writes.
rm -rf out && mkdir out && one && mv out out-one
mkdir out && threads && diff -r out-one out > /dev/null || { echo "-j $THREADS wrote otherwise than one thread" >&2; exit 1; }
OUTPUTS=$(find out -type f | wc -l)
rm -rf out-one

LOAD_BEFORE=$(cut -d ' ' -f 1-3 /proc/loadavg)
declare -A TIMES
for ((r = 0; r < ROUNDS; r++)); do
  for w in "${WAYS[@]}"; do TIMES[$w]+="$(timed "$w") "; done
done
LOAD_AFTER=$(cut -d ' ' -f 1-3 /proc/loadavg)

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "$FILES SPC files ($(( ${#FIXTURES[@]} )) real files in turn), $OUTPUTS csv outputs, $(nproc) cores;" \
  "median wall time of $ROUNDS rounds; load average $LOAD_BEFORE before, $LOAD_AFTER after"
declare -A MEDIAN
for i in "${!WAYS[@]}"; do
  w=${WAYS[$i]}
  MEDIAN[$w]=$(echo "${TIMES[$w]}" | median)
  printf '%-24s %8.3f s   (%s ms)\n' "${LABELS[$i]}" "$(echo "${MEDIAN[$w]} / 1000" | bc -l)" "${TIMES[$w]% }"
done
printf -- '-j %s against xargs -P %s: %.2f times its time\n' "$THREADS" "$THREADS" \
  "$(echo "${MEDIAN[threads]} / ${MEDIAN[side_by_side]}" | bc -l)"
