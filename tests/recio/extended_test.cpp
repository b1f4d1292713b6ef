// The integer arithmetic of recio/extended.h against the arithmetic it
// stands for: on a machine whose long double is x87 extended precision (a
// 64-bit significand), the hardware's own results, bit for bit, with the
// conditions it raises. Elsewhere the tables of sharp cases beside the
// readers and the even axis carry the same results.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <random>

#include "recio/exact_decimal.h"
#include "recio/extended.h"

namespace recio {
namespace {

#if LDBL_MANT_DIG == 64
int condition_code(std::optional<MathCondition> c) { return c ? 1 + static_cast<int>(*c) : 0; }

int hardware_condition() {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) return 1;
  if (raised & FE_DIVBYZERO) return 2;
  return (raised & FE_OVERFLOW) ? 3 : 0;
}

// The operands go in and the result comes out through volatile objects, so
// the arithmetic runs between the clear and the test of the flags.
float hardware_spacing(float a, float b, std::int64_t c, int& condition) {
  volatile float va = a, vb = b;
  volatile std::int64_t vc = c;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile float r = static_cast<float>((static_cast<long double>(va) - vb) / static_cast<long double>(vc));
  condition = hardware_condition();
  return r;
}

float hardware_point(float a, float dx, std::int64_t n, int& condition) {
  volatile float va = a, vd = dx;
  volatile std::int64_t vn = n;
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile float r = static_cast<float>(va - static_cast<long double>(vn) * vd);
  condition = hardware_condition();
  return r;
}

// Binary32 values of every kind: any bits (NaNs, infinities, subnormals),
// values near the ends of the range, and ordinary abscissae.
float any_float(std::mt19937_64& rng) {
  const auto bits = static_cast<std::uint32_t>(rng());
  switch (rng() % 6) {
    case 0: return std::bit_cast<float>(bits);
    case 1: return std::bit_cast<float>(bits & 0x807fffffu);                                      // subnormal
    case 2: return std::bit_cast<float>((bits & 0x80ffffffu) | ((250 + bits % 5) << 23));        // large
    case 3: return static_cast<float>(static_cast<int>(rng() % 40000) - 20000) * 0.125f;         // abscissae
    default: return std::bit_cast<float>((bits & 0x807fffffu) | ((100 + (bits >> 23) % 60) << 23));
  }
}

std::int64_t any_count(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0: return static_cast<std::int64_t>(rng() % 20) - 5;
    case 1: return static_cast<std::int64_t>(rng() % 70000);
    case 2: return static_cast<std::int32_t>(rng());
    default: return static_cast<std::int64_t>(rng() % 3000) + 1;
  }
}
#endif

TEST(Extended, SpacingsAndPointsMatchTheHardwareExtendedPrecision) {
#if LDBL_MANT_DIG == 64
  std::mt19937_64 rng(2027);
  int failures = 0;
  for (int i = 0; i < 300000; ++i) {
    float a = any_float(rng), b = any_float(rng);
    if (rng() % 4 == 0) b = std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(rng() % 2000) - 1000u);
    std::int64_t c = any_count(rng);
    if (c == 0) c = 1;
    int want_condition = 0;
    float want = hardware_spacing(a, b, c, want_condition), got = 0;
    int condition = condition_code(((Extended::of(a) - Extended::of(b)) / Extended::of(c)).store(got));
    // After a condition the run ends: the value is never used.
    if ((condition != want_condition || (condition == 0 && std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want))) &&
        ++failures <= 10)
      ADD_FAILURE() << "(" << a << " - " << b << ") / " << c << ": " << got << " want " << want;
    const float dx = rng() % 3 ? want : any_float(rng);
    const std::int64_t n = any_count(rng);
    want = hardware_point(a, dx, n, want_condition);
    condition = condition_code((Extended::of(a) - Extended::of(n) * Extended::of(dx)).store(got));
    if ((condition != want_condition || (condition == 0 && std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want))) &&
        ++failures <= 10)
      ADD_FAILURE() << a << " - " << n << " x " << dx << ": " << got << " want " << want;
  }
  EXPECT_EQ(failures, 0);
#else
  GTEST_SKIP() << "SKIPPED: long double has no 64-bit significand here; the tables of sharp cases check the same results";
#endif
}

TEST(Extended, DecimalsMatchTheHardwareExtendedPrecision) {
#if LDBL_MANT_DIG == 64
  // Up to 10^27 the extended route is one hardware product or quotient of
  // exact operands: m x 10^k, m / 10^k.
  long double pow10[28] = {1.0L};
  for (int k = 1; k < 28; ++k) pow10[k] = pow10[k - 1] * 10;
  std::mt19937_64 rng(2028);
  int failures = 0;
  for (int i = 0; i < 300000; ++i) {
    std::uint64_t m = 0;
    for (int d = 1 + static_cast<int>(rng() % 19); d > 0; --d) m = m * 10 + rng() % 10;
    const int e10 = static_cast<int>(rng() % 55) - 27;
    volatile long double x = static_cast<long double>(m);
    x = e10 < 0 ? x / pow10[-e10] : x * pow10[e10];
    const bool out_of_range = x > static_cast<long double>(FLT_MAX);
    const float want = out_of_range ? 0.0f : static_cast<float>(x);
    float got = 0;
    const Status status = decimal_to_float(false, m, e10, got);
    if ((status != (out_of_range ? Status(Condition::RealOutOfRange) : kOk) ||
         (!out_of_range && std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want))) &&
        ++failures <= 10)
      ADD_FAILURE() << m << "E" << e10 << ": " << got << " want " << want << " status " << report_number(status);
  }
  EXPECT_EQ(failures, 0);
#else
  GTEST_SKIP() << "SKIPPED: long double has no 64-bit significand here; Exactness checks the same results";
#endif
}

}  // namespace
}  // namespace recio
