/*
 * Turns the records of a block and the data lines of one table into a spectrum. table_form reads
 * the variable list, table_setup gathers factors, axis ends, count and description, and a
 * TableReader built from that setup takes the data lines in file order until finish() checks the
 * count and builds the axis. Between lines the reader keeps the last ordinate and whether the next
 * line opens with a Y check. Bad input ends in Refusal::fail, and the code after such a call
 * counts on it not returning. finish() moves the spectrum out, so it is called once, after the
 * last line.
 */
#include "jcamp/tables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "jcamp/date_text.h"
#include "jcamp/description.h"
#include "spectrum/even_axis.h"
#include "spectrum/units.h"

namespace jcamp {
namespace {

// The position of a symbol in the block's SYMBOL list, or -1.
int symbol_index(const Block& b, std::string_view symbol) {
  // The list's items are squeezed and upper-cased before the comparison but symbol is not, so
  // callers pass it in that form already. An empty symbol is turned away here, since it would
  // otherwise match an empty item of the list.
  if (symbol.empty() || !b.given(Label::Symbol)) return -1;
  const std::vector<std::string_view> symbols = list_items(b.text(Label::Symbol));
  for (std::size_t i = 0; i < symbols.size(); ++i)
    if (squeezed_upper(symbols[i]) == symbol) return static_cast<int>(i);
  return -1;
}

// The line number travels with the text so that a refusal can point at the record the value came
// from.
struct Found {
  std::string_view text;
  std::int64_t line = 0;
};

// A value of the table: the page's own record, else the column's item of
// an NTUPLES list, else the block's record.
std::optional<Found> value_of(const Block& b, Label plain, Label list, int column) {
  if (b.in_page && b.page.given(plain)) return Found{b.page.text(plain), b.page.line(plain)};
  // A column of -1 skips the list; callers pass it with Label::Other where no NTUPLES list
  // applies.
  if (column >= 0 && b.given(list)) {
    const std::vector<std::string_view> items = list_items(b.text(list));
    // A list that is too short or has an empty item at this column falls through to the block's
    // record: in "0.1,,1" column 1 is empty, so the plain label's value is used.
    if (static_cast<std::size_t>(column) < items.size() && !items[static_cast<std::size_t>(column)].empty())
      return Found{items[static_cast<std::size_t>(column)], b.line(list)};
  }
  if (b.header.given(plain)) return Found{b.header.text(plain), b.header.line(plain)};
  return std::nullopt;
}

// An absent value gives nullopt and is the caller's to handle; a value that is present but
// unreadable is refused.
std::optional<Decimal> number_of(const std::optional<Found>& f, std::string_view what, const Refusal& refusal) {
  if (!f) return std::nullopt;
  Decimal d;
  if (!parse_decimal(f->text, d)) refusal.fail(std::string(what) + " is not a number", f->line, f->text);
  return d;
}

std::optional<std::int64_t> count_of(const std::optional<Found>& f, std::string_view what, const Refusal& refusal) {
  const std::optional<Decimal> d = number_of(f, what, refusal);
  if (!d) return std::nullopt;
  // A negative exponent must be used up by trailing zeros: m = 1638500 with e = -2 loses two zeros
  // and gives 16385, while m = 163855 with e = -1 is refused.
  std::int64_t n = d->m;
  // Written as a real (16385.000000000): the decimals must be zeros.
  for (int e = d->e; e < 0; ++e) {
    if (n % 10 != 0) refusal.fail(std::string(what) + " is not a whole number", f->line, f->text);
    n /= 10;
  }
  // A positive count too large for 64 bits becomes INT64_MAX, which the capacity check in
  // TableReader's constructor then refuses. Zero leaves the loop at once, whatever its exponent.
  for (int e = d->e; e > 0 && n != 0; --e)
    if (__builtin_mul_overflow(n, 10, &n)) n = INT64_MAX;
  if (n < 0) refusal.fail(std::string(what) + " is negative", f->line, f->text);
  return n;
}

std::string text_of(const Block& b, Label l) { return b.given(l) ? std::string(trimmed(b.text(l))) : std::string(); }

spectrum::Description description_of(const Block& b, const std::optional<Found>& xunits,
                                     const std::optional<Found>& yunits) {
  spectrum::Description d;
  d.title = text_of(b, Label::Title);
  const std::string data_type = b.given(Label::DataType) ? text_of(b, Label::DataType) : text_of(b, Label::NTuples);
  // Set before the units, because the choice of x_code below depends on the technique.
  d.technique = technique_of(data_type);
  if (xunits) {
    d.x_label = std::string(trimmed(xunits->text));
    d.x_code = spectrum::x_unit_code(d.x_label);
    if (d.x_code == 1 && d.technique == 11) d.x_code = 13;  // Raman shift
  }
  if (yunits) {
    d.y_label = std::string(trimmed(yunits->text));
    d.y_code = spectrum::y_unit_code(d.y_label);
  }
  // LONGDATE first, then DATE with TIME; --info shows every date record beside the date.
  if (b.given(Label::LongDate)) d.date = date_of(b.text(Label::LongDate));
  if (!d.date.known() && b.given(Label::Date)) d.date = date_of(b.text(Label::Date), b.text(Label::Time));
  // The text is gathered even when no date could be read from it, in the form "##DATE=...
  // ##TIME=...".
  for (auto [label, name] : {std::pair{Label::LongDate, "LONGDATE"}, {Label::Date, "DATE"}, {Label::Time, "TIME"}})
    if (b.given(label)) d.date_text += (d.date_text.empty() ? "##" : " ##") + std::string(name) + "=" + text_of(b, label);
  d.resolution = text_of(b, Label::Resolution);
  d.instrument = text_of(b, Label::Instrument);
  d.format = "JCAMP-DX";
  d.version = text_of(b, Label::JcampDx);  // "4.24", "5.01" as the file writes it
  // A copy, so that the records of a page are added for this table alone and the block's own list
  // stays as it is for the next page.
  RecordList records = b.records;
  if (b.in_page)
    for (const spectrum::Record& r : b.page_records.records()) records.set(r);
  d.records = records.records();
  // A date read is the description's: its records would state it twice.
  if (d.date.known())
    std::erase_if(d.records, [](const spectrum::Record& r) {
      return spectrum::same_label(r.label, "DATE") || spectrum::same_label(r.label, "TIME") ||
             spectrum::same_label(r.label, "LONGDATE");
    });
  return d;
}

// A decimal near enough for a check: m x 10^e in binary64, step by step.
double approximate(const Decimal& d) {
  // Each step below rounds, so the result can be off in its last bits. That is enough for
  // check_line_abscissa, which allows half a step; no stored ordinate or abscissa comes from here.
  double v = static_cast<double>(d.m);
  for (int e = d.e; e > 0 && e < 400; --e) v *= 10.0;
  for (int e = d.e; e < 0 && e > -400; ++e) v /= 10.0;
  return v;
}

// fault() is reached only for a fault other than Fine, so the empty text at the end is never
// shown.
const char* fault_reason(LineFault f) {
  switch (f) {
    case LineFault::BadCharacter: return "a character that no data line holds";
    case LineFault::TwoPoints: return "a number with two decimal points";
    case LineFault::NoDigits: return "a sign or a point without digits";
    case LineFault::MissingValue: return "a missing ordinate (?), which no output format keeps";
    case LineFault::RepeatTooLarge: return "a repeat count beyond any table";
    case LineFault::Fine: break;
  }
  return "";
}

}  // namespace

// Empty items keep their place, so that an index into one NTUPLES list means the same column in
// the others: "X, ,I" gives "X", "" and "I". An empty list gives one empty item. The items are
// views of the list's text and last no longer than it does.
std::vector<std::string_view> list_items(std::string_view list) {
  std::vector<std::string_view> items;
  for (std::size_t b = 0;;) {
    const std::size_t c = list.find(',', b);
    items.push_back(trimmed(list.substr(b, c == std::string_view::npos ? std::string_view::npos : c - b)));
    if (c == std::string_view::npos) break;
    b = c + 1;
  }
  return items;
}

TableForm table_form(std::string_view variable_list) {
  TableForm f;
  // Blanks and case are gone from here on, so the symbols cut from s can be handed to symbol_index
  // as they are.
  const std::string s = squeezed_upper(variable_list);
  if (s.empty() || s[0] != '(') return f;
  const std::size_t dots = s.find("..");
  if (dots == std::string::npos) return f;
  const std::size_t plus = s.find("++");
  if (plus != std::string::npos && plus < dots) {
    // (X++(Y..Y)): the abscissa's symbol, then the ordinate's.
    if (plus + 2 >= s.size() || s[plus + 2] != '(') return f;
    // For (X++(Y..Y)) plus is 2 and dots is 6, so the symbols are s[1] and s[5]. The bracket found
    // at plus + 2 means dots is at least plus + 3, so the length dots - plus - 3 cannot wrap below
    // zero.
    f.kind = TableForm::Even;
    f.x_symbol = s.substr(1, plus - 1);
    f.y_symbol = s.substr(plus + 3, dots - plus - 3);
    if (f.x_symbol.empty() || f.y_symbol.empty()) f.kind = TableForm::Unknown;
    return f;
  }
  // (XY..XY), (XYW..XYW): one letter a column.
  const std::string columns = s.substr(1, dots - 1);
  // A single column cannot hold both an abscissa and an ordinate, so the form is returned as it
  // began. This also keeps group at 2 or more, which tuple_line divides by.
  if (columns.size() < 2) return f;
  f.kind = TableForm::Tuples;
  f.x_symbol = columns.substr(0, 1);
  f.y_symbol = columns.substr(1, 1);
  // (XYW..XYW) gives a group of 3: tuple_line keeps the first two values of each tuple and passes
  // over the third.
  f.group = static_cast<int>(columns.size());
  return f;
}

// Whether the page stands for one value of a further independent variable, which makes its table a
// row of a grid. With SYMBOL X,Y,T and VAR_TYPE INDEPENDENT,DEPENDENT,INDEPENDENT, the page T=5
// finds column 2 and is a row. Without a type for the symbol, its name decides.
bool grid_row(const Block& b, const TableForm& form) {
  if (form.kind != TableForm::Even || !b.in_page || !b.page.given(Label::Page)) return false;
  const std::string_view page = b.page.text(Label::Page);
  const std::size_t eq = page.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string symbol = squeezed_upper(page.substr(0, eq));
  const int column = symbol_index(b, symbol);
  if (column >= 0 && b.given(Label::VarType)) {
    const std::vector<std::string_view> types = list_items(b.text(Label::VarType));
    if (static_cast<std::size_t>(column) < types.size()) return squeezed_upper(types[static_cast<std::size_t>(column)]) == "INDEPENDENT";
  }
  // A page of no symbol (##PAGE= =1) or of N numbers the pages.
  return !symbol.empty() && symbol != "N";
}

// True only when VAR_TYPE names exactly one independent column and it is the abscissa of this
// table.
bool one_independent_variable(const Block& b, const TableForm& form) {
  if (!b.given(Label::VarType)) return false;
  const std::vector<std::string_view> types = list_items(b.text(Label::VarType));
  int independent = 0, column = -1;
  for (std::size_t i = 0; i < types.size(); ++i)
    if (squeezed_upper(types[i]) == "INDEPENDENT") {
      ++independent;
      column = static_cast<int>(i);
    }
  // An x_symbol that is not in SYMBOL gives -1, which never equals column once an independent one
  // was found.
  return independent == 1 && column == symbol_index(b, form.x_symbol);
}

// Builds the note for a table that is one half of a complex spectrum, recognised by a VAR_NAME
// ending in REAL or IMAG for the ordinate. The result is empty unless another column's name ends
// in the opposite word.
std::string complex_part(const Block& b, const TableForm& form) {
  const int iy = symbol_index(b, form.y_symbol);
  if (iy < 0 || !b.given(Label::VarName)) return {};
  const std::vector<std::string_view> names = list_items(b.text(Label::VarName));
  if (static_cast<std::size_t>(iy) >= names.size()) return {};
  const std::string_view name = names[static_cast<std::size_t>(iy)];
  const bool real = squeezed_upper(name).ends_with("REAL");
  if (!real && !squeezed_upper(name).ends_with("IMAG")) return {};
  // The column's own name needs no test to skip it, since it ends in the other word.
  for (std::string_view other : names)
    if (squeezed_upper(other).ends_with(real ? "IMAG" : "REAL")) {
      const std::string ours = " (" + std::string(name) + ")", theirs = " (" + std::string(other) + ")";
      return real ? "the real part" + ours + " of a complex spectrum is read as the spectrum; the imaginary part" +
                        theirs + " is a table of its own"
                  : "the imaginary part" + ours + " of a complex spectrum is read as a spectrum; the real part" + theirs +
                        " is a table of its own";
    }
  return {};
}

TableSetup table_setup(const Block& b, const TableForm& form, std::int64_t line, std::string_view text,
                       const Refusal& refusal) {
  TableSetup t;
  t.form = form;
  t.line = line;
  t.text = std::string(text);
  const int ix = symbol_index(b, form.x_symbol), iy = symbol_index(b, form.y_symbol);
  std::optional<Found> npoints;
  // A missing factor leaves the value that TableSetup starts with.
  if (auto f = number_of(value_of(b, Label::XFactor, Label::Factor, ix), "XFACTOR", refusal)) t.xfactor = *f;
  if (auto f = number_of(value_of(b, Label::YFactor, Label::Factor, iy), "YFACTOR", refusal)) t.yfactor = *f;
  if (form.kind == TableForm::Even) {
    t.firstx = number_of(value_of(b, Label::FirstX, Label::First, ix), "FIRSTX", refusal);
    t.lastx = number_of(value_of(b, Label::LastX, Label::Last, ix), "LASTX", refusal);
    // DELTAX is looked at only without LASTX, so an unreadable DELTAX beside a LASTX refuses
    // nothing.
    if (!t.lastx) t.deltax = number_of(value_of(b, Label::DeltaX, Label::Other, -1), "DELTAX", refusal);
    // In NTUPLES the count is the VAR_DIM item of the abscissa's column, unless the page has an
    // NPOINTS of its own.
    npoints = value_of(b, Label::NPoints, Label::VarDim, ix);
    t.npoints = count_of(npoints, "NPOINTS", refusal);
    // Refused here, before any line is read, because check_line_abscissa and finish() dereference
    // firstx without a test.
    if (!t.firstx) refusal.fail("the table of " + form.y_symbol + " on an even axis has no FIRSTX", line, text);
  } else {
    npoints = value_of(b, Label::NPoints, Label::Other, -1);
    t.npoints = count_of(npoints, "NPOINTS", refusal);
  }
  // Kept as written for the constructor's message, since the number itself may have been capped at
  // INT64_MAX.
  if (npoints) t.npoints_text = std::string(trimmed(npoints->text));
  t.description = description_of(b, value_of(b, Label::XUnits, Label::Units, ix), value_of(b, Label::YUnits, Label::Units, iy));
  return t;
}

// limit_ is the smaller of what one spectrum may hold and what the file has left. With a file
// capacity of 100, a spectrum capacity of 60 and 70 points held before, it is 30; with 100 or more
// held before, it is 0.
TableReader::TableReader(TableSetup setup, const recio::Profile& profile, std::int64_t held_before,
                         const Refusal& refusal)
    : setup_(std::move(setup)),
      profile_(profile),
      held_before_(held_before),
      limit_(static_cast<std::int32_t>(std::clamp<std::int64_t>(profile.file_capacity() - held_before, 0, profile.capacity()))),
      refusal_(refusal),
      s_(profile.capacity()) {
  // Both checks come before reserve, whose cast to 32 bits needs a count known to be within the
  // limit.
  if (setup_.npoints && *setup_.npoints > profile_.capacity())
    refusal_.fail("NPOINTS is " + setup_.npoints_text + ": more than the " + std::to_string(profile_.capacity()) +
                      " points a spectrum may hold",
                  setup_.line, setup_.text);
  if (setup_.npoints && *setup_.npoints > limit_) too_many(setup_.line, setup_.text);
  // Room without memory: its pages are taken as the points come.
  if (setup_.npoints) s_.reserve(static_cast<std::int32_t>(*setup_.npoints));
  // An XFACTOR of 10^k scales each abscissa's digits to another place; any
  // other factor makes them binary values for the even-axis rule.
  Decimal f = setup_.xfactor;
  // Trailing zeros move into the exponent so that 0.10 (m = 10, e = -2) is seen as 10^-1. The test
  // for zero keeps a factor of 0 from looping forever.
  while (f.m != 0 && f.m % 10 == 0) {
    f.m /= 10;
    ++f.e;
  }
  // A factor of -1 times a power of ten counts too, since a sign moves no decimal place.
  x_places_ = f.m == 1 || f.m == -1;
  x_place_ = f.e;
}

// Names the limit that was met: the spectrum's own capacity, or the points left in the file after
// the earlier tables.
void TableReader::too_many(std::int64_t number, std::string_view raw) const {
  if (limit_ == profile_.capacity()) refusal_.fail("more than " + std::to_string(limit_) + " points", number, raw);
  refusal_.fail("more than the " + std::to_string(profile_.file_capacity()) + " points a file may hold in all its spectra (" +
                    std::to_string(held_before_) + " before this table)",
                number, raw);
}

void TableReader::fault(LineFault f, std::int64_t number, std::string_view raw) const {
  refusal_.fail(fault_reason(f), number, raw);
}

// body is what gets scanned; raw serves only to show the line in a refusal.
void TableReader::line(std::string_view body, std::int64_t number, std::string_view raw) {
  if (setup_.form.kind == TableForm::Even) even_line(body, number, raw);
  else tuple_line(body, number, raw);
}

void TableReader::add_ordinate(const Decimal& v, std::int64_t number, std::string_view raw) {
  // A failed Y check is reported only once a further point arrives, so a closing line that holds
  // nothing but a wrong check passes.
  if (check_failed_)
    refusal_.fail("the Y check fails: the line's first ordinate is not the last one of the line before", number, raw);
  // Tested before the growth below, which relies on count_ being under limit_: only then is the
  // new held_ larger than count_.
  if (count_ == limit_) too_many(number, raw);
  float y;
  if (to_float(v, setup_.yfactor, y, nearest_)) refusal_.fail("an ordinate beyond the range of single precision", number, raw);
  // The storage goes 0, 16, 32, 64 and so on, and stops at limit_.
  if (count_ == held_) {
    // Storage that doubles, so that no point grows it one element at a time
    // and a table of few points holds little.
    held_ = std::min<std::int64_t>(limit_, std::max<std::int64_t>(2 * std::int64_t{held_}, 16));
    s_.Y(held_) = 0.0f;
  }
  s_.Y(++count_) = y;
}

// Reads one line of an (X++(Y..Y)) table. If "1A0JK" gives 10, 11 and 13, it ends in a difference,
// so the next line must open with 13 again: "3A3J" checks the 13, adds no point for it, and then
// adds 14. Its abscissa 3 therefore belongs to point 3, already counted.
void TableReader::even_line(std::string_view body, std::int64_t number, std::string_view raw) {
  int tokens = 0;
  // Copied first, because check_next_ is set anew at the end of this line.
  const bool check = check_next_;
  check_failed_ = false;
  Decimal line_x;
  // The point the line's first ordinate is: the one before again where it is a Y check.
  const std::int64_t first_point = check ? count_ : count_ + 1;
  auto take = [&](const Token& tok) -> bool {
    if (tokens++ == 0) {  // the abscissa, a check the axis never takes
      if (tok.kind != Token::Value) refusal_.fail("a data line that does not begin with its abscissa", number, raw);
      line_x = tok.v;
      return true;
    }
    switch (tok.kind) {
      case Token::Value:
        // tokens already counts the abscissa, so 2 means the first ordinate of the line.
        if (tokens == 2 && check) {
          // The Y check: the last ordinate again, no new point. A repeat
          // count after it counts it as one occurrence.
          check_failed_ = !same_value(tok.v, last_);
          // Set to Value so that a repeat count after the check repeats the ordinate and does not
          // apply the last difference again.
          last_kind_ = Token::Value;
          return true;
        }
        add_ordinate(tok.v, number, raw);
        last_ = tok.v;
        have_last_ = true;
        last_kind_ = Token::Value;
        return true;
      case Token::Difference:
        if (!have_last_) refusal_.fail("a difference without a value before it", number, raw);
        // The sum is made on the decimals before YFACTOR is applied, so the rounding to single
        // precision in add_ordinate never builds up along a run of differences.
        if (!add(last_, tok.v, last_)) refusal_.fail("a value beyond 19 digits", number, raw);
        add_ordinate(last_, number, raw);
        last_difference_ = tok.v;
        last_kind_ = Token::Difference;
        return true;
      case Token::Repeat:
        if (tokens == 2) refusal_.fail("a repeat count without a value before it", number, raw);
        // Tested before the loop, so an absurd count is refused before it adds any points. The
        // value itself is the first occurrence: with a limit of 100 and 98 points held, a count of
        // 3 still fits and 4 does not.
        if (tok.count - 1 > limit_ - count_) too_many(number, raw);
        // After a difference the repeat applies it again: 10, then +1 with a count of 2, gives 10,
        // 11, 12. After a plain value it adds the same ordinate again.
        for (std::int64_t k = 1; k < tok.count; ++k) {
          if (last_kind_ == Token::Difference && !add(last_, last_difference_, last_))
            refusal_.fail("a value beyond 19 digits", number, raw);
          add_ordinate(last_, number, raw);
        }
        return true;
    }
    return true;
  };
  const LineFault f = scan_line(body.data(), body.data() + body.size(), take);
  if (f != LineFault::Fine) fault(f, number, raw);
  // A line with no ordinate leaves check_next_ alone, so a Y check that is due is still expected
  // on the line after it.
  if (tokens >= 2) {
    // A repeat leaves last_kind_ as it was, so a line ending in a repeated difference also calls
    // for a check.
    check_next_ = last_kind_ == Token::Difference;
    check_line_abscissa(line_x, first_point);
  }
  check_failed_ = false;  // a failed check on a line that adds no point is no matter
}

// Tests a line's abscissa against two readings of NPOINTS, for use if the table proves one point
// short: a step from NPOINTS as stated, or LASTX reached one point earlier. With FIRSTX 0, LASTX
// 10 and NPOINTS 11 the steps are 1 and 10/9, so point 8 lies at 7 or at about 7.78, and a line
// that begins with 7 rules out the second.
void TableReader::check_line_abscissa(const Decimal& x, std::int64_t I) {
  // At least 3 points are needed, since the second step divides by NPOINTS - 2.
  if (!setup_.npoints || *setup_.npoints < 3 || I < 1 || !(setup_.lastx || setup_.deltax)) return;
  if (!line_axis_) {
    const double n = static_cast<double>(*setup_.npoints), first = approximate(*setup_.firstx);
    const double span = setup_.lastx ? approximate(*setup_.lastx) - first : 0.0;
    line_axis_ = LineAxis{first, approximate(setup_.xfactor), setup_.lastx ? span / (n - 1) : approximate(*setup_.deltax),
                          span / (n - 2)};
  }
  const LineAxis& a = *line_axis_;
  const double at = approximate(x) * a.xfactor;
  auto names_point = [&](double step) {
    // Less than half a step away, so a rounded abscissa still names its point but not a neighbour.
    // fabs lets the axis run downwards.
    return std::fabs(at - (a.first + static_cast<double>(I - 1) * step)) < 0.5 * std::fabs(step);
  };
  // Each flag is and-ed with its old value, so one line that disagrees rules that reading out for
  // good.
  lines_on_stated_step_ = lines_on_stated_step_ && names_point(a.stated_step);
  lines_on_held_ends_ = setup_.lastx && lines_on_held_ends_ && names_point(a.held_step);
  ++checked_lines_;
}

// Exactly one reading must have survived every checked line. If both or neither did, the points
// cannot be placed and finish() refuses the count.
bool TableReader::one_point_short() const {
  return setup_.form.kind == TableForm::Even && setup_.npoints && count_ + 1 == *setup_.npoints && count_ >= 2 &&
         checked_lines_ > 0 && lines_on_stated_step_ != lines_on_held_ends_;
}

void TableReader::tuple_line(std::string_view body, std::int64_t number, std::string_view raw) {
  auto take = [&](const Token& tok) -> bool {
    if (tok.kind != Token::Value || tok.squeezed) refusal_.fail("an ASDF letter in a table of tuples", number, raw);
    // values_ runs on across lines, so a tuple may begin on one line and end on the next; x_ holds
    // its abscissa meanwhile.
    const std::int64_t column = values_++ % setup_.form.group;
    if (column == 0) {
      x_ = tok.v;
    } else if (column == 1) {
      if (count_ == limit_) too_many(number, raw);
      float x, y;
      if (to_float(x_, setup_.xfactor, x, nearest_) || to_float(tok.v, setup_.yfactor, y, nearest_))
        refusal_.fail("a value beyond the range of single precision", number, raw);
      ++count_;
      s_.X(count_) = x;
      s_.Y(count_) = y;
      // The decimal place of the abscissa's last digit after scaling: e = -2 under an XFACTOR of
      // 10^-1 gives place -3. One entry goes in for each point, for decide_axis in finish().
      places_.push_back(x_places_ ? spectrum::place_byte(x_.e + x_place_) : spectrum::kBinaryValue);
    }
    return true;
  };
  const LineFault f = scan_line(body.data(), body.data() + body.size(), take);
  if (f != LineFault::Fine) fault(f, number, raw);
}

spectrum::Spectrum TableReader::finish() {
  const std::string counted = std::to_string(count_) + (count_ == 1 ? " point" : " points");
  if (setup_.form.kind == TableForm::Tuples && values_ % setup_.form.group != 0)
    refusal_.fail("the table ends inside a tuple", setup_.line, setup_.text);
  // One point fewer than NPOINTS, as some writers count, is read where the
  // lines' abscissae tell where every point lies; any other count is damage.
  const bool short_one = setup_.npoints && *setup_.npoints != count_ && one_point_short();
  if (setup_.npoints && *setup_.npoints != count_ && !short_one)
    refusal_.fail("NPOINTS is " + std::to_string(*setup_.npoints) + " but the table holds " + counted, setup_.line,
                  setup_.text);
  // Needs LASTX: with DELTAX alone the last abscissa is worked out below from the points held, so
  // nothing has to be cut off.
  const bool last_missing = short_one && lines_on_stated_step_ && setup_.lastx;
  if (short_one)
    s_.notes.push_back("NPOINTS is " + std::to_string(*setup_.npoints) + " but the table holds " + counted +
                       ": its lines' abscissae place them " +
                       (lines_on_stated_step_ ? "on the axis of NPOINTS's step, whose last point the table lacks"
                                              : "from FIRSTX to LASTX, one fewer than NPOINTS counts"));
  // Must come before the tuple branch, which reads points 1 and count_.
  if (count_ == 0) refusal_.fail("the table holds no points", setup_.line, setup_.text);
  s_.NPTS = count_;
  s_.description = std::move(setup_.description);
  auto real = [&](const Decimal& d, float& out) {
    if (to_float(d, Decimal{1, 0}, out, nearest_)) refusal_.fail("an abscissa beyond the range of single precision", setup_.line, setup_.text);
  };
  // An end of the even axis: its decimal, and the binary64 value nearest to
  // it, which must be a normal one (so that the axis's exact arithmetic has
  // a bounded scale).
  auto end_of = [&](const Decimal& d) {
    spectrum::AxisEnd e{spectrum::nearest_double(spectrum::Decimal{d.m, d.e}), spectrum::Decimal{d.m, d.e}};
    // Zero itself is allowed; only a nonzero decimal whose binary64 value falls below the smallest
    // normal number is refused.
    if (d.m != 0 && !(std::fabs(e.value) >= DBL_MIN))
      refusal_.fail("an abscissa too close to zero for double precision", setup_.line, setup_.text);
    return e;
  };
  if (setup_.form.kind == TableForm::Tuples) {
    s_.axis = spectrum::Axis::Stored;
    s_.XFIRST = s_.x(1);
    s_.XLAST = s_.x(count_);
    spectrum::decide_axis(s_, places_);
    places_ = {};
    return std::move(s_);
  }
  // The even axis from FIRSTX and LASTX (DELTAX only without LASTX), their
  // decimals as written; the abscissae of the lines are never used.
  Decimal last = *setup_.firstx;
  // Without LASTX a single point needs no DELTAX, as its last abscissa is FIRSTX.
  if (setup_.lastx) {
    last = *setup_.lastx;
  } else if (count_ == 1) {
  } else if (setup_.deltax) {
    // The span is exact decimal arithmetic: FIRSTX 400 and DELTAX 0.5 (m = 5, e = -1) with 5
    // points give 20 x 10^-1, so the last abscissa is 402.
    Decimal span{0, setup_.deltax->e};
    if (__builtin_mul_overflow(setup_.deltax->m, static_cast<std::int64_t>(count_ - 1), &span.m) ||
        !add(*setup_.firstx, span, last))
      refusal_.fail("FIRSTX and DELTAX give an abscissa beyond 19 digits", setup_.line, setup_.text);
  } else {
    refusal_.fail("the table on an even axis has neither LASTX nor DELTAX", setup_.line, setup_.text);
  }
  real(*setup_.firstx, s_.XFIRST);
  real(last, s_.XLAST);
  s_.axis = spectrum::Axis::Even;
  s_.even = spectrum::EvenAxis{end_of(*setup_.firstx), end_of(last)};
  if (last_missing) {
    // The points of the NPOINTS axis that the table holds, as abscissae of
    // their own, on the straight axis they lie on.
    s_.NPTS = static_cast<std::int32_t>(*setup_.npoints);
    // The axis is filled for all NPOINTS points and then cut to those held, so the step stays the
    // stated one. FIRSTX 0, LASTX 10 and NPOINTS 11 with 10 points held give 0 to 9, and XLAST
    // becomes 9.
    s_.X(s_.NPTS) = 0.0f;
    spectrum::fill_exact_even_axis(refusal_.rt, s_);
    s_.NPTS = count_;
    s_.XLAST = s_.x(count_);
    s_.axis = spectrum::Axis::Stored;
    // The even axis still ends at LASTX, a point the table does not have, so it is dropped before
    // decide_axis looks at the stored abscissae.
    s_.even.reset();
    spectrum::decide_axis(s_);
    return std::move(s_);
  }
  spectrum::decide_axis(s_);
  s_.X(count_) = 0.0f;  // the abscissae's storage at once
  spectrum::fill_exact_even_axis(refusal_.rt, s_);
  return std::move(s_);
}

}  // namespace jcamp
