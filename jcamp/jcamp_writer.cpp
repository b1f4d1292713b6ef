#include "jcamp/jcamp_writer.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "jcamp/description.h"
#include "jcamp/ordinate_scale.h"
#include "recio/exact_decimal.h"
#include "recio/field_edit.h"
#include "recio/file_statements.h"
#include "recio/shortest.h"
#include "recio/write.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"

#ifndef SPCCONV_VERSION
#define SPCCONV_VERSION "unknown"
#endif

namespace jcamp {
namespace {

constexpr std::size_t kLineLength = 80;
constexpr recio::Layout kRecord("(A,A)");
constexpr recio::Layout kLine("(A)");

// The digits the record layer's integer editor writes for v.
std::string integer_text(std::int64_t v) {
  char digits[recio::kIntegerMaxLength];
  return std::string(digits, recio::edit_integer_digits(digits, v));
}

// m x 10^e written as the integer m, then E and the exponent when it is not 0.
std::string decimal_text(const Decimal& d) {
  return d.e == 0 ? integer_text(d.m) : integer_text(d.m) + "E" + integer_text(d.e);
}

// A value as one line of text: control characters become blanks.
std::string printable(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return std::string(recio::trim_blanks(t));
}

class Writer {
 public:
  Writer(recio::Runtime& rt, int unit) : rt_(rt), unit_(unit) {}

  // ##LABEL=value, a long value going on over further lines at its blanks.
  void record(std::string_view label, std::string_view value) {
    std::string head = "##" + std::string(label) + "=";
    std::string_view rest = value;
    bool first = true;
    while (first || !rest.empty()) {
      const std::size_t room = kLineLength - (first ? head.size() : 0);
      std::size_t cut = rest.size();
      if (cut > room) {
        cut = rest.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0) cut = room;
      }
      recio::write_formatted(rt_, unit_, kRecord, {first ? std::string_view(head) : std::string_view(), rest.substr(0, cut)});
      rest = rest.substr(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      first = false;
    }
  }
  void line(std::string_view text) { recio::write_formatted(rt_, unit_, kLine, {text}); }

 private:
  recio::Runtime& rt_;
  int unit_;
};

// XUNITS or YUNITS: the file's own words, else the code's, else arbitrary.
std::string units(const std::string& label, const std::optional<std::uint8_t>& code,
                  std::string_view (*words)(std::uint8_t)) {
  if (!label.empty()) return printable(label);
  if (code && !words(*code).empty()) return std::string(words(*code));
  return "ARBITRARY UNITS";
}

// Two digits of v (0 to 99), a zero in front where needed (I2.2).
std::string two_digits(int v) {
  char field[2];
  recio::edit_integer(std::span<char>(field, sizeof field), v, 2);
  return std::string(field, sizeof field);
}

std::string long_date(const spectrum::Date& d) {
  return integer_text(d.year) + "/" + two_digits(d.month) + "/" + two_digits(d.day) + " " + two_digits(d.hour) + ":" +
         two_digits(d.minute) + ":00";
}

// The SQZ form of a value and the DIF form of a difference: the integer
// editor's digits with the first one turned into its letter.
void append_coded(std::string& out, std::int64_t v, const char* positive, const char* negative) {
  const std::string digits = integer_text(v < 0 ? -v : v);
  out += (v < 0 ? negative : positive)[digits[0] - '0'];
  out.append(digits, 1);
}
void append_sqz(std::string& out, std::int64_t v) { append_coded(out, v, "@ABCDEFGHI", "@abcdefghi"); }
void append_dif(std::string& out, std::int64_t v) { append_coded(out, v, "%JKLMNOPQR", "%jklmnopqr"); }

// The abscissae of the data lines, checks that readers may compare: integers
// of seven significant digits of the axis's largest abscissa, XFACTOR the
// power of ten that gives them.
// Each is the exact abscissa over XFACTOR rounded to the nearest integer, so
// that a reader's check of it against FIRSTX, LASTX and the count is off by
// less than one.
struct LineAbscissae {
  int place = 0;  // XFACTOR = 10^place
  spectrum::ExactAxis axis;

