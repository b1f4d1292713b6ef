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
#include "recio/profile.h"
#include "spectrum/selection.h"
#include "spectrum/spectrum.h"
#include "tests/support/folder.h"

namespace jcamp_test {

struct Reading {
  std::int32_t count = 0;
  std::vector<spectrum::Spectrum> spectra;
  std::optional<recio::Failure> failure;
};

// Reads the file with a fresh runtime of the profile.
Reading read_file(const std::string& path, spectrum::Selection which = {},
                  const recio::Profile& profile = recio::Profile::modern());

// Reads the bytes, written to a temporary file first.
Reading read_text(std::string_view bytes, spectrum::Selection which = {},
                  const recio::Profile& profile = recio::Profile::modern());

// Writes the spectrum with a fresh runtime of the modern profile: the refusal, if any.
std::optional<recio::Failure> write_file(const std::string& path, const spectrum::Spectrum& s,
                                         const std::string& title = "");

// A spectrum of n points whose ordinates y(I) gives: on an even axis from
// first to last, or on the abscissae x(I) stored as they are.
template <class Y>
spectrum::Spectrum even_spectrum(std::int32_t n, float first, float last, Y y);
template <class X, class Y>
spectrum::Spectrum stored_spectrum(std::int32_t n, X x, Y y);

// The folder of real JCAMP-DX files, "" when it is not beside the project.
std::string realdata_jcamp();
// The peers' folder, "" when it is not there.
std::string peers_dir();

using spcconv_test::Folder;

// Whether a and b are the same binary32 value, bit for bit.
bool same_bits(float a, float b);

// The distance from a to b in binary32 steps (0: the same value).
std::int64_t float_steps(float a, float b);

// The even axis as a reader makes it.
void fill_even_axis(spectrum::Spectrum& s);

template <class Y>
spectrum::Spectrum even_spectrum(std::int32_t n, float first, float last, Y y) {
  spectrum::Spectrum s(spectrum::kMaxPoints);
  s.NPTS = n;
  s.XFIRST = first;
  s.XLAST = last;
  s.axis = spectrum::Axis::Even;
  for (std::int32_t I = 1; I <= n; ++I) s.Y(I) = y(I);
  fill_even_axis(s);
  return s;
}

template <class X, class Y>
spectrum::Spectrum stored_spectrum(std::int32_t n, X x, Y y) {
  spectrum::Spectrum s(spectrum::kMaxPoints);
  s.NPTS = n;
  s.axis = spectrum::Axis::Stored;
  for (std::int32_t I = 1; I <= n; ++I) {
    s.X(I) = x(I);
    s.Y(I) = y(I);
  }
  s.XFIRST = s.x(1);
  s.XLAST = s.x(n);
  return s;
}

}  // namespace jcamp_test
