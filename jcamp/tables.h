// The 1-D tables of a block: what their variable list says they hold, the
// header values they need, and the decoding of their data lines into a
// spectrum. A table of (X++(Y..Y)) holds ordinates on an even axis that
// FIRSTX, LASTX and NPOINTS define; a table of tuples ((XY..XY), (XYW..XYW))
// holds the abscissa and the ordinate of each point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jcamp/asdf.h"
#include "jcamp/block.h"
#include "jcamp/decimal.h"
#include "recio/runtime.h"
#include "recio/exact_decimal.h"
#include "recio/profile.h"
#include "spectrum/spectrum.h"

namespace jcamp {

struct TableForm {
  enum Kind : std::uint8_t { Unknown, Even, Tuples } kind = Unknown;
  std::string x_symbol, y_symbol;  // the columns, as NTUPLES lists name them
  int group = 2;                   // values a tuple holds
};
// "(X++(Y..Y))", "(X++(R..R)), XYDATA", "(XY..XY)", "(XYW..XYW), PEAKS"; a
// blank inside or a missing parenthesis at the end is no matter.
TableForm table_form(std::string_view variable_list);

// How a refusal names the file.
struct Refusal {
  recio::Runtime& rt;
  std::string_view name;
  [[noreturn]] void fail(std::string reason, std::int64_t line = 0, std::string_view text = {}) const {
    rt.fail(recio::Failure(std::string(name), std::move(reason), line, std::string(text)));
  }
};

// The values a table takes from its block, read when the table begins.
struct TableSetup {
  TableForm form;
  std::int64_t line = 0;  // the table's record
  std::string text;
  Decimal xfactor{1, 0}, yfactor{1, 0};
  std::optional<Decimal> firstx, lastx, deltax;
  std::optional<std::int64_t> npoints;
  std::string npoints_text;  // as the file writes it, for a refusal that names it
  spectrum::Description description;
};
// Refuses a value the table needs that is no number, and an even table
// without FIRSTX.
TableSetup table_setup(const Block& b, const TableForm& form, std::int64_t line, std::string_view text,
                       const Refusal& refusal);
// Whether the table is a row of a 2-D grid: an even table on a page that an
// independent variable names (##PAGE= F1=7.76 over (F2++(Y..Y))).
bool grid_row(const Block& b, const TableForm& form);

// Whether the block's variables hold one independent variable, the table's
// abscissa: its VAR_TYPE lists one INDEPENDENT, of the table's first symbol.
bool one_independent_variable(const Block& b, const TableForm& form);
// For a table of the real or the imaginary part of a complex spectrum (its
// VAR_NAME ends in REAL or IMAG, and another one in the other), the note
// that says which part is read; empty for any other table.
std::string complex_part(const Block& b, const TableForm& form);

// Decodes the data lines of one table into a spectrum, with at most
// profile.capacity() points, and no more than profile.file_capacity() leaves after
// the `held_before` points of the spectra taken before it. Its storage grows
// with the points it holds.
class TableReader {
 public:
  TableReader(TableSetup setup, const recio::Profile& profile, std::int64_t held_before, const Refusal& refusal);

  // One data line: its text without the comment, and as the file has it.
  void line(std::string_view body, std::int64_t number, std::string_view raw);
  // The end of the table: the count checked, the axis made. The spectrum is
  // then complete.
  spectrum::Spectrum finish();

 private:
  void even_line(std::string_view body, std::int64_t number, std::string_view raw);
  void tuple_line(std::string_view body, std::int64_t number, std::string_view raw);
  void add_ordinate(const Decimal& v, std::int64_t number, std::string_view raw);
  void check_line_abscissa(const Decimal& x, std::int64_t I);
  bool one_point_short() const;
  [[noreturn]] void fault(LineFault f, std::int64_t number, std::string_view raw) const;
  // More points than the table may hold.
  [[noreturn]] void too_many(std::int64_t number, std::string_view raw) const;

  TableSetup setup_;
  recio::Profile profile_;
  std::int64_t held_before_;
  std::int32_t limit_;  // the points this table may hold
  Refusal refusal_;
  // Whether binary64 arithmetic rounds to nearest, as the whole table is read.
  const bool nearest_ = recio::double_rounds_to_nearest();
  spectrum::Spectrum s_;
  std::int32_t count_ = 0;
  std::int32_t held_ = 0;  // ordinates the spectrum's storage holds
  // Even tables: the value before and how it was made.
  Decimal last_, last_difference_;
  bool have_last_ = false;
  Token::Kind last_kind_ = Token::Value;
  bool check_next_ = false;  // the line before ended with a difference
  bool check_failed_ = false;
  // The lines' abscissae, checked for a table that may hold one point fewer
  // than NPOINTS: whether every line's names the point it begins with (nearer
  // to it than half a step) on the axis of NPOINTS's step, whose last point
  // the table then lacks, and on the axis from FIRSTX to LASTX through the
  // points held, NPOINTS then one too many.
  bool lines_on_stated_step_ = true, lines_on_held_ends_ = true;
  std::int64_t checked_lines_ = 0;
  // The header's values that check takes, approximated once for the table.
  struct LineAxis {
    double first, xfactor, stated_step, held_step;
  };
  std::optional<LineAxis> line_axis_;
  // Tuples.
  std::int64_t values_ = 0;
  Decimal x_;
  int x_place_ = 0;                 // XFACTOR = 10^x_place_, when it is a power of ten
  bool x_places_ = false;           // whether it is: the abscissae are then decimals of known places
  std::vector<std::int8_t> places_;  // of each abscissa's last digit, for the even-axis rule
};

}  // namespace jcamp
