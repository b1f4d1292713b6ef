#include <cstring>
#include <string>

#include "recio/field_edit.h"
#include "recio/program_end.h"
#include "recio/record_text.h"
#include "recio/write.h"

namespace recio {
namespace {

// Builds records from the layout scan: control elements go into the record
// under construction, position moves become pending blanks that only a later
// character of the same record puts in, and each finished record goes to the sink.
template <class Sink>
class RecordBuilder {
 public:
  explicit RecordBuilder(Sink& sink) : sink_(sink) {}

  void control(const LayoutElement& e) {
    switch (e.kind) {
      case LayoutElement::Literal:
        put_pending();
        record_.append(e.text);
        break;
      case LayoutElement::X:
        pending_ += e.w;
        break;
      default:  // "/"
        end_record();
        break;
    }
  }
  void end_of_layout() { end_record(); }
  void end_record() {
    pending_ = 0;
    sink_.put(record_.view());
    record_.clear();
  }

  void field(const LayoutElement& f, const Value& v) {
    put_pending();
    if (f.kind == LayoutElement::A) return edit_text(record_, f.w, v.text);
    char* out = record_.grow(static_cast<std::size_t>(f.w));
    if (f.kind == LayoutElement::I) edit_integer(out, f.w, v.i);
    else if (f.kind == LayoutElement::F) edit_fixed(out, f.w, f.d, v.r);
    else edit_exponent(out, f.w, f.d, v.r);
  }

 private:
  void put_pending() {
    record_.append(static_cast<std::size_t>(pending_), ' ');
    pending_ = 0;
  }
  Sink& sink_;
  RecordText record_;
  int pending_ = 0;
};

// A sink takes each finished record (put) and names the destination in a
// fatal report (name).
template <class Sink>
void run_layout(Sink& sink, const Layout& layout, std::span<const Value> items) {
  RecordBuilder<Sink> b(sink);
  LayoutScan scan(layout);
  for (const Value& v : items) {
    const LayoutElement* f = scan.next_field(b, true);
    if (int err = kind_error(f, v.kind)) fatal(err, Statement::Write, sink.name());
    b.field(*f, v);
  }
  scan.next_field(b, false);  // the closing scan: texts up to the next field
  b.end_record();
}

struct UnitSink {
  UnitTable& table;
  int unit;
  void put(std::string_view record) { table.write_record(unit, record); }
  std::string_view name() const { return table.name_of(unit); }
};

struct TextSink {
  std::span<char> text;
  int records = 0;
  void put(std::string_view record) {
    if (++records > 1 || record.size() > text.size()) fatal(kErrInternalOverflow, Statement::Write, name());
    std::memcpy(text.data(), record.data(), record.size());
    std::memset(text.data() + record.size(), ' ', text.size() - record.size());
  }
  std::string_view name() const { return "internal"; }
};

}  // namespace

void write_formatted(int unit, const Layout& layout, std::span<const Value> items) {
  UnitSink sink{UnitTable::get(), unit};
  run_layout(sink, layout, items);
}

void write_internal(std::span<char> text, const Layout& layout, std::span<const Value> items) {
  TextSink sink{text};
  run_layout(sink, layout, items);
}

}  // namespace recio
