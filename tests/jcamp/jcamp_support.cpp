/*
 * Runs the library's reader and writer for the tests, turning a thrown refusal into a returned
 * value. Text input goes through a temporary file into the same path as a real file. Each call
 * makes its own runtime, so no unit state passes between calls.
 */
#include "tests/jcamp/jcamp_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "jcamp/jcamp_reader.h"
#include "jcamp/jcamp_writer.h"
#include "spectrum/even_axis.h"

namespace jcamp_test {

constexpr int kUnit = 11;

Reading read_file(const std::string& path, spectrum::Selection which, const recio::Profile& profile) {
  Reading r;
  recio::Runtime rt(profile);
  try {
    // On a throw the assignment never happens, so count stays 0 beside the failure.
    r.count = jcamp::read_jcamp(rt, kUnit, path, which, r.spectra);
  } catch (const recio::Failure& f) {
    r.failure = f;
  }
  return r;
}

std::optional<recio::Failure> write_file(const std::string& path, const spectrum::Spectrum& s, const std::string& title) {
  recio::Runtime rt(recio::Profile::modern());
  try {
    jcamp::write_jcamp(rt, kUnit + 1, path, s, {title, "untitled"});
  } catch (const recio::Failure& f) {
    return f;
  }
  return std::nullopt;
}

void fill_even_axis(spectrum::Spectrum& s) {
  recio::Runtime rt(recio::Profile::modern());
  spectrum::fill_exact_even_axis(rt, s);
}

Reading read_text(std::string_view bytes, spectrum::Selection which, const recio::Profile& profile) {
  Folder dir;
  dir.write("in.jdx", bytes);
  return read_file(dir.file("in.jdx"), which, profile);
}

std::string realdata_jcamp() {
  const std::string d = SPCCONV_SHARED "/realdata/jcamp";
  return std::filesystem::is_directory(d) ? d : "";
}

std::string peers_dir() {
  const std::string d = SPCCONV_SHARED "/peers";
  return std::filesystem::is_directory(d) ? d : "";
}

// Unlike ==, this tells 0.0 from -0.0 and matches a NaN with its identical pattern.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::int64_t float_steps(float a, float b) {
  auto ordered = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    // Negative patterns are mirrored below zero: -0.0 gives 0 and 0x80000001 gives -1, one step
    // under it.
    return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : static_cast<std::int64_t>(i);
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

}  // namespace jcamp_test
