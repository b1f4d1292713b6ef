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

// kOk, or the condition the statement handles.
[[nodiscard]] Status open(Runtime& rt, int unit, std::string_view name, const OpenOptions& how, Handles handles);
inline void open(Runtime& rt, int unit, std::string_view name, const OpenOptions& how) {
  (void)open(rt, unit, name, how, Handles::Nothing);
}
[[nodiscard]] Status close(Runtime& rt, int unit, Handles handles);
inline void close(Runtime& rt, int unit) { (void)close(rt, unit, Handles::Nothing); }

// Reads dst.size() bytes: kOk, or kEndOfFile where the statement handles end
// of file (*got then tells how many bytes it copied).
[[nodiscard]] Status read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst, Handles handles,
                                std::size_t* got = nullptr);
inline void read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst) {
  (void)read_bytes(rt, unit, dst, Handles::Nothing);
}
void write_bytes(Runtime& rt, int unit, std::span<const std::uint8_t> src);
// Writes out what the unit's buffer holds.
void flush(Runtime& rt, int unit);

}  // namespace recio
