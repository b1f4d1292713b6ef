// The spectrum buffer that a reader fills and a writer reads: abscissae and
// ordinates indexed from 1, the number of points held and the first and last
// abscissa. It lives for the whole run and is never cleared, so a reader
// overwrites only what it reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace spectrum {

// The most points the buffer holds, and the most any writer takes.
constexpr std::int32_t kCapacity = 16384;

struct Spectrum {
  std::array<float, kCapacity> X{};
  std::array<float, kCapacity> Y{};
  std::int32_t NPTS = 0;
  float XFIRST = 0.0f;
  float XLAST = 0.0f;

  // Element I of the 1-based arrays.
  float& x(std::int32_t I) { return X[static_cast<std::size_t>(I - 1)]; }
  float& y(std::int32_t I) { return Y[static_cast<std::size_t>(I - 1)]; }
  float x(std::int32_t I) const { return X[static_cast<std::size_t>(I - 1)]; }
  float y(std::int32_t I) const { return Y[static_cast<std::size_t>(I - 1)]; }

  // X(NPTS), or X(1) when no point is held: the value a reader gives XLAST
  // and the SPC writer its last abscissa when the count is below 1.
  float last_abscissa() const { return x(NPTS >= 1 && NPTS <= kCapacity ? NPTS : 1); }

  // More points than any writer takes: the driver reports them and writes nothing.
  bool over_capacity() const { return NPTS > kCapacity; }
};

}  // namespace spectrum
