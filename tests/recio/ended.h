// Runs program code that must end the run, and tells how it ended: the
// exit code the classic program ends with and the report it writes to
// standard error (recio::Failure::classic_report).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recio/failure.h"

namespace recio::testing {

struct Ended {
  int code = -1;  // -1: it did not end the run
  std::string err;
  std::optional<Failure> failure;
};

template <class Body>
Ended ended(Body body) {
  Ended e;
  try {
    body();
  } catch (const Failure& f) {
    e.code = f.exit_code;
    e.err = f.classic_report();
    e.failure = f;
  }
  return e;
}

}  // namespace recio::testing
