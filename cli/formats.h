// The formats of the command line in one table: their names, the dialogue's
// codes, the extensions that tell them, and what the program does with each.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cli {

enum class FormatId { Y, XY, SixXY, Csv, Spc, Jcamp, Svg };

struct Format {
  FormatId id;
  std::string_view name;   // as -f and -t take it, in any case
  int code;                // the dialogue's format code, 0 for none
  std::array<std::string_view, 4> extensions;  // the first is the one written
  bool reads, writes;
  // Several spectra go to one file each (the text formats); otherwise one
  // file holds them all.
  bool file_per_spectrum;
};

// A format by name or code, in any case; nullptr when there is none.
const Format* find_format(std::string_view name_or_code);
// The extension of the last part of a path, dot included ("" when it has
// none, and for a name that only begins with a dot).
std::string extension_of(std::string_view path);
// The format a file name's extension tells; nullptr when it tells none.
const Format* format_of_name(std::string_view path);
// "y, xy, ...": the names for a message.
std::string format_names();

}  // namespace cli
