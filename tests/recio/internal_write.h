// The text an internal write makes of the items under a layout, in a field of
// len characters that starts as '?' (so that what the write leaves shows).
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "recio/layout.h"
#include "recio/runtime.h"
#include "recio/write.h"

namespace recio {

inline std::string internal(const Layout& l, std::initializer_list<Value> items, std::size_t len) {
  std::string s(len, '?');
  Runtime rt{Profile::classic()};
  write_internal(rt, std::span<char>(s.data(), s.size()), l, items);
  return s;
}

}  // namespace recio