  explicit LineAbscissae(const spectrum::Spectrum& s) : axis(spectrum::even_axis_of(s), s.NPTS) {
    const float largest = std::fmax(std::fabs(s.x(1)), std::fabs(s.x(s.NPTS)));
    if (largest != 0.0f) place = recio::leading_digits(largest).p - 7;
  }
  std::int64_t at(std::int32_t I) const { return axis.scaled(I, place); }
};

// The ordinates in DIF form: each line the abscissa, a blank, the first
// ordinate in SQZ form, differences up to 80 characters; each line after the
// first begins with the last ordinate of the line before (the Y check), and a
// last line holds the check of the last difference alone.
void write_dif_table(Writer& w, const OrdinateScale& sc, const LineAbscissae& xs) {
  const std::vector<std::int64_t>& n = sc.integers;
  const std::size_t N = n.size();
  std::string text;
  for (std::size_t first = 0;;) {
    text = integer_text(xs.at(static_cast<std::int32_t>(first + 1)));
    text += ' ';
    append_sqz(text, n[first]);
    std::size_t next = first + 1;
    std::string token;
    for (; next < N; ++next) {
      token.clear();
      append_dif(token, n[next] - n[next - 1]);
      if (text.size() + token.size() > kLineLength) break;
      text += token;
    }
    w.line(text);
    if (next == first + 1) return;  // a single point: no difference to check
    if (next == N) {
      text = integer_text(xs.at(static_cast<std::int32_t>(N)));
      text += ' ';
      append_sqz(text, n[N - 1]);
      w.line(text);
      return;
    }
    first = next - 1;
  }
}

void write_pairs(Writer& w, const spectrum::Spectrum& s) {
  for (std::int32_t I = 1; I <= s.NPTS; ++I) w.line(recio::shortest_text(s.x(I)) + "," + recio::shortest_text(s.y(I)));
}

}  // namespace

void write_jcamp(recio::Runtime& rt, int unit, std::string_view name, const spectrum::Spectrum& s,
                 const JcampOptions& o) {
  const std::string file(name);
  if (s.NPTS < 1) rt.fail(recio::Failure(file, "a spectrum without points"));
  for (std::int32_t I = 1; I <= s.NPTS; ++I)
    if (!std::isfinite(s.x(I)) || !std::isfinite(s.y(I)))
      rt.fail(recio::Failure(file, "point " + std::to_string(I) + " is not a finite number, which JCAMP-DX cannot hold"));

  const spectrum::Description& d = s.description;
  const bool even = spectrum::is_even(s);
  OrdinateScale sc;
  if (even) sc = choose_scale(s);
  const bool dif = even && sc.fits;

  recio::open(rt, unit, name, {.use = recio::Use::Write});
  Writer w(rt, unit);
  std::string title = printable(o.title);
  if (title.empty()) title = printable(d.title);
  if (title.empty()) title = printable(o.default_title);
  w.record("TITLE", title);
  w.record("JCAMP-DX", "4.24");
  w.record("DATA TYPE", data_type_of(d));
  w.record("ORIGIN", "spcconv " SPCCONV_VERSION);
  w.record("OWNER", "");
  if (d.date.known()) w.record("LONGDATE", long_date(d.date));
  if (!printable(d.instrument).empty()) w.record("SPECTROMETER/DATA SYSTEM", printable(d.instrument));
  if (!printable(d.resolution).empty()) w.record("RESOLUTION", printable(d.resolution));
  w.record("XUNITS", units(d.x_label, d.x_code, x_unit_words));
  w.record("YUNITS", units(d.y_label, d.y_code, y_unit_words));
  const LineAbscissae xs(s);
  w.record("XFACTOR", dif ? decimal_text(Decimal{1, xs.place}) : "1");
  w.record("YFACTOR", dif ? decimal_text(power_of_two(sc.power)) : "1");
  // An even axis's ends as the file gave them; stored abscissae's first and last.
  const spectrum::EvenAxis ends = spectrum::even_axis_of(s);
  w.record("FIRSTX", dif ? recio::shortest_text(ends.first.value) : recio::shortest_text(s.x(1)));
  w.record("LASTX", dif ? recio::shortest_text(ends.last.value) : recio::shortest_text(s.x(s.NPTS)));
  w.record("NPOINTS", integer_text(s.NPTS));
  w.record("FIRSTY", recio::shortest_text(s.y(1)));
  if (dif) {
    w.record("XYDATA", "(X++(Y..Y))");
    write_dif_table(w, sc, xs);
  } else {
    w.record("XYPOINTS", "(XY..XY)");
    write_pairs(w, s);
  }
  w.record("END", "");
  recio::close(rt, unit);
}

}  // namespace jcamp
