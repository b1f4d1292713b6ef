#include <cstring>
#include <string>

#include "recio/field_edit.h"
#include "recio/program_end.h"
#include "recio/write.h"

namespace recio {
namespace {

// Builds records from the layout scan: control elements go into the record
// under construction, position moves become pending blanks that only a later
// character of the same record puts in, and each finished record goes to the sink.
template <class Sink>
class RecordBuilder {
 public:
  RecordBuilder(Sink& sink, std::string_view name) : sink_(sink), name_(name) {}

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
    sink_(record_);
    record_.clear();
  }

  void field(const LayoutElement& f, const Value& v) {
    if (int err = kind_error(f, v.kind)) fatal(err, Statement::Write, name_);
    put_pending();
    if (f.kind == LayoutElement::A) return edit_text(record_, f.w, v.text);
    std::size_t at = record_.size();
    record_.resize(at + static_cast<std::size_t>(f.w));
    char* out = record_.data() + at;
    if (f.kind == LayoutElement::I) edit_integer(out, f.w, v.i);
    else if (f.kind == LayoutElement::F) edit_fixed(out, f.w, f.d, v.r);
    else edit_exponent(out, f.w, f.d, v.r);
  }

  static int kind_error(const LayoutElement& f, ItemKind k) {
    switch (k) {
      case ItemKind::Text: return f.kind == LayoutElement::A ? kOk : kErrTextUnderNonA;
      case ItemKind::Real: return (f.kind == LayoutElement::F || f.kind == LayoutElement::E) ? kOk : kErrRealUnderNonFE;
      case ItemKind::Integer: return f.kind == LayoutElement::I ? kOk : kErrIntegerUnderNonI;
    }
    return kOk;
  }

 private:
  void put_pending() {
    record_.append(static_cast<std::size_t>(pending_), ' ');
    pending_ = 0;
  }

  Sink& sink_;
  std::string_view name_;
  std::string record_;
  int pending_ = 0;
};

template <class Sink>
void run_layout(Sink& sink, std::string_view name, const Layout& layout, std::span<const Value> items) {
  RecordBuilder<Sink> b(sink, name);
  LayoutScan scan(layout);
  for (const Value& v : items) {
    const LayoutElement* f = scan.next_field(b, true);
    if (!f) fatal(v.kind == ItemKind::Text ? kErrTextUnderNonA : v.kind == ItemKind::Real ? kErrRealUnderNonFE : kErrIntegerUnderNonI,
                  Statement::Write, name);
    b.field(*f, v);
  }
  scan.next_field(b, false);  // the closing scan: texts up to the next field
  b.end_record();
}

}  // namespace

void write_formatted(int unit, const Layout& layout, std::span<const Value> items) {
  UnitTable& t = UnitTable::get();
  auto sink = [&](const std::string& record) { t.write_record(unit, record); };
  run_layout(sink, t.name_of(unit), layout, items);
}

void write_internal(std::span<char> text, const Layout& layout, std::span<const Value> items) {
  int records = 0;
  auto sink = [&](const std::string& record) {
    if (++records > 1 || record.size() > text.size()) fatal(kErrInternalOverflow, Statement::Write, "internal");
    std::memcpy(text.data(), record.data(), record.size());
    std::memset(text.data() + record.size(), ' ', text.size() - record.size());
  };
  run_layout(sink, "internal", layout, items);
}

}  // namespace recio
