#include "jcamp/jcamp_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "jcamp/description.h"
#include "jcamp/labels.h"
#include "jcamp/ordinate_scale.h"
#include "recio/exact_decimal.h"
#include "recio/field_edit.h"
#include "recio/file_statements.h"
#include "recio/shortest.h"
#include "recio/text.h"
#include "recio/text_characters.h"
#include "recio/write.h"
#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"
#include "spectrum/units.h"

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

// A text as a value of a record: one line (control characters become
// blanks), no comment in it ($$ begins one, and JCAMP-DX has no escape for
// it: a $ after a $ gets a blank before it), and no blanks at its ends,
// which every reader drops.
std::string value_text(std::string_view s) {
  std::string t;
  for (char c : recio::controls_as_blanks(s)) {
    if (c == '$' && !t.empty() && t.back() == '$') t += ' ';
    t += c;
  }
  return std::string(recio::trim_blanks(t));
}

// Where a line of a value may end and the next go on, for the value's rest
// `v`: the line ends before v[p], and the next begins `skip` blanks later. A
// reader joins the lines with one blank, so a break at a single blank reads
// back as the value, one at a run of blanks reads back with one blank, and
// one inside a word with a blank there. The next line never begins with a
// blank or a # (a line that begins with ## after blanks is a record), nor
// inside a UTF-8 sequence.
struct Break {
  std::size_t p = 0, skip = 0;
};
std::optional<Break> break_at(std::string_view v, std::size_t p) {
  if (p == 0 || p >= v.size() || v[p - 1] == ' ') return std::nullopt;
  const std::size_t next = std::min(v.find_first_not_of(' ', p), v.size());
  if (next == v.size()) return std::nullopt;
  const auto c = static_cast<unsigned char>(v[next]);
  if (c == '#' || (c & 0xC0) == 0x80) return std::nullopt;
  return Break{p, next - p};
}

// The break of a line of `room` characters: the last one within it at a
// single blank, else at a run of blanks, else inside a word; else the first
// one beyond it; none when the value cannot be broken at all (it stays on
// one line).
std::optional<Break> line_break(std::string_view v, std::size_t room) {
  const std::size_t last = std::min(room, v.size() - 1);
  for (std::size_t skip : {std::size_t{1}, std::size_t{2}, std::size_t{0}})
    for (std::size_t p = last; p > 0; --p)
      if (std::optional<Break> b = break_at(v, p); b && std::min<std::size_t>(b->skip, 2) == skip) return b;
  for (std::size_t p = last + 1; p < v.size(); ++p)
    if (std::optional<Break> b = break_at(v, p)) return b;
  return std::nullopt;
}

// Whether a record of the source goes into the file as it stands: not one
// the writer computes, nor ORIGIN and OWNER (written in their place above),
// nor a date record where a date was read, which LONGDATE states (so that no
// date is written twice, or two ways).
bool carried(const spectrum::Record& r, const spectrum::Description& d) {
  if (computed(r.label) || spectrum::same_label(r.label, "ORIGIN") || spectrum::same_label(r.label, "OWNER")) return false;
  const bool date = spectrum::same_label(r.label, "DATE") || spectrum::same_label(r.label, "TIME") ||
                    spectrum::same_label(r.label, "LONGDATE");
  return !(date && d.date.known());
}

// A label as a record line can hold it: one line, no comment in it, no = (a
// reader's label ends at the first), no blanks at its ends.
std::string label_text(std::string_view label) {
  std::string t = value_text(label);
  for (char& c : t)
    if (c == '=') c = ' ';
  return std::string(recio::trim_blanks(t));
}

class Writer {
 public:
  Writer(recio::Runtime& rt, int unit) : rt_(rt), unit_(unit) {}

  // ##LABEL=value, the value as value_text makes it; a long one goes on
  // over further lines (see line_break).
  void record(std::string_view label, std::string_view value) {
    const std::string head = "##" + std::string(label) + "=";
    const std::string text = value_text(value);
    std::string_view rest = text;
    std::string_view first = head;
    std::size_t room = kLineLength - std::min(kLineLength, head.size());
    for (;;) {
      std::optional<Break> b;
      if (rest.size() > room) b = line_break(rest, room);
      const std::size_t cut = b ? b->p : rest.size();
      recio::write_formatted(rt_, unit_, kRecord, {first, rest.substr(0, cut)});
      if (!b) return;
      rest.remove_prefix(cut + b->skip);
      first = {};
      room = kLineLength;
    }
  }
  void line(std::string_view text) { recio::write_formatted(rt_, unit_, kLine, {text}); }

 private:
  recio::Runtime& rt_;
  int unit_;
};

// XUNITS or YUNITS: the file's own words, else the code's; a unit nobody
// stated is ARBITRARY UNITS, JCAMP-DX's word for none.
std::string units(const std::string& label, const std::optional<std::uint8_t>& code,
                  std::string_view (*words)(std::uint8_t)) {
  if (!value_text(label).empty()) return label;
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

void write_jcamp(recio::Runtime& rt, int unit, const recio::Endpoint& endpoint, const spectrum::Spectrum& s,
                 const JcampOptions& o) {
  const std::string& file = endpoint.name();
  if (s.NPTS < 1) rt.fail(recio::Failure(file, "a spectrum without points"));
  for (std::int32_t I = 1; I <= s.NPTS; ++I)
    if (!std::isfinite(s.x(I)) || !std::isfinite(s.y(I)))
      rt.fail(recio::Failure(file, "point " + std::to_string(I) + " is not a finite number, which JCAMP-DX cannot hold"));

  const spectrum::Description& d = s.description;
  const bool even = spectrum::is_even(s);
  OrdinateScale sc;
  if (even) sc = choose_scale(s);
  const bool dif = even && sc.fits;

  recio::open(rt, unit, endpoint, {.use = recio::Use::Write});
  Writer w(rt, unit);
  std::string_view title = o.title;
  if (value_text(title).empty()) title = d.title;
  if (value_text(title).empty()) title = o.default_title;
  w.record("TITLE", title);
  w.record("JCAMP-DX", "4.24");
  w.record("DATA TYPE", data_type_of(d));
  // Where the data came from and who owns them as the source says, else the
  // program that made the file and an owner nobody named.
  const spectrum::Record* origin = spectrum::find_record(d.records, "ORIGIN");
  const spectrum::Record* owner = spectrum::find_record(d.records, "OWNER");
  w.record("ORIGIN", origin ? std::string_view(origin->value) : std::string_view("spcconv " SPCCONV_VERSION));
  w.record("OWNER", owner ? std::string_view(owner->value) : std::string_view());
  if (d.date.known()) w.record("LONGDATE", long_date(d.date));
  if (!value_text(d.instrument).empty()) w.record("SPECTROMETER/DATA SYSTEM", d.instrument);
  if (!value_text(d.resolution).empty()) w.record("RESOLUTION", d.resolution);
  for (const spectrum::Record& r : d.records)
    if (carried(r, d)) w.record(label_text(r.label), r.value);
  w.record("XUNITS", units(d.x_label, d.x_code, spectrum::x_unit_jcamp_words));
  w.record("YUNITS", units(d.y_label, d.y_code, spectrum::y_unit_jcamp_words));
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
