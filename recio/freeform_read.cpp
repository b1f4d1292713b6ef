#include "recio/freeform_read.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "recio/read_statement.h"
#include "recio/value_parse.h"

namespace recio {
namespace {

constexpr std::size_t kMaxQuoted = FileName::kKept;  // what the longest text item keeps

// The characters that end an unquoted value (or make it a repeat count).
constexpr auto kEndsPlain = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {' ', '\t', ',', '/', '*', '\r', '\n'}) t[c] = true;
  return t;
}();

bool ends_plain(char c) { return kEndsPlain[static_cast<unsigned char>(c)]; }

bool is_separator(int c) {
  return c == RecordReader::kEndOfRecord || c == ' ' || c == '\t' || c == ',' || c == '/';
}

}  // namespace

Status FreeFormReader::bad_data(ItemKind k) {
  switch (k) {
    case ItemKind::Integer: return Condition::InvalidInteger;
    case ItemKind::Real: return Condition::InvalidReal;
    case ItemKind::Text: return Condition::TextWithoutApostrophes;
  }
  return Condition::InvalidReal;
}

ReadResult FreeFormReader::run(std::span<const Target> items) {
  ReadResult res;
  if (items.empty()) return res;
  if (!r_.begin_record().ok()) return {kEndOfFile, 0};
  for (const Target& t : items) {
    if (repeat_left_ > 0) {
      --repeat_left_;
    } else {
      if (slash_) break;
      if (Status e = find_value(t.kind)) return {e, res.stored};
      if (kind_ == Kind::LineEnd) return res;
    }
    if (kind_ != Kind::Null) {
      bool stored = false;
      if (Status e = store(t, stored)) return {e, res.stored};
      if (stored) ++res.stored;
    }
    if (slash_ && repeat_left_ == 0) break;
  }
  if (line_bound_) res.more_on_line = repeat_left_ > 0 || value_follows();
  return res;
}

// After the last item of a read bounded by its line: whether anything but
// blanks (and the comma of a separator) is left on the line.
bool FreeFormReader::value_follows() {
  for (int c; (c = r_.peek()) != RecordReader::kEndOfRecord; r_.advance()) {
    if (c == ' ' || c == '\t') continue;
    if (c == ',' && sep_ == Sep::Blank) {
      sep_ = Sep::Comma;
      continue;
    }
    return true;
  }
  return false;
}

// Moves to the next value for an item of kind k: skips blanks and line ends,
// takes a lone comma as a null value and a slash as the end of the read, and
// collects the value with its repeat count. Returns 0 or an error.
Status FreeFormReader::find_value(ItemKind k) {
  if (k == ItemKind::Real) {  // the common case first: a plain number after blanks
    const char* p = r_.pos();
    const char* const e = r_.window_end();
    while (p < e && *p == ' ') ++p;
    if (plain_real_at(p, e)) return take_separator();
  }
  int c;
  for (;;) {
    const char* p = r_.pos();
    const char* e = r_.window_end();
    while (p < e && (*p == ' ' || *p == '\t')) ++p;
    r_.set_pos(p);
    c = r_.peek();
    if (c == RecordReader::kEndOfRecord) {
      if (line_bound_) {
        kind_ = Kind::LineEnd;
        return kOk;
      }
      r_.end_record();
      if (!r_.begin_record().ok()) return kEndOfFile;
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
      if (line_bound_) return bad_data(k);  // a line's values are all given
      kind_ = Kind::Null;
      return kOk;
    }
    if (c == '/') {
      if (line_bound_) return bad_data(k);
      r_.advance();
      slash_ = true;
      kind_ = Kind::Null;
      return kOk;
    }
    break;
  }
  // A quoted text is read to its end whatever the item: for a number it is
  // the wrong kind only once it is complete (store says so), and a file that
  // ends inside it ends the read.
  if (c == '\'') return read_quoted();
  if (c == '(') return k == ItemKind::Text ? Condition::TextWithoutApostrophes : Condition::QuotedForNumber;
  if (collect_plain()) return bad_data(k);
  if (r_.peek() == '*') {
    r_.advance();
    std::int32_t count = 0;
    Status e = text_.empty() ? Status(Condition::InvalidInteger) : parse_integer(text_, count);
    if (e == Condition::IntegerOverflow) return Condition::RepeatCount;
    if (e) return Condition::InvalidInteger;
    if (count < 1 || count > 65535) return Condition::RepeatCount;
    repeat_left_ = count - 1;
    c = r_.peek();
    if (is_separator(c)) {
      kind_ = Kind::Null;
      return take_separator();
    }
    if (c == '\'') return read_quoted();
    if (c == '(') return k == ItemKind::Text ? Condition::TextWithoutApostrophes : Condition::QuotedForNumber;
    if (collect_plain()) return bad_data(k);
    if (r_.peek() == '*') return Condition::SecondAsterisk;
  }
  kind_ = Kind::Plain;
  return take_separator();
}

