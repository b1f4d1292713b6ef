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
    // Numbers: integers edited as I11 (reals, which the program never writes
    // this way, as E14.7), one blank between two numbers in a row.
    char field[16];
    std::size_t width = 0;
    if (after_number) field[width++] = ' ';
    if (v.kind == ItemKind::Integer) {
      edit_integer(std::span<char>(field + width, 11), v.i);
      width += 11;
    } else {
      edit_exponent(std::span<char>(field + width, 14), 7, v.r);
      width += 14;
    }
    if (width >= free) end_record(false);  // the new record starts with the field itself
    record.append(field, width);
    free = width < free ? free - width : 0;
    after_number = true;
  }
  if (st.ok()) st.report(t.write_record(unit, record, st));
  (void)st.end_naming([&] { return t.name_of(unit); });  // handles nothing: returns only kOk
}

}  // namespace recio
