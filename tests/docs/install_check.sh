#!/usr/bin/env bash
# Installs into a temporary prefix and checks the installed binary and man
# page: the binary runs, the man page formats without a warning. In a cross
# build the emulator's command follows the folder and runs the binary.
#   usage: install_check.sh BUILD_DIR [EMULATOR...]
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/spcconv"
test -f "$prefix/share/man/man1/spcconv.1"
out=$(cd "$prefix" && printf 'f\nNONE.TXT\n' | "$@" "$prefix/bin/spcconv" 2>&1 || true)
case "$out" in *"F6416: OPEN(NONE.TXT)"*) ;; *) echo "installed binary did not run: $out"; exit 1 ;; esac
if command -v groff > /dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/spcconv.1" 2>&1)
  [ -z "$warnings" ] || { echo "man page warnings: $warnings"; exit 1; }
  MANWIDTH=80 man -l "$prefix/share/man/man1/spcconv.1" 2> /dev/null | grep -q "EXIT STATUS"
else
  echo "groff is missing: the man page was installed but not formatted"
  exit 77
fi
