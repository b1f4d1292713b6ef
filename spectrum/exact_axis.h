// The abscissae of an even axis exactly as its ends define them,
//   X(I) = first + (last - first) (I - 1) / (n - 1),
// and what the writers take of each: its binary32 value, its digits for a
// field with decimals, its integer over a power of ten. Each is rounded once
// from the exact value: the ends are integers times powers of two and ten
// (binary64 ends, decimal ends, or one of each), so X(I) is a fraction whose
// numerator and denominator are exact integers. Where they fit 128 bits
// (every real file's ends do) the integers are native and a binary64
// estimate with a proven error bound answers all but the values next to a
// rounding boundary; the rest, and ends far apart in scale, take big
// integers. The same bits on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "recio/big_uint.h"
#include "recio/field_edit.h"
#include "spectrum/spectrum.h"

namespace spectrum {

class ExactAxis {
 public:
  ExactAxis(const EvenAxis& axis, std::int64_t n);

  // Whether both ends are finite numbers: nothing else here is defined otherwise.
  bool finite() const { return finite_; }
  // X(I) rounded to binary32, to nearest with ties to even, subnormals included.
  float point(std::int64_t I) const;
  // X(1) to X(out.size()) as point() gives them, from one estimate of the
  // first and of the step where that is proven.
  void points(std::span<float> out) const;
  // The digits of X(I) that a fixed field rounds from.
  recio::ExactReal digits(std::int64_t I) const;
  // X(I) / 10^place rounded to the nearest integer, a tie upward; the result
  // must fit 63 bits.
  std::int64_t scaled(std::int64_t I, int place) const;
  // The sign of X(I) - c x 2^twos x 5^fives.
  int compare(std::int64_t I, std::int64_t c, int twos, int fives) const;
  // The signs of X(I) - lo x 2^twos x 5^fives and of X(I) - hi x 2^twos x 5^fives.
  struct Signs {
    int lo, hi;
  };
  Signs compare(std::int64_t I, std::int64_t lo, std::int64_t hi, int twos, int fives) const;

  // Ends beyond 2^-1100 and 2^1100 apart in scale would need more bits than
  // the big integers hold; the readers never give them (an end is a binary32
  // or binary64 value, or a decimal within binary64's normal range).
  using Big = recio::BigUint<80>;

 private:
  // The numerator A(I) = first' (D - j) + last' j, j = I - 1, whose value
  // over D, times 2^a2 10^a10, is X(I).
  struct Numerator {
    bool negative = false;
    bool small = true;     // held in `mag`, else in `big`
    unsigned __int128 mag = 0;
    std::unique_ptr<Big> big;  // made only for ends far apart in scale
    bool zero() const { return small ? mag == 0 : big->zero(); }
  };
  Numerator numerator(std::int64_t I) const;
  int compare(const Numerator& a, std::int64_t c, int twos, int fives) const;
  // An estimate of log2 |X(I)| (within a few units), for the exact paths'
  // first guess of where the digits begin.
  double approximate_log2(const Numerator& a) const;
  float exact_point(const Numerator& a) const;
  // X(I) of the numerator (-1)^negative mag from a binary64 estimate, where
  // that is proven to round as X(I) does; false where it is not.
  bool fast_point(bool negative, unsigned __int128 mag, float& out) const;
  // Binary64 estimates of X(1) and of the step, where both lie within
  // binary64's normal range; false elsewhere.
  bool estimate(double& first, double& step) const;

  bool finite_ = true;
  bool small_ = true;  // both ends' scaled integers fit 63 bits
  std::int64_t first_ = 0, last_ = 0;
  bool first_negative_ = false, last_negative_ = false;
  Big big_first_, big_last_;
  int a2_ = 0, a10_ = 0;
  // 2^a2 where binary64 holds it as a normal number (else 0): multiplying
  // by it is exact where ldexp would be, without the call.
  double scale2_ = 0.0;
  std::int64_t D_ = 1;  // n - 1, or 1 for a single point
  double log2_D_ = 0.0;
};

// The even axis of a spectrum: its own description where a reader gave it,
// else the ends of an axis the file defines even (XFIRST and XLAST), else
// the first and last of its stored abscissae, as the binary32 values they are.
EvenAxis even_axis_of(const Spectrum& s);

}  // namespace spectrum
