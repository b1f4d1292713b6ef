// The frame of every read statement on a unit, free-form or formatted: its
// status, the unit's records, what a refused read means, and the end.
#pragma once

#include "recio/read.h"
#include "recio/record_reader.h"

namespace recio {

template <class Run>
ReadResult read_statement(Runtime& rt, int unit, Handles handles, Run run) {
  UnitTable& t = rt.units();
  StatementStatus st(rt, Statement::Read, handles);
  RecordReader& r = t.begin_read(unit, st);
  ReadResult res = run(r);
  st.report(r.failure() ? r.failure() : res.status);  // a refused read shows as the end of the data
  if (!st.goes_on()) st.locate({r.line(), r.record_text()});
  t.end_read(unit, st.goes_on());
  res.status = st.end_naming([&] { return t.name_of(unit); });
  return res;
}

}  // namespace recio
