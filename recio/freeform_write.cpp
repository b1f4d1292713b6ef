#include <string>

#include "recio/field_edit.h"
#include "recio/statement.h"
#include "recio/write.h"

namespace recio {

void write_free(Runtime& rt, int unit, std::span<const Value> items) {
  constexpr std::size_t kColumns = 79;
  UnitTable& t = rt.units();
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  std::string record = " ";
  std::size_t free = kColumns;
  bool after_number = false;
  auto end_record = [&](bool leading_blank) {
    if (st.ok()) st.report(t.write_record(unit, record, st));
    record.clear();
    if (leading_blank) record.push_back(' ');
    free = kColumns;
  };
  for (const Value& v : items) {
    if (v.kind == ItemKind::Text) {
      std::string_view rest = v.text;
      while (rest.size() >= free) {  // a text that fills the record ends it
        record.append(rest.substr(0, free));
        rest.remove_prefix(free);
        end_record(true);
      }
      record.append(rest);
      free -= rest.size();
      after_number = false;
      continue;
    }
    // Integers edited as I11, one blank between two in a row. The program
    // writes no real this way: one is the wrong kind of item.
    if (v.kind != ItemKind::Integer) {
      st.report(Condition::RealUnderNonFE);
      break;
    }
    char field[12];
    std::size_t width = 0;
    if (after_number) field[width++] = ' ';
    edit_integer(std::span<char>(field + width, 11), v.i);
    width += 11;
    if (width >= free) end_record(false);  // the new record starts with the field itself
    record.append(field, width);
    free = width < free ? free - width : 0;
    after_number = true;
  }
  if (st.ok()) st.report(t.write_record(unit, record, st));
  (void)st.end_naming([&] { return t.name_of(unit); });  // handles nothing: returns only kOk
}

}  // namespace recio
