// What the fuzz targets share: each input runs the program's routines with a
// runtime of its own, and a failure (a report, a stop, a refusal) is one of
// its ordinary outcomes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "recio/runtime.h"

namespace fuzz {

// Runs one fuzz case through the program's routines as the program would,
// with fresh state of the profile; a failure is an outcome.
template <class Body>
void run_case(const recio::Profile& profile, Body&& body) {
  const recio::FpEnvironment fp;
  recio::Runtime rt(profile);
  try {
    body(rt);
  } catch (const recio::Failure&) {
  }
}

// A file of this process that holds the fuzz input.
inline std::string input_file(std::string_view bytes, const char* name) {
  std::string path = "/tmp/spcconv-fuzz-" + std::to_string(::getpid()) + "-" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzz
