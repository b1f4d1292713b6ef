// Statuses as a failing expectation shows them.
#pragma once

#include <ostream>

#include "recio/status.h"

namespace recio {

inline void PrintTo(const Status& s, std::ostream* os) {
  *os << (s.ok() ? std::string("ok") : "F" + std::to_string(report_number(s)) + " " + describe(s));
}

}  // namespace recio
