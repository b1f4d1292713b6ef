// The statements on units that are not reads or writes of records: OPEN,
// CLOSE, and the binary transfers of the SPC files. A statement given no
// Handles handles nothing: every condition it meets ends the run.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "recio/runtime.h"
#include "recio/statement.h"

namespace recio {

// Connects the unit to a file by its name, or to another endpoint
// (recio/endpoint.h): kOk, or the condition the statement handles.
[[nodiscard]] Status open(Runtime& rt, int unit, const Endpoint& endpoint, const OpenOptions& how, Handles handles);
inline void open(Runtime& rt, int unit, const Endpoint& endpoint, const OpenOptions& how) {
  (void)open(rt, unit, endpoint, how, Handles::Nothing);
}
[[nodiscard]] Status close(Runtime& rt, int unit, Handles handles);
inline void close(Runtime& rt, int unit) { (void)close(rt, unit, Handles::Nothing); }

// Reads dst.size() bytes: kOk, or kEndOfFile where the statement handles end
// of file.
[[nodiscard]] Status read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst, Handles handles);
inline void read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst) {
  (void)read_bytes(rt, unit, dst, Handles::Nothing);
}
// The same, handing take() the bytes it got (all of dst, or those before the
// end of the file) before the statement's end: they are used before an end
// of file that the statement does not handle is reported.
template <class Take>
[[nodiscard]] Status read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst, Handles handles, Take take) {
  StatementStatus st(rt, Statement::Read, handles);
  std::size_t got = 0;
  st.report(rt.units().read_bytes(unit, dst.data(), dst.size(), &got));
  take(dst.first(got));
  return st.end_naming([&] { return rt.units().name_of(unit); });
}
void write_bytes(Runtime& rt, int unit, std::span<const std::uint8_t> src);
// Writes out what the unit's buffer holds.
void flush(Runtime& rt, int unit);

}  // namespace recio
