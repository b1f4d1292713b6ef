// One record of a constant layout written twice: by the compiled path
// (compiled_layout.h) and by the runtime statement that scans the layout,
// both as the characters of an internal record of the compiled path's
// longest length (the runtime pads a shorter record with blanks).
#pragma once

#include <string>

#include "recio/compiled_layout.h"
#include "recio/write.h"

namespace recio::testing {

struct BothPaths {
  std::string compiled, runtime;
};

template <const Layout& L, class... Items>
BothPaths both_paths(Runtime& rt, Items... items) {
  using Record = compiled::Record<L, compiled::item_kind<Items>()...>;
  char record[Record::kLongest + 1];
  char* end = Record::edit(record, items...);
  BothPaths b{std::string(record, static_cast<std::size_t>(end - record)), std::string(Record::kLongest, '#')};
  b.compiled.resize(Record::kLongest, ' ');
  write_internal(rt, std::span<char>(b.runtime.data(), b.runtime.size()), L, {Value(items)...});
  return b;
}

}  // namespace recio::testing
