#include <cstdlib>
#include <cstring>
#include <string>

#include "recio/compiled_layout.h"
#include "recio/field_edit.h"
#include "recio/record_text.h"
#include "recio/shortest.h"
#include "recio/statement.h"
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
    if (f.kind == LayoutElement::G) return v.kind == ItemKind::Integer ? edit_integer(record_, v.i) : edit_shortest(record_, v.r);
    std::span<char> out(record_.grow(static_cast<std::size_t>(f.w)), static_cast<std::size_t>(f.w));
    if (f.kind == LayoutElement::I) edit_integer(out, v.i, f.d);
    else if (f.kind == LayoutElement::Z) edit_hex(out, v.i, f.d);
    else if (f.kind == LayoutElement::F) edit_fixed(out, f.d, v.r);
    else edit_exponent(out, f.d, v.r);
  }

 private:
  void put_pending() {
    record_.append_blanks(static_cast<std::size_t>(pending_));
    pending_ = 0;
  }
  Sink& sink_;
  RecordText record_;
  int pending_ = 0;
};

// A sink takes each finished record (put), reporting into the statement's status.
template <class Sink>
void run_layout(Sink& sink, StatementStatus& st, const Layout& layout, std::span<const Value> items) {
  RecordBuilder<Sink> b(sink);
  LayoutScan scan(layout);
  for (const Value& v : items) {
    const LayoutElement* f = scan.next_field(b, true);
    if (Status err = kind_error(f, v.kind)) return st.report(err);
    b.field(*f, v);
  }
  scan.next_field(b, false);  // the closing scan: texts up to the next field
  b.end_record();
}

struct UnitSink {
  UnitTable& table;
  int unit;
  StatementStatus& st;
  void put(std::string_view record) {
    if (st.ok()) st.report(table.write_record(unit, record, st));  // nothing more after a failure
  }
};

struct TextSink {
  std::span<char> text;
  StatementStatus& st;
  int records = 0;
  void put(std::string_view record) {
    if (++records > 1 || record.size() > text.size()) return st.report(Condition::InternalOverflow);
    std::memcpy(text.data(), record.data(), record.size());
    std::memset(text.data() + record.size(), ' ', text.size() - record.size());
  }
};

}  // namespace

void write_formatted(Runtime& rt, int unit, const Layout& layout, std::span<const Value> items) {
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  UnitSink sink{rt.units(), unit, st};
  run_layout(sink, st, layout, items);
  (void)st.end_naming([&] { return rt.units().name_of(unit); });  // handles nothing: returns only kOk
}

namespace compiled {

void write_record_statement(Runtime& rt, int unit, std::string_view record) {
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  UnitSink sink{rt.units(), unit, st};
  sink.put(record);
  (void)st.end_naming([&] { return rt.units().name_of(unit); });  // handles nothing: returns only kOk
}

void write_failed(Runtime& rt, int unit, Status status) {
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  st.report(status);
  (void)st.end_naming([&] { return rt.units().name_of(unit); });
  std::abort();  // a statement that handles nothing has thrown its failure
}

}  // namespace compiled

void write_internal(Runtime& rt, std::span<char> text, const Layout& layout, std::span<const Value> items) {
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  TextSink sink{text, st};
  run_layout(sink, st, layout, items);
  (void)st.end("internal");
}

}  // namespace recio
