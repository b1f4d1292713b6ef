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
// with fresh state; the end of a run and a failed conversion are outcomes.
template <class Body>
void run_case(Body&& body) {
  recio::Runtime rt;
  try {
    body(rt);
  } catch (const recio::Failure&) {
  }
}

// The runtime as the command line sets it up before it reads an input: its
// face (failures are refusals) and plain paths (names are the user's files).
inline void command_line(recio::Runtime& rt) {
  rt.units().use_plain_paths();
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
