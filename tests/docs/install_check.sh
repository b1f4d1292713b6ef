#!/usr/bin/env bash
# Installs into a temporary prefix and checks the installed tree: the binary
# runs, the man page formats without a warning, and the library's example
# program (examples/cpp) builds against the installed header, libraries and
# CMake package and, where pkg-config is installed, through spcconv.pc, and
# runs as the README's "From C++" session shows, writing what the installed
# program writes. In a cross build the compiler and toolchain are the
# target's and the emulator's command runs the binaries.
#   usage: install_check.sh BUILD_DIR SOURCE_DIR CXX TOOLCHAIN_FILE|- CXXFLAGS [EMULATOR...]
set -euo pipefail
build=$1 source=$2 cxx=$3 toolchain=$4 cxxflags=$5
shift 5
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/spcconv"
test -f "$prefix/share/man/man1/spcconv.1"
libdir=$(cd "$prefix" && dirname "$(find . -name libspcconv.a)")
for f in include/spcconv/spcconv.h "$libdir/libspcconv.a" "$libdir/libspcconv.so" "$libdir/cmake/spcconv/spcconvConfig.cmake" \
  "$libdir/pkgconfig/spcconv.pc"; do
  test -e "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
out=$(cd "$prefix" && printf 'f\nNONE.TXT\n' | "$@" "$prefix/bin/spcconv" 2>&1 || true)
case "$out" in *"F6416: OPEN(NONE.TXT)"*) ;; *) echo "installed binary did not run: $out"; exit 1 ;; esac

# The README's session, with the prefix in place of $HOME/.local: its
# commands as printed, then its output.
readme=$source/README.md
block() {  # the Nth fenced block after the marker
  awk -v n="$1" '/<!-- test: the C\+\+ example -->/ { on = 1 } on && /^```/ { if (inside) { inside = 0; if (++k == n) exit } else { inside = 1; next } }
                 on && inside && k == n - 1 { print }' "$readme"
}
want_commands='make install PREFIX=$HOME/.local
cmake -S examples/cpp -B build-points -DCMAKE_PREFIX_PATH=$HOME/.local
cmake --build build-points
cd examples && ../build-points/points PS.XY PS.jdx'
[ "$(block 1)" = "$want_commands" ] || { echo "the README's C++ session is not the one this test runs:"; block 1; exit 1; }
cp -r "$source/examples" "$work/examples"
configure=(-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags")
[ "$toolchain" = - ] || configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -Dspcconv_DIR="$prefix/$libdir/cmake/spcconv")
cmake -S "$work/examples/cpp" -B "$work/build-points" "${configure[@]}" > "$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; exit 1; }
cmake --build "$work/build-points" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
got=$(cd "$work/examples" && "$@" ../build-points/points PS.XY PS.jdx)
[ "$got" = "$(block 2)" ] || { printf 'the example printed\n%s\nand the README shows\n%s\n' "$got" "$(block 2)"; exit 1; }
(cd "$work/examples" && "$@" "$prefix/bin/spcconv" -o CLI.jdx PS.XY)
cmp "$work/examples/PS.jdx" "$work/examples/CLI.jdx" || { echo "the example wrote another file than the program"; exit 1; }

# The same program through pkg-config, and linked with the static library.
if command -v pkg-config > /dev/null; then
  flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs spcconv)
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 $cxxflags "$source/examples/cpp/points.cpp" $flags -Wl,-rpath,"$prefix/$libdir" -o "$work/points-pc"
  [ "$(cd "$work/examples" && "$@" "$work/points-pc" PS.XY PS.jdx)" = "$got" ] || { echo "points through pkg-config differs"; exit 1; }
else
  echo "pkg-config is missing: spcconv.pc was installed but not used"
fi
# shellcheck disable=SC2086
"$cxx" -std=c++20 $cxxflags -I"$prefix/include" "$source/examples/cpp/points.cpp" "$prefix/$libdir/libspcconv.a" -o "$work/points-static"
[ "$(cd "$work/examples" && "$@" "$work/points-static" PS.XY PS.jdx)" = "$got" ] || { echo "points linked statically differs"; exit 1; }

if command -v groff > /dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/spcconv.1" 2>&1)
  [ -z "$warnings" ] || { echo "man page warnings: $warnings"; exit 1; }
  MANWIDTH=80 man -l "$prefix/share/man/man1/spcconv.1" 2> /dev/null | grep -q "EXIT STATUS"
else
  echo "groff is missing: the man page was installed but not formatted"
  exit 77
fi
