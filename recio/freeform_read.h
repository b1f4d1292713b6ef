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
  // parse_plain_real reads at most 29 characters: with 32 left in the
  // window plain_real_at needs no check of the window's end.
  static constexpr std::ptrdiff_t kPlainRealRoom = 32;
  bool plain_real_at(const char* p);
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
