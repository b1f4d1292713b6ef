/*
 * Each statement reports the unit's result to a StatementStatus, whose end then yields the
 * returned status and is given the unit's name.
 */
#include "recio/file_statements.h"

#include <string>

namespace recio {

Status open(Runtime& rt, int unit, const Endpoint& endpoint, const OpenOptions& how, Handles handles) {
  StatementStatus st(rt, Statement::Open, handles);
  std::string opened;
  st.report(rt.units().open(unit, endpoint, how, opened, st));
  return st.end(opened);
}

Status close(Runtime& rt, int unit, Handles handles) {
  StatementStatus st(rt, Statement::Close, handles);
  // Copied before the close, so that the end can name the unit whatever closing does to its name.
  std::string name(rt.units().name_of(unit));
  st.report(rt.units().close(unit));
  return st.end(name);
}

Status read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst, Handles handles) {
  // The empty callback drops the byte count: after a handled end of file the caller learns only
  // the status.
  return read_bytes(rt, unit, dst, handles, [](std::span<std::uint8_t>) {});
}

void write_bytes(Runtime& rt, int unit, std::span<const std::uint8_t> src) {
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  st.report(rt.units().write_bytes(unit, src.data(), src.size()));
  (void)st.end_naming([&] { return rt.units().name_of(unit); });  // handles nothing: returns only kOk
}

void flush(Runtime& rt, int unit) {
  // A flush counts as a WRITE statement.
  StatementStatus st(rt, Statement::Write, Handles::Nothing);
  st.report(rt.units().flush(unit));
  (void)st.end(rt.units().name_of(unit));
}

}  // namespace recio
