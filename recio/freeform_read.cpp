#include "recio/freeform_read.h"

#include <algorithm>
#include <cstring>

#include "recio/program_end.h"
#include "recio/value_parse.h"

namespace recio {
namespace {

constexpr std::size_t kMaxQuoted = 1024;  // longer than any text item

bool ends_plain(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '/' || c == '*' || c == '\r' || c == '\n';
}

bool is_separator(int c) {
  return c == RecordReader::kEndOfRecord || c == ' ' || c == '\t' || c == ',' || c == '/';
}

}  // namespace

int FreeFormReader::bad_data(ItemKind k) {
  switch (k) {
    case ItemKind::Integer: return kErrInvalidInteger;
    case ItemKind::Real: return kErrInvalidReal;
    case ItemKind::Text: return kErrTextWithoutApostrophes;
  }
  return kErrInvalidReal;
}

ReadResult FreeFormReader::run(std::span<const Target> items) {
  ReadResult res;
  if (items.empty()) return res;
  if (r_.begin_record() != kOk) return {kEndOfFile, 0};
  for (const Target& t : items) {
    if (repeat_left_ > 0) {
      --repeat_left_;
    } else {
      if (slash_) break;
      if (int e = find_value(t.kind)) return {e, res.stored};
    }
    if (kind_ != Kind::Null) {
      bool stored = false;
      if (int e = store(t, stored)) return {e, res.stored};
      if (stored) ++res.stored;
    }
    if (slash_ && repeat_left_ == 0) break;
  }
  return res;
}

// Moves to the next value for an item of kind k: skips blanks and line ends,
// takes a lone comma as a null value and a slash as the end of the read, and
// collects the value with its repeat count. Returns 0 or an error.
int FreeFormReader::find_value(ItemKind k) {
  int c;
  for (;;) {
    c = r_.peek();
    if (c == RecordReader::kEndOfRecord) {
      r_.end_record();
      if (r_.begin_record() != kOk) return kEndOfFile;
      continue;
    }
    if (c == ' ' || c == '\t') {
      r_.advance();
      continue;
    }
    if (c == ',') {
      r_.advance();
      if (sep_ == Sep::Blank) {  // the comma belongs to the blanks before it
        sep_ = Sep::Comma;
        continue;
      }
      kind_ = Kind::Null;
      return kOk;
    }
    if (c == '/') {
      r_.advance();
      slash_ = true;
      kind_ = Kind::Null;
      return kOk;
    }
    break;
  }
  if (c == '\'') return k == ItemKind::Text ? read_quoted() : kErrQuotedForNumber;
  if (c == '(') return k == ItemKind::Text ? kErrTextWithoutApostrophes : kErrQuotedForNumber;
  if (collect_plain() != kOk) return bad_data(k);
  if (r_.peek() == '*') {
    r_.advance();
    std::int32_t count = 0;
    int e = value_.empty() ? kErrInvalidInteger : parse_integer(value_, count);
    if (e == kErrIntegerOverflow) return kErrRepeatCount;
    if (e != kOk) return kErrInvalidInteger;
    if (count < 1 || count > 65535) return kErrRepeatCount;
    repeat_left_ = count - 1;
    c = r_.peek();
    if (is_separator(c)) {
      kind_ = Kind::Null;
      return take_separator();
    }
    if (c == '\'') return k == ItemKind::Text ? read_quoted() : kErrQuotedForNumber;
    if (c == '(') return k == ItemKind::Text ? kErrTextWithoutApostrophes : kErrQuotedForNumber;
    if (collect_plain() != kOk) return bad_data(k);
    if (r_.peek() == '*') return kErrSecondAsterisk;
  }
  kind_ = Kind::Plain;
  return take_separator();
}

// Collects an unquoted value up to its separator (or an asterisk) into value_.
// Fails when it grows beyond the 260 characters that a value may have.
int FreeFormReader::collect_plain() {
  value_.clear();
  for (;;) {
    const char* p = r_.pos();
    const char* e = r_.window_end();
    const char* q = p;
    while (q < e && !ends_plain(*q)) ++q;
    value_.append(p, static_cast<std::size_t>(q - p));
    r_.set_pos(q);
    if (value_.size() > kMaxValue) return kErrInvalidReal;
    if (q < e) return kOk;
    if (r_.peek() == RecordReader::kEndOfRecord) return kOk;  // refilled, or the record ended
  }
}

// A quoted text: up to the closing apostrophe, two apostrophes standing for
// one. At a line end the text goes on in the next record, whose first
// character is skipped.
int FreeFormReader::read_quoted() {
  r_.advance();
  value_.clear();
  for (;;) {
    int c = r_.peek();
    if (c == RecordReader::kEndOfRecord) {
      r_.end_record();
      if (r_.begin_record() != kOk) return kEndOfFile;
      if (r_.peek() != RecordReader::kEndOfRecord) r_.advance();
      continue;
    }
    r_.advance();
    if (c == '\'') {
      if (r_.peek() != '\'') break;
      r_.advance();
    }
    if (value_.size() < kMaxQuoted) value_.push_back(static_cast<char>(c));
  }
  kind_ = Kind::Quoted;
  // Whatever follows the closing apostrophe is its separator.
  int c = r_.peek();
  if (c != RecordReader::kEndOfRecord && c != ',' && c != '/' && c != ' ' && c != '\t') {
    r_.advance();
    sep_ = Sep::Blank;
    return kOk;
  }
  return take_separator();
}

// Consumes the separator that ends a value. A line end is left for the next
// value's search (or skipped with the rest of the record at the end of the read).
int FreeFormReader::take_separator() {
  int c = r_.peek();
  if (c == RecordReader::kEndOfRecord || c == ' ' || c == '\t') {
    if (c != RecordReader::kEndOfRecord) r_.advance();
    sep_ = Sep::Blank;
  } else if (c == ',') {
    r_.advance();
    sep_ = Sep::Comma;
  } else if (c == '/') {
    r_.advance();
    slash_ = true;
  }
  return kOk;
}

int FreeFormReader::store(const Target& t, bool& stored) const {
  switch (t.kind) {
    case ItemKind::Integer: {
      if (kind_ == Kind::Quoted) return kErrQuotedForNumber;
      std::int32_t v;
      if (int e = parse_integer(value_, v)) return e;
      t.integer() = v;
      break;
    }
    case ItemKind::Real: {
      if (kind_ == Kind::Quoted) return kErrQuotedForNumber;
      float v;
      if (int e = parse_real(value_, v)) return e;
      t.real() = v;
      break;
    }
    case ItemKind::Text: {
      if (kind_ == Kind::Plain) return kErrTextWithoutApostrophes;
      if (value_.empty()) return kOk;  // '' leaves the item as it was
      std::size_t n = std::min(value_.size(), t.len);
      std::memcpy(t.chars(), value_.data(), n);
      std::memset(t.chars() + n, ' ', t.len - n);
      break;
    }
  }
  stored = true;
  return kOk;
}

ReadResult settle_read(ReadResult r, OnFailure on, std::string_view name) {
  if (r.status == kOk) return r;
  if (r.status == kEndOfFile) {
    if (on != OnFailure::Stop) return r;
    fatal(kErrEndOfFile, Statement::Read, name);
  }
  if (on == OnFailure::ReportAll) return r;
  fatal(r.status, Statement::Read, name);
}

ReadResult read_free(int unit, std::span<const Target> items, OnFailure on) {
  UnitTable& t = UnitTable::get();
  RecordReader& r = t.begin_read(unit);
  ReadResult res = FreeFormReader(r).run(items);
  t.end_read(unit);
  return settle_read(res, on, t.name_of(unit));
}

}  // namespace recio
