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

namespace recio {

class FreeFormReader {
 public:
  static constexpr std::size_t kMaxValue = 260;

  explicit FreeFormReader(RecordReader& r) : r_(r) {}
  // Reads values into the items until they are satisfied, a slash, end of
  // file or an error. The reader must be at the start of a read.
  ReadResult run(std::span<const Target> items);

 private:
  enum class Sep { Comma, Blank };
  enum class Kind { Plain, Quoted, Null, Real };

  int find_value(ItemKind k);
  // parse_plain_real reads at most 29 characters: with 32 left in the
  // window plain_real_at needs no check of the window's end.
  static constexpr std::ptrdiff_t kPlainRealRoom = 32;
  bool plain_real_at(const char* p);
  int read_quoted();
  int collect_plain();
  int take_separator();
  int store(const Target& t, bool& stored) const;
  static int bad_data(ItemKind k);

  RecordReader& r_;
  Sep sep_ = Sep::Comma;  // what ended the previous value (a comma before the first)
  bool slash_ = false;
  Kind kind_ = Kind::Plain;
  std::string value_;      // a value's text when it had to be collected
  std::string_view text_;  // the current value's text: in the record, or value_
  float real_ = 0.0f;      // a value that plain_real_at has converted already
  int repeat_left_ = 0;
};

}  // namespace recio
