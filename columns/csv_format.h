// The csv format of the command line: a header line naming the two columns,
// then one x,y line a point, each value the shortest decimal that reads back
// to the same binary32 value, lines ending LF. It is read as an XY file is
// read line by line, after its header: one pair a line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace columns {

// Writes the spectrum to the unit, which the caller opens with LF line ends.
void WRCSV(recio::Runtime& rt, int unit, const spectrum::Spectrum& s);

// A wide table of spectra that share their abscissae (--wide): the
// abscissae in the first column, headed by the x axis's title, and one
// column a spectrum, headed by its name (spectrum/series.h), as
// chemometrics software reads a table of samples. The same editor as
// WRCSV writes each value.
void write_wide_csv(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra);
// Why the spectra cannot be one wide table: the first that does not share
// the first spectrum's abscissae, every bit of each, named; empty when all do.
std::string unshared_abscissae(std::span<const spectrum::Spectrum> spectra);
// Reads a csv file from the unit: the header the writer writes gives the
// axes' words (x_label, y_label); any other line before the first value is
// passed over, as in an XY file.
void RDCSV(recio::Runtime& rt, int unit, spectrum::Spectrum& s);

// The header line of two axis titles, and the titles of a line that is such
// a header (`x,y`: none; a byte-order mark before it passed over). Each title
// is one quoted field: control characters become blanks, quotes are doubled,
// and a title that a spreadsheet would take for a formula (its first
// character = + - @, tab or CR) gets an apostrophe before it, and so does one
// that begins with apostrophes before such a character, so that reading it
// takes exactly that apostrophe away.
std::string csv_header(std::string_view x_title, std::string_view y_title);
std::optional<std::pair<std::string, std::string>> titles_of_header(std::string_view line);

}  // namespace columns
