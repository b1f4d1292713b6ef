// What the JCAMP-DX tests share: one reading of a file by the library as
// the command line calls it, with its spectra or its refusal, and the files
// of other software that it is tested on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recio/runtime.h"
#include "spectrum/limits.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"

namespace jcamp_test {

struct Reading {
  std::int32_t count = 0;
  std::vector<spectrum::Spectrum> spectra;
  std::optional<recio::Failure> failure;
};

// Reads the file with a fresh command-line runtime.
Reading read_file(const std::string& path, spectrum::Selection which = {},
                  const spectrum::Limits& limits = spectrum::kCommandLineLimits);

// Reads the bytes, written to a temporary file first.
Reading read_text(std::string_view bytes, spectrum::Selection which = {},
                  const spectrum::Limits& limits = spectrum::kCommandLineLimits);

// The folder of real JCAMP-DX files, "" when it is not beside the project.
std::string realdata_jcamp();
// The peers' folder, "" when it is not there.
std::string peers_dir();

// A temporary folder, removed with its files at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;

 private:
  std::string path_;
};

// The distance from a to b in binary32 steps (0: the same value).
std::int64_t float_steps(float a, float b);

}  // namespace jcamp_test
