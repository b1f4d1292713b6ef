#!/usr/bin/env bash
# Times the conversion of a JCAMP-DX file to XY (the whole process, read and
# write) against cp of the same file: each run N times, the best of five
# rounds. Usage: speed.sh BUILD_DIR FILE.jdx [N]
set -euo pipefail
build=$1
file=$2
n=${3:-200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
best() {
  local best=
  for round in 1 2 3 4 5; do
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < n; i++)); do "$@" > /dev/null; done
    end=$(date +%s%N)
    local t=$(((end - start) / n / 1000))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
convert=$(best "$build/tests/jcamp/jcamp_to_xy" "$file" "$out/out.xy")
copy=$(best cp "$file" "$out/copy")
echo "JCAMP-DX to XY: ${convert} us a file; cp: ${copy} us; ratio $(awk "BEGIN { printf \"%.2f\", $convert / $copy }")"
