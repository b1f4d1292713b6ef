// What the fuzz targets share: the program's ends become an exception that
// the target catches, so a fatal report or a stop is an ordinary outcome of
// an input, and every run starts from a fresh unit table and unit pool.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "recio/program_end.h"
#include "recio/units.h"
#include "spc/unit_pool.h"

namespace fuzz {

struct ProgramEnded {
  int code;
};

[[noreturn]] inline void unwind(int code) { throw ProgramEnded{code}; }

// Runs one part of the program as the program would, with fresh state.
template <class Part>
void run_part(Part&& part) {
  recio::set_exit_hook(unwind);
  recio::UnitTable::get().start({}, false, false);
  spc::unit_pool() = spc::UnitPool{};
  try {
    part();
  } catch (const ProgramEnded&) {
  }
  recio::UnitTable::get().start({}, false, false);  // closes what a stop left open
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
