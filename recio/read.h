// Input statements: free-form reads of numbers and quoted texts, and formatted
// reads with A, Aw and Fw.d fields, from a unit (or kConsole) or a text.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "recio/items.h"
#include "recio/layout.h"
#include "recio/runtime.h"
#include "recio/statement.h"

namespace recio {

struct ReadResult {
  int status = kOk;  // kOk, or the condition the statement handles (kEndOfFile or an error number)
  int stored = 0;    // items that received a value before the read ended
};

ReadResult read_free(Runtime& rt, int unit, std::span<const Target> items, Handles handles = Handles::Nothing);
inline ReadResult read_free(Runtime& rt, int unit, std::initializer_list<Target> items,
                            Handles handles = Handles::Nothing) {
  return read_free(rt, unit, std::span<const Target>(items.begin(), items.size()), handles);
}

ReadResult read_formatted(Runtime& rt, int unit, const Layout& layout, std::span<const Target> items,
                          Handles handles = Handles::Nothing);
inline ReadResult read_formatted(Runtime& rt, int unit, const Layout& layout, std::initializer_list<Target> items,
                                 Handles handles = Handles::Nothing) {
  return read_formatted(rt, unit, layout, std::span<const Target>(items.begin(), items.size()), handles);
}

// Internal read: the text is one record; every character of it is data.
ReadResult read_internal(Runtime& rt, std::string_view text, const Layout& layout, std::span<const Target> items,
                         Handles handles = Handles::Nothing);
inline ReadResult read_internal(Runtime& rt, std::string_view text, const Layout& layout,
                                std::initializer_list<Target> items, Handles handles = Handles::Nothing) {
  return read_internal(rt, text, layout, std::span<const Target>(items.begin(), items.size()), handles);
}

}  // namespace recio
