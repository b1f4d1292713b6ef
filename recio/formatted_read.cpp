/*
 * Reads items under a layout: for each target the scan finds the next field, passing the controls
 * on its way to a handler that moves the same cursor. The field is then cut from the record,
 * converted and stored. The first failure ends the read with the count stored so far.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "recio/read.h"
#include "recio/read_statement.h"
#include "recio/record_reader.h"
#include "recio/value_parse.h"

namespace recio {
namespace {

template <class Cursor>
struct ControlHandler {
  Cursor& c;
  Status status;

  void control(const LayoutElement& e) {
    if (e.kind == LayoutElement::X) {
      // A skip stops at the end of the record and does not run on into the next one.
      for (int i = 0; i < e.w && c.peek() != RecordReader::kEndOfRecord; ++i) c.advance();
    } else if (e.kind == LayoutElement::Slash) {
      next_record();
    }
  }
  void end_of_layout() { next_record(); }
  void next_record() {
    c.end_record();
    // Once a record fails to begin, no other is begun; run_layout sees the status when the scan
    // returns, before it reads the field.
    if (status.ok() && !c.begin_record().ok()) status = kEndOfFile;
  }
};

// A, Aw: characters as they stand; the field stops at the end of the record.
template <class Cursor>
void read_text(Cursor& c, int w, const Target& t) {
  std::size_t len = t.len;
  std::size_t width = w == 0 ? len : static_cast<std::size_t>(w);
  // A field wider than the item gives its rightmost characters: width 8 into 5 characters skips 3
  // and takes 5.
  for (std::size_t i = len; i < width && c.peek() != RecordReader::kEndOfRecord; ++i) c.advance();
  std::string taken;
  for (int ch; taken.size() < std::min(width, len) && (ch = c.peek()) != RecordReader::kEndOfRecord;) {
    taken.push_back(static_cast<char>(ch));
    c.advance();
  }
  t.store_text(taken);
}

// Iw, Fw.d, Ew.d: w characters without their blanks and tabs; a comma ends
// the field early.
template <class Cursor>
std::string numeric_field(Cursor& c, int w) {
  std::string s;
  for (int i = 0; i < w; ++i) {
    int ch = c.peek();
    if (ch == RecordReader::kEndOfRecord) break;
    c.advance();
    // The comma is consumed but not kept: with w 6, "12,345" gives "12" and the next field starts
    // at the 3.
    if (ch == ',') break;
    if (ch != ' ' && ch != '\t') s.push_back(static_cast<char>(ch));
  }
  return s;
}

template <class Cursor>
Status read_field(Cursor& c, const LayoutElement& f, const Target& t) {
  if (f.kind == LayoutElement::A) {
    read_text(c, f.w, t);
    return kOk;
  }
  std::string s = numeric_field(c, f.w);
  if (f.kind == LayoutElement::I) {
    std::int32_t v = 0;
    // A field that is blank or past the end of the record skips the parser and stores 0.
    if (!s.empty()) {
      if (Status e = parse_integer(s, v)) return e;
    }
    t.integer() = v;
    return kOk;
  }
  float v = 0.0f;
  if (!s.empty()) {
    if (Status e = parse_real(s, v, f.d)) return e;
  }
  t.real() = v;
  return kOk;
}

template <class Cursor>
ReadResult run_layout(Cursor& c, const Layout& layout, std::span<const Target> items) {
  ReadResult res;
  if (!c.begin_record().ok()) return {kEndOfFile, 0};
  ControlHandler<Cursor> h{c, kOk};
  LayoutScan scan(layout);
  for (const Target& t : items) {
    const LayoutElement* f = scan.next_field(h, true);
    if (h.status) return {h.status, res.stored};
    if (Status e = kind_error(f, t.kind)) return {e, res.stored};
    if (Status e = read_field(c, *f, t)) return {e, res.stored};
    ++res.stored;
  }
  return res;
}

}  // namespace

ReadResult read_formatted(Runtime& rt, int unit, const Layout& layout, std::span<const Target> items, Handles handles) {
  return read_statement(rt, unit, handles, [&](RecordReader& r) { return run_layout(r, layout, items); });
}

}  // namespace recio
