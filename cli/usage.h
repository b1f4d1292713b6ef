// The text of --help: the synopsis, the options of kOptionTable (options.h)
// in its order, each with its value and its help wrapped beside it, the unit
// names and the formats. It is composed when the program is compiled, from
// the table that the parser reads, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cli/options.h"

namespace cli {
namespace usage {

inline constexpr std::string_view kHead =
    "Usage: spcconv                       ask for the conversions on the console\n"
    "       spcconv -o OUTPUT [OPTION]... INPUT\n"
    "       spcconv -t FORMAT [-d FOLDER] [OPTION]... INPUT...\n"
    "       spcconv --info [-f FORMAT] INPUT...\n"
    "       spcconv --help | --version\n"
    "\n"
    "Converts one-dimensional spectra between the Y, XY, 6XY, csv, JCAMP-DX and\n"
    "SPC formats, whole: every point, every spectrum asked for, the axis as stored\n"
    "and what the file says of itself, or a message saying what the output\n"
    "format cannot keep, and nothing written. It also draws them as svg.\n"
    "\n"
    "Without options spcconv runs its dialogue: answer k to convert one file after\n"
    "another at the keyboard, f to run the conversions that a job file lists.\n"
    "Arguments then stand for file names that are left empty in the dialogue.\n"
    "\n"
    "Options (the first argument must be one):\n";

inline constexpr std::string_view kTail =
    "\n"
    "A long option's value may also follow it after =, as in --spectrum=all.\n"
    "\n"
    "A unit nobody stated (Y, XY and 6XY files state none) stays unstated: SPC\n"
    "code 0, JCAMP-DX ARBITRARY UNITS, arbitrary in a plot. The names of UNIT and\n"
    "their SPC codes:\n"
    "  x: arbitrary 0, cm-1 1, um 2, nm 3, s 4, min 5, Hz 6, kHz 7, MHz 8, m/z 9,\n"
    "     ppm 10, days 11, years 12, raman 13 (Raman shift, cm-1), eV 14, diode 16,\n"
    "     channel 17, deg 18, degF 19, degC 20, K 21, points 22, ms 23, us 24,\n"
    "     ns 25, GHz 26, cm 27, m 28, mm 29, h 30, double-interferogram 255\n"
    "  y: arbitrary 0, interferogram 1, absorbance 2, kubelka-munk 3, counts 4,\n"
    "     V 5, deg 6, mA 7, mm 8, mV 9, log(1/R) 10, percent 11, intensity 12,\n"
    "     relative 13, energy 14, dB 16, degF 19, degC 20, K 21,\n"
    "     refractive-index 22, extinction 23, real 24, imaginary 25, complex 26,\n"
    "     transmittance 128, reflectance 129, single-beam 130, emission 131\n"
    "\n"
    "FORMAT is y, xy, 6xy, csv, jcamp, spc or svg (in any case), or a format code\n"
    "1 to 5 (4 is jcamp). Without -f or -t a format comes from the file's extension\n"
    "(.y, .xy, .6xy, .csv, .jdx, .dx, .jcamp, .jcm, .spc, .svg, in any case). Every\n"
    "output is written to a temporary file and put in place only when complete: a\n"
    "failure leaves the old file as it was. Messages go to standard error as\n"
    "spcconv: FILE[:LINE]: reason.\n"
    "Exit status: 0 when every input converted, 1 when any failed (the others are\n"
    "converted), 2 for a wrong command line (nothing is converted).\n"
    "\n"
    "The manual: man spcconv, and README.md beside the program's sources.\n";

inline constexpr std::size_t kWidth = 79;  // of every line

// How a row is written: "-o OUTPUT", "--spectrum N|all", "-h, --help".
template <class Sink>
constexpr void put_spelling(Sink& s, const OptionRow& row) {
  s.put(row.short_spelling);
  if (!row.short_spelling.empty() && !row.long_spelling.empty()) s.put(", ");
  s.put(row.long_spelling);
  if (!row.value.empty()) {
    s.put(" ");
    s.put(row.value);
  }
}

struct Length {
  std::size_t n = 0;
  constexpr void put(std::string_view t) { n += t.size(); }
};

// Where the help of every row starts: two blanks after the longest spelling.
constexpr std::size_t help_column() {
  std::size_t longest = 0;
  for (const OptionRow& row : kOptionTable) {
    Length l;
    put_spelling(l, row);
    longest = l.n > longest ? l.n : longest;
  }
  return 2 + longest + 2;
}

// The help of a row from `column` on, its words wrapped at kWidth, the lines
// after the first indented to the column.
template <class Sink>
constexpr void put_help(Sink& s, std::string_view help, std::size_t column) {
  std::size_t at = column;  // the line's length so far
  bool first = true;
  while (!help.empty()) {
    const std::size_t blank = help.find(' ');
    const std::string_view word = help.substr(0, blank);
    help = blank == std::string_view::npos ? std::string_view() : help.substr(blank + 1);
    if (!first && at + 1 + word.size() > kWidth) {
      s.put("\n");
      for (std::size_t i = 0; i < column; ++i) s.put(" ");
      at = column;
      first = true;
    }
    if (!first) s.put(" ");
    s.put(word);
    at += (first ? 0 : 1) + word.size();
    first = false;
  }
  s.put("\n");
}

template <class Sink>
constexpr void compose(Sink& s) {
  s.put(kHead);
  const std::size_t column = help_column();
  for (const OptionRow& row : kOptionTable) {
    Length l;
    put_spelling(l, row);
    s.put("  ");
    put_spelling(s, row);
    for (std::size_t i = 2 + l.n; i < column; ++i) s.put(" ");
    put_help(s, row.help, column);
  }
  s.put(kTail);
}

template <std::size_t N>
struct Text {
  std::array<char, N + 1> chars{};  // and a zero after them
  std::size_t n = 0;
  constexpr void put(std::string_view t) {
    for (char c : t) chars[n++] = c;
  }
};

inline constexpr std::size_t kLength = [] {
  Length l;
  compose(l);
  return l.n;
}();
inline constexpr auto kText = [] {
  Text<kLength> t;
  compose(t);
  return t.chars;
}();

}  // namespace usage

inline constexpr const char* kUsage = usage::kText.data();

}  // namespace cli
