#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS seconds (default
# 60), FUZZ_JOBS of them side by side (default 1: one after the other),
# starting from the seeds in fuzz/corpus (the SPC reader also from the
# real files in ../shared/realdata, the JCAMP-DX reader only from those in
# ../shared/realdata/jcamp, taken from there at run time). Work corpora and findings stay
# in build-fuzz/run/<target>; a finding is a crash-*, leak-* or timeout-* file
# there, which the target reproduces when given it as its argument.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${FUZZ_SECONDS:-60}
command -v clang++ > /dev/null || { echo "make fuzz needs clang (Debian: apt-get install clang libclang-rt-14-dev)"; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPCCONV_FUZZ=ON -DSPCCONV_TESTS=OFF -DSPCCONV_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" > /dev/null

jobs=${FUZZ_JOBS:-1}

# One target's run; its line of the summary goes to build-fuzz/run/<target>/summary.
run_target() {
  local target=$1 work=$build/run/$1
  mkdir -p "$work/corpus"
  rm -f "$work/summary"
  cp -n "$root/fuzz/corpus/$target/"* "$work/corpus/" 2> /dev/null || true
  if [ "$target" = spc_reader ]; then
    local realdata=$root/../shared/realdata
    if [ -d "$realdata" ]; then
      find "$realdata" -maxdepth 1 -iname '*.spc' -exec cp -n {} "$work/corpus/" \;
    else
      echo "$target: the real SPC files are not at $realdata; seeds of the project only"
    fi
  fi
  if [ "$target" = jcamp_reader ]; then
    local realdata=$root/../shared/realdata/jcamp
    if [ -d "$realdata" ]; then
      find "$realdata" -maxdepth 1 -iname '*.jdx' -exec cp -n {} "$work/corpus/" \;
    else
      echo "$target: skipped, the real JCAMP-DX files are not at $realdata"
      return
    fi
  fi
  local corpus=corpus
  if [ "$target" = job_file ]; then
    # The job target makes its folder its root: the corpus is /corpus inside it.
    if [ "$(id -u)" != 0 ]; then echo "$target: skipped, it needs root to confine the jobs with chroot"; return; fi
    corpus=/corpus
  fi
  local log=$work/fuzz.log
  (cd "$work" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -close_fd_mask=3 -timeout=10 \
      -rss_limit_mb=2048 "$corpus" > "$log" 2>&1) || true
  local last found
  last=$(grep -a -E '^#[0-9]+' "$log" | tail -n 1 || true)
  found=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' | wc -l)
  printf '%-15s %s; findings: %d\n' "$target" "${last:-no run}" "$found" > "$work/summary"
}

targets=(freeform_read column_readers spc_reader jcamp_reader field_editor job_file)
for target in "${targets[@]}"; do
  run_target "$target" &
  while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait

findings=0
for target in "${targets[@]}"; do
  summary=$build/run/$target/summary
  [ -f "$summary" ] || continue
  cat "$summary"
  findings=$((findings + $(sed -E 's/.*findings: ([0-9]+)$/\1/' "$summary")))
done
[ "$findings" = 0 ] || { echo "findings are in $build/run/*/"; exit 1; }