// A plain number (see parse_plain_real) ended by a separator in the window
// [p, e) is stored as it stands; anything else, a repeat count, bad data or
// a value that may go on in the next window among them, is left to the
// general path.
bool FreeFormReader::plain_real_at(const char* p, const char* e) {
  const char* q = parse_plain_real(p, e, real_, &real_place_, rounding());
  if (!q || q == e) return false;
  const char c = *q;
  if (c != ' ' && c != ',' && c != '\r' && c != '\n' && c != '\t' && c != '/') return false;
  r_.set_pos(q);  // the blanks before the value and the value
  kind_ = Kind::Real;
  return true;
}

// Finds an unquoted value up to its separator (or an asterisk). A value that
// ends inside the reader's window is used where it stands; one that crosses
// windows is collected into value_. Fails beyond the 260 characters that a
// value may have.
Status FreeFormReader::collect_plain() {
  const char* p = r_.pos();
  const char* e = r_.window_end();
  const char* q = p;
  while (q < e && !ends_plain(*q)) ++q;
  r_.set_pos(q);
  if (q < e) {
    text_ = std::string_view(p, static_cast<std::size_t>(q - p));
    return text_.size() > kMaxValue ? Status(Condition::InvalidReal) : kOk;
  }
  value_.assign(p, static_cast<std::size_t>(q - p));
  while (r_.peek() != RecordReader::kEndOfRecord) {  // refilled: the value goes on
    p = r_.pos();
    e = r_.window_end();
    q = p;
    while (q < e && !ends_plain(*q)) ++q;
    value_.append(p, static_cast<std::size_t>(q - p));
    r_.set_pos(q);
    if (value_.size() > kMaxValue) return Condition::InvalidReal;
    if (q < e) break;
  }
  text_ = value_;
  return value_.size() > kMaxValue ? Status(Condition::InvalidReal) : kOk;
}

