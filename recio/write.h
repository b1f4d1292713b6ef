// Output statements: formatted writes driven by a field layout, free-form
// writes of texts and integers, and internal writes into a text variable.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "recio/items.h"
#include "recio/layout.h"
#include "recio/units.h"

namespace recio {

// The records that the layout makes of the items, written to a unit (or kConsole).
void write_formatted(int unit, const Layout& layout, std::span<const Value> items);
inline void write_formatted(int unit, const Layout& layout, std::initializer_list<Value> items) {
  write_formatted(unit, layout, std::span<const Value>(items.begin(), items.size()));
}

// One record of exactly `text.size()` characters: the produced characters, then blanks.
void write_internal(std::span<char> text, const Layout& layout, std::span<const Value> items);
inline void write_internal(std::span<char> text, const Layout& layout, std::initializer_list<Value> items) {
  write_internal(text, layout, std::span<const Value>(items.begin(), items.size()));
}

// Free-form records: a leading blank, then the items (texts as they stand,
// integers in 11 columns), in records of at most 79 columns after the blank.
void write_free(int unit, std::span<const Value> items);
inline void write_free(int unit, std::initializer_list<Value> items) {
  write_free(unit, std::span<const Value>(items.begin(), items.size()));
}

}  // namespace recio
