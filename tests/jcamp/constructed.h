// The constructed spectra that the writer's tests write and read back: even
// and uneven axes, 1, 2 and more than 16384 points, ordinates from 1e-30 to
// 1e+30, zeros and negative values, an old-format SPC file's ordinates.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/jcamp/jcamp_support.h"

namespace jcamp_test {

enum class Form { Dif, Pairs };

struct Constructed {
  std::string name;
  spectrum::Spectrum s;
  Form form;
  bool exact;  // every ordinate reads back to the same binary32
};

// An old-format SPC file's ordinates as its reader makes them: 32-bit
// integers, converted to binary32, times 2^(IEXP - 32).
inline float old_format_ordinate(std::int32_t raw, int IEXP) {
  return std::ldexp(static_cast<float>(raw), IEXP - 32);
}

inline std::vector<Constructed> constructed_spectra() {
  std::vector<Constructed> c;
  auto wave = [](double scale, double offset) {
    return [=](std::int32_t I) { return static_cast<float>(scale * std::sin(I * 0.37) + offset); };
  };
  c.push_back({"one point", even_spectrum(1, 1234.5f, 1234.5f, [](std::int32_t) { return 42.0f; }), Form::Dif, true});
  c.push_back({"two points", even_spectrum(2, 4000.0f, 400.0f, [](std::int32_t I) { return I == 1 ? -1.5f : 2.25f; }),
               Form::Dif, true});
  c.push_back({"16385 points", even_spectrum(16385, 4000.0f, 399.7f, wave(1500.0, 150.0)), Form::Dif, true});
  c.push_back({"ordinates near 1e-30", even_spectrum(300, 0.001f, 0.3f, wave(1e-30, 1.5e-30)), Form::Dif, true});
  c.push_back({"ordinates near 1e+30", even_spectrum(300, -50.0f, 50.0f, wave(1e30, 1.5e30)), Form::Dif, true});
  c.push_back({"zeros and negative values",
               even_spectrum(1000, 24038.5f, 0.0f,
                             [](std::int32_t I) { return I % 3 == 0 ? 0.0f : -0.25f * static_cast<float>(I) + 100.0f; }),
               Form::Dif, true});
  c.push_back({"all zeros", even_spectrum(50, 1.0f, 50.0f, [](std::int32_t) { return 0.0f; }), Form::Dif, true});
  c.push_back({"old-format SPC ordinates",
               even_spectrum(4096, 400.0f, 4000.0f,
                             [](std::int32_t I) {
                               const std::uint32_t h = static_cast<std::uint32_t>(I) * 2654435761u;
                               return old_format_ordinate(static_cast<std::int32_t>(h), 5);
                             }),
               Form::Dif, true});
  // Nine decades: no power of two holds every bit below 2^53, the
  // integers keep 7 digits and more.
  c.push_back({"nine decades",
               even_spectrum(900, 100.0f, 1000.0f,
                             [](std::int32_t I) {
                               return static_cast<float>(std::pow(10.0, I % 10 - 3) * (1.0 + 0.1234567 * std::sin(I)));
                             }),
               Form::Dif, false});
  c.push_back({"1e-30 to 1e+30 on one axis",
               even_spectrum(61, 0.0f, 60.0f,
                             [](std::int32_t I) { return static_cast<float>(std::pow(10.0, I - 31) * (I % 2 ? 1 : -1)); }),
               Form::Pairs, true});
  c.push_back({"uneven axis",
               stored_spectrum(500, [](std::int32_t I) { return 100.0f + 0.5f * static_cast<float>(I * I); },
                               wave(3.0, 0.0)),
               Form::Pairs, true});
  c.push_back({"stored even axis",
               stored_spectrum(800, [](std::int32_t I) { return 400.0f + 0.5f * static_cast<float>(I); }, wave(0.75, 1.0)),
               Form::Dif, true});
  return c;
}

}  // namespace jcamp_test
