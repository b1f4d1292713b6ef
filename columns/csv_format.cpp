/*
 * Turns spectra into csv text and back. Titles go out through quoted() and come in through
 * field_at(), which undoes the doubled quotes and the guarding apostrophe, so the two have to
 * change together. The wide table takes its point count and abscissae from the first spectrum
 * alone, which holds only for spectra that unshared_abscissae has nothing to say against. Reading
 * takes the header off, where there is one, and leaves the rest of the unit to read_pairs.
 */
#include "columns/csv_format.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "columns/xy_format.h"
#include "recio/compiled_layout.h"
#include "recio/read.h"
#include "recio/record_text.h"
#include "recio/shortest.h"
#include "recio/text_characters.h"
#include "recio/write.h"
#include "spectrum/series.h"
#include "spectrum/units.h"

namespace columns {
namespace {

constexpr std::string_view kUnnamed = "x,y";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a spreadsheet takes for the start of a formula (OWASP's list).
bool starts_formula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// A title whose reading would take an apostrophe away: a formula's first
// character after none or more apostrophes.
bool neutralised(std::string_view t) {
  // An empty title, or one of apostrophes alone, finds no such character and gives false; '=A1
  // gives a = 1 and, as = starts a formula, true.
  const std::size_t a = t.find_first_not_of('\'');
  return a != std::string_view::npos && starts_formula(t[a]);
}

// A header field in quotes, its quotes doubled: a unit's name may hold a
// comma or begin with a digit ("1/CM"), and a quoted field is never read as
// a number.
std::string quoted(std::string_view title) {
  // The formula test runs on the text with its blanks already in, the same text that is written,
  // so that field_at() comes to the same answer when it repeats the test. =A1 is written as "'=A1"
  // and '=A1 as "''=A1".
  const std::string text = recio::controls_as_blanks(title);
  std::string s = neutralised(text) ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + '"';
}

// The quoted field at line[i], its quotes undoubled and the apostrophe of
// quoted() taken away; i moves past it. Nothing when no quoted field is there.
std::optional<std::string> field_at(std::string_view line, std::size_t& i) {
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  std::string text;
  for (++i; i < line.size(); ++i) {
    if (line[i] != '"') {
      text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      // Two quotes in a row stand for one in the text; i passes both, or the second would be taken
      // for the closing quote.
      text += '"';
      ++i;
    } else {
      ++i;
      // The apostrophe goes only where quoted() would have put it: '=A1 becomes =A1 and ''=A1
      // becomes '=A1, while 'abc keeps its own, as abc starts no formula.
      if (text.starts_with('\'') && neutralised(std::string_view(text).substr(1))) text.erase(0, 1);
      return text;
    }
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::string csv_header(std::string_view x_title, std::string_view y_title) {
  return quoted(x_title) + "," + quoted(y_title);
}

std::optional<std::pair<std::string, std::string>> titles_of_header(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  // Two empty titles mean a header without names, which RDCSV must skip; nullopt means no header
  // at all, and the line stays for the data reader.
  if (line == kUnnamed) return std::pair<std::string, std::string>{};
  std::size_t i = 0;
  std::optional<std::string> x = field_at(line, i);
  if (!x || i >= line.size() || line[i] != ',') return std::nullopt;
  std::optional<std::string> y = field_at(line, ++i);
  // The second field must end the line, so a header of three fields, such as a wide table of two
  // spectra has, is refused.
  if (!y || i != line.size()) return std::nullopt;
  return std::pair{std::move(*x), std::move(*y)};
}

void WRCSV(recio::Runtime& rt, int unit, const spectrum::Spectrum& s) {
  static constexpr recio::Layout kHeader("(A)");
  static constexpr recio::Layout kLine("(G0,\",\",G0)");
  const spectrum::Description& d = s.description;
  // One code or label is enough to give both columns their titles; the plain x,y stands only where
  // all four are unset.
  const bool named = d.x_code || d.y_code || !d.x_label.empty() || !d.y_label.empty();
  const std::string header =
      named ? csv_header(spectrum::x_axis_title(d), spectrum::y_axis_title(d)) : std::string(kUnnamed);
  recio::write_formatted(rt, unit, kHeader, {std::string_view(header)});
  for (std::int32_t I = 1; I <= s.NPTS; ++I) recio::write_formatted<kLine>(rt, unit, s.x(I), s.y(I));
}

void write_wide_csv(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra) {
  static constexpr recio::Layout kRecord("(A)");
  // The span must not be empty: front() is read without a test.
  const spectrum::Description& d = spectra.front().description;
  recio::RecordText line;
  line.append(d.x_code || !d.x_label.empty() ? quoted(spectrum::x_axis_title(d)) : std::string("x"));
  for (const std::string& name : spectrum::series_names(spectra)) {
    line.append(",");
    line.append(quoted(name));
  }
  recio::write_formatted(rt, unit, kRecord, {line.view()});
  const std::int32_t n = spectra.front().NPTS;
  for (std::int32_t I = 1; I <= n; ++I) {
    // One buffer serves all the rows, so the last row's text has to go before the abscissa is
    // added.
    line.clear();
    recio::edit_shortest(line, spectra.front().x(I));
    for (const spectrum::Spectrum& s : spectra) {
      line.append(",");
      recio::edit_shortest(line, s.y(I));
    }
    recio::write_formatted(rt, unit, kRecord, {line.view()});
  }
}

std::string unshared_abscissae(std::span<const spectrum::Spectrum> spectra) {
  const spectrum::Spectrum& first = spectra.front();
  const std::vector<std::string> names = spectrum::series_names(spectra);
  for (std::size_t k = 1; k < spectra.size(); ++k) {
    const spectrum::Spectrum& s = spectra[k];
    // k counts from 0 and the message from 1. A name that itself begins with "spectrum " is not
    // repeated in brackets.
    const std::string which = "spectrum " + std::to_string(k + 1) +
                              (names[k].starts_with("spectrum ") ? std::string() : " (" + names[k] + ")");
    const std::string why = " (--wide puts spectra of one axis in one table; without it csv gets one file a spectrum)";
    // Counts come before points, so that the loop below stays within both spectra and one that is
    // merely the beginning of the first is not taken for its equal.
    if (s.NPTS != first.NPTS)
      return which + " has " + std::to_string(s.NPTS) + (s.NPTS == 1 ? " point" : " points") + " and spectrum 1 " +
             std::to_string(first.NPTS) +
             ": they do not share their abscissae" + why;
    // Bits are compared rather than values: 0 and -0 differ here, while a NaN matches one of the
    // same bits.
    for (std::int32_t I = 1; I <= s.NPTS; ++I)
      if (std::bit_cast<std::uint32_t>(s.x(I)) != std::bit_cast<std::uint32_t>(first.x(I)))
        return which + " does not share the abscissae of spectrum 1: its point " + std::to_string(I) + " is at " +
               recio::shortest_text(s.x(I)) + ", not " + recio::shortest_text(first.x(I)) + why;
  }
  return {};
}

void RDCSV(recio::Runtime& rt, int unit, spectrum::Spectrum& s) {
  if (const std::optional<std::string_view> first = recio::next_line(rt, unit)) {
    if (auto titles = titles_of_header(*first)) {
      // The titles are strings of their own and do not depend on the line once it is skipped. A
      // line that is no header is not skipped, so read_pairs meets it first.
      s.description.x_label = std::move(titles->first);
      s.description.y_label = std::move(titles->second);
      recio::skip_line(rt, unit);
    }
  }
  read_pairs(rt, unit, s);
}

}  // namespace columns
