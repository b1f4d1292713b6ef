// Output statements: formatted writes driven by a field layout, free-form
// writes of texts and integers, and internal writes into a text variable.
// Every failure of an output statement is fatal.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "recio/items.h"
#include "recio/layout.h"
#include "recio/runtime.h"

namespace recio {

// The records that the layout makes of the items, written to a unit (or kConsole).
void write_formatted(Runtime& rt, int unit, const Layout& layout, std::span<const Value> items);
inline void write_formatted(Runtime& rt, int unit, const Layout& layout, std::initializer_list<Value> items) {
  write_formatted(rt, unit, layout, std::span<const Value>(items.begin(), items.size()));
}

// One record of exactly `text.size()` characters: the produced characters, then blanks.
void write_internal(Runtime& rt, std::span<char> text, const Layout& layout, std::span<const Value> items);
inline void write_internal(Runtime& rt, std::span<char> text, const Layout& layout,
                           std::initializer_list<Value> items) {
  write_internal(rt, text, layout, std::span<const Value>(items.begin(), items.size()));
}

// Free-form records: a leading blank, then the items (texts as they stand,
// integers in 11 columns), in records of at most 79 columns after the blank.
// A real item is the wrong kind (F6206).
void write_free(Runtime& rt, int unit, std::span<const Value> items);
inline void write_free(Runtime& rt, int unit, std::initializer_list<Value> items) {
  write_free(rt, unit, std::span<const Value>(items.begin(), items.size()));
}

}  // namespace recio
