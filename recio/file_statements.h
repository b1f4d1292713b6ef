// The statements on units that are not reads or writes of records: OPEN,
// CLOSE, and the binary transfers of the SPC files.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "recio/runtime.h"
#include "recio/statement.h"

namespace recio {

// Returns 0, or the error number where the statement handles it.
int open(Runtime& rt, int unit, std::string_view name, const OpenSpec& spec, Handles handles = Handles::Nothing);
int close(Runtime& rt, int unit, Handles handles = Handles::Nothing);

// Reads dst.size() bytes: kOk, or kEndOfFile where the statement handles end
// of file (*got then tells how many bytes it copied).
int read_bytes(Runtime& rt, int unit, std::span<std::uint8_t> dst, Handles handles = Handles::Nothing,
               std::size_t* got = nullptr);
void write_bytes(Runtime& rt, int unit, std::span<const std::uint8_t> src);
// Writes out what the unit's buffer holds.
void flush(Runtime& rt, int unit);

}  // namespace recio
