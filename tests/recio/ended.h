// Runs program code that must end the run, and tells how it ended:
// the exit code it ends with and what it wrote to standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "recio/runtime.h"

namespace recio::testing {

struct Ended {
  int code = -1;  // -1: it did not end the run
  std::string err;
};

template <class Body>
Ended ended(Body body) {
  ::testing::internal::CaptureStderr();
  Ended e;
  try {
    body();
  } catch (const ProgramEnd& end) {
    e.code = end.code;
  }
  e.err = ::testing::internal::GetCapturedStderr();
  return e;
}

}  // namespace recio::testing