// A quoted text: up to the closing apostrophe, two apostrophes standing for
// one. At a line end the text goes on in the next record, whose first
// character is skipped.
Status FreeFormReader::read_quoted() {
  r_.advance();
  value_.clear();
  for (;;) {
    int c = r_.peek();
    if (c == RecordReader::kEndOfRecord) {
      r_.end_record();
      if (!r_.begin_record().ok()) return kEndOfFile;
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
  text_ = value_;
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
Status FreeFormReader::take_separator() {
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

Status FreeFormReader::store(const Target& t, bool& stored) const {
  switch (t.kind) {
    case ItemKind::Integer: {
      if (kind_ == Kind::Quoted) return Condition::QuotedForNumber;
      std::int32_t v;
      if (Status e = parse_integer(text_, v)) return e;
      t.integer() = v;
      break;
    }
    case ItemKind::Real: {
      if (kind_ == Kind::Real) {
        t.real() = real_;
        if (t.place) *t.place = real_place_;
        break;
      }
      if (kind_ == Kind::Quoted) return Condition::QuotedForNumber;
      float v;
      if (Status e = parse_real(text_, v, -1, t.place, rounding())) return e;
      t.real() = v;
      break;
    }
    case ItemKind::Text: {
      if (kind_ == Kind::Plain) return Condition::TextWithoutApostrophes;
      if (text_.empty()) return kOk;  // '' leaves the item as it was
      t.store_text(text_);
      break;
    }
  }
  stored = true;
  return kOk;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// One plain line from p, its values and places stored: the position after
// its line end, or nullptr when the line is not plain or runs past e.
const char* plain_line(const char* p, const char* e, const PlainLines& how, float* v, int* place) {
  while (p < e && is_blank(*p)) ++p;
  for (int k = 0;; ++k) {
    const char* const end = parse_plain_real(p, e, v[k], &place[k], how.rounding);
    if (!end || end == e) return nullptr;  // not plain, or it may go on past the window
    p = end;
    while (p < e && is_blank(*p)) ++p;
    if (k + 1 == how.per_line) break;
    if (p < e && *p == ',') {
      ++p;
      while (p < e && is_blank(*p)) ++p;
    }
    if (p == end) return nullptr;  // no separator: the value runs on
  }
  if (p < e && *p == '\n') return p + 1;
  if (e - p >= 2 && p[0] == '\r' && p[1] == '\n') return p + 2;
  return nullptr;
}

}  // namespace

std::int32_t take_plain_lines(RecordReader& r, const PlainLines& how) {
  if (r.in_record()) {
    if (!r.end_in_window()) return 0;
    r.end_record();
  }
  const std::size_t n = static_cast<std::size_t>(how.per_line);
  const std::int32_t most = static_cast<std::int32_t>(how.values.size() / n);
  int unused[6];
  const char* p = r.pos();
  const char* const e = r.window_end();
  const char* last = p;
  std::int32_t taken = 0;
  if (!p) return 0;
  for (const char* next; taken < most; p = next, ++taken) {
    float* const v = how.values.data() + n * static_cast<std::size_t>(taken);
    int* const place = how.places.empty() ? unused : how.places.data() + n * static_cast<std::size_t>(taken);
    next = plain_line(p, e, how, v, place);
    if (!next) break;
    last = p;
  }
  if (taken > 0) r.took_records(taken, last, p);
  return taken;
}

ReadResult read_free(Runtime& rt, int unit, std::span<const Target> items, Handles handles) {
  return read_statement(rt, unit, handles, [&](RecordReader& r) { return FreeFormReader(r).run(items); });
}

std::int32_t read_free_plain(Runtime& rt, int unit, int per_line, std::span<float> values) {
  RecordReader* r = rt.units().file_reader(unit);
  return r ? take_plain_lines(*r, {per_line, values, {}, Rounding::Extended}) : 0;
}

std::int32_t read_line_plain(Runtime& rt, int unit, int per_line, std::span<float> values, std::span<int> places) {
  RecordReader* r = rt.units().file_reader(unit);
  return r ? take_plain_lines(*r, {per_line, values, places, Rounding::Once}) : 0;
}

std::optional<std::string_view> next_line(Runtime& rt, int unit) {
  RecordReader* r = rt.units().file_reader(unit);
  return r ? r->next_record_data() : std::nullopt;
}

void skip_line(Runtime& rt, int unit) {
  (void)read_statement(rt, unit, Handles::Nothing, [](RecordReader& r) { return ReadResult(r.begin_record(), 0); });
}

bool line_holds_number(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t,", i);
    if (start == std::string_view::npos) break;
    i = std::min(line.find_first_of(" \t,", start), line.size());
    const std::string_view field = line.substr(start, i - start);
    float v;
    const Status st = parse_real(field, v, -1, nullptr, Rounding::Once);
    // Signs and points alone read as 0, yet they are no number to the eye.
    if ((st.ok() && field.find_first_not_of("+-.") != std::string_view::npos) || st == Condition::RealOutOfRange)
      return true;
  }
  return false;
}

ReadResult read_line(Runtime& rt, int unit, std::span<const Target> items, Handles handles) {
  UnitTable& t = rt.units();
  StatementStatus st(rt, Statement::Read, handles);
  RecordReader& r = t.begin_read(unit, st);
  if (r.in_record()) r.end_record();  // the rest of the line read before
  ReadResult res = FreeFormReader(r, true).run(items);
  res.where.line = r.line();
  if (res.status || res.stored != static_cast<int>(items.size()) || res.more_on_line) {
    res.where.text = r.record_text();
    res.line_end_seen = r.end_in_window();
    std::string_view whole;
    res.holds_number = res.stored > 0 || !r.whole_record(whole) || line_holds_number(whole);
  }
  st.report(r.failure() ? r.failure() : res.status);
  if (!st.goes_on()) st.locate(res.where);
  t.end_read(unit, false);  // the line stays open: see above
  res.status = st.end_naming([&] { return t.name_of(unit); });
  return res;
}

}  // namespace recio
