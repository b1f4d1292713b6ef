// The free-form reader over a unit's records: values found by their separators
// (blanks, commas, line ends, a slash that ends the read), nulls, repeat counts
// and quoted texts, each value stored into its item as soon as it is read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "recio/items.h"
#include "recio/read.h"
#include "recio/record_reader.h"
#include "recio/value_parse.h"

namespace recio {

// Where take_plain_lines puts the values of the lines it takes, and how it
// reads them.
struct PlainLines {
  int per_line = 2;          // the values of a line, 1 to 6
  std::span<float> values;   // line j's value k at per_line * j + k: as many lines as fit
  std::span<int> places;     // the decimal place of each value's last digit, where not empty
  Rounding rounding = Rounding::Extended;
};

// The plain lines that follow, taken in one pass over the reader's window
// without a statement each: lines of blanks, per_line plain reals (see
// parse_plain_real) apart by blanks or one comma among them, blanks and
// the line end. Their values are those that a free-form read of per_line
// items stores from such a line, read across lines (read_free) or bounded by
// it (read_line), and the reader goes on after them with its line count as
// after those reads. It stops before the first line that is anything else
// or does not lie whole in the window, leaving that line to the statement:
// every result and every report then comes from the general path. A reader
// in a record (read_line leaves it there) first skips its rest where that
// lies in the window. Returns how many lines it took.
std::int32_t take_plain_lines(RecordReader& r, const PlainLines& lines);

class FreeFormReader {
 public:
  static constexpr std::size_t kMaxValue = 260;

  // A read bounded by one line takes its values from the current record only:
  // its end ends the read, a null value or a slash is no number, the result
  // tells whether the line holds more values than the items, and each value
  // is rounded once (the command line's reading).
  explicit FreeFormReader(RecordReader& r, bool line_bound = false) : r_(r), line_bound_(line_bound) {}
  // Reads values into the items until they are satisfied, a slash, end of
  // file or an error. The reader must be at the start of a read.
  ReadResult run(std::span<const Target> items);

 private:
  enum class Sep { Comma, Blank };
  enum class Kind { Plain, Quoted, Null, Real, LineEnd };

  Status find_value(ItemKind k);
  bool plain_real_at(const char* p, const char* e);
  Status read_quoted();
  Status collect_plain();
  Status take_separator();
  bool value_follows();
  Rounding rounding() const { return line_bound_ ? Rounding::Once : Rounding::Extended; }
  Status store(const Target& t, bool& stored) const;
  static Status bad_data(ItemKind k);

  RecordReader& r_;
  bool line_bound_;
  Sep sep_ = Sep::Comma;  // what ended the previous value (a comma before the first)
  bool slash_ = false;
  Kind kind_ = Kind::Plain;
  std::string value_;      // a value's text when it had to be collected
  std::string_view text_;  // the current value's text: in the record, or value_
  float real_ = 0.0f;      // a value that plain_real_at has converted already
  int real_place_ = 0;     // the decimal exponent of its last digit
  int repeat_left_ = 0;
};

}  // namespace recio
