// The compiled layouts against the runtime statement: the records of the
// program's layouts and of layouts that reach every branch of the compiled
// editors (a wide field, no decimals, a field too narrow for the short form,
// literals, groups, trailing position moves), for the values where the
// editors' rounding turns, special values and a sample of all bit patterns.
// `make exhaustive-layouts` takes every binary32 value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/recio/both_paths.h"

namespace recio {
namespace {

using testing::both_paths;

constexpr Layout kXY("(1X,F9.3,2X,E14.7)");
constexpr Layout kSixXY("(3(F9.3,1X,E14.7,10X))");
constexpr Layout kCsv("(G0,\",\",G0)");
constexpr Layout kNarrow("(F10.2,1X,F4.1,1X,F8.3,1X,E9.2)");
constexpr Layout kWide("(F12.7,F5.0,E11.1,E20.7,F15.4,5X)");
constexpr Layout kIntegers("(\"n=\",I5,2X,I8.6,1X,Z8.8,\" \",G0)");

// Values where rounding turns: around powers of ten, halves of the last
// decimal shown, the limits of the short forms; then the extremes.
std::vector<float> edge_values() {
  const float kHuge = std::numeric_limits<float>::infinity();
  std::vector<float> v = {0.0f, -0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::max()};
  for (int e = -46; e <= 39; ++e) {
    for (const double m : {1.0, 5.0, 9.9999995, 9.9995, 9.95, 0.5, 1.05, 4.9999999}) {
      const float f = static_cast<float>(m * std::pow(10.0, e));
      for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, kHuge)}) {
        v.push_back(g);
        v.push_back(-g);
      }
    }
  }
  for (float f : {9999.9995f, 10000.0f, 99999.995f, 1e7f, 1e7f + 1, 8388608.0f, 16777216.0f, 0.0005f, 0.00049999f})
    for (float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, kHuge)}) v.insert(v.end(), {g, -g});
  return v;
}

std::vector<float> sampled_values() {
  std::vector<float> v = edge_values();
  std::mt19937 rng(3);
  for (int i = 0; i < 300000; ++i) v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
  std::uniform_real_distribution<float> moderate(-20000.0f, 20000.0f);
  for (int i = 0; i < 100000; ++i) v.push_back(moderate(rng));
  return v;
}

TEST(CompiledLayout, WritesTheRuntimeRecords) {
  Runtime rt{Profile::classic()};
  for (const float x : sampled_values()) {
    const float y = -x * 0.37f;
    for (const auto& b : {both_paths<kXY>(rt, x, y), both_paths<kSixXY>(rt, x, y, y, x, -x, 1.0f),
                          both_paths<kCsv>(rt, x, y), both_paths<kNarrow>(rt, x, x, y, x),
                          both_paths<kWide>(rt, x, x, y, x, x)}) {
      ASSERT_EQ(b.compiled, b.runtime) << std::hexfloat << x;
    }
  }
}

TEST(CompiledLayout, WritesTheRuntimeRecordsOfIntegers) {
  Runtime rt{Profile::classic()};
  std::vector<std::int32_t> v = {0, 1, -1, 9, 10, 99999, 100000, -9999, -10000, 999999, 12345678, -1234567,
                                 std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
  std::mt19937 rng(5);
  for (int i = 0; i < 100000; ++i) v.push_back(static_cast<std::int32_t>(rng()) >> (rng() % 32));
  for (const std::int32_t n : v) {
    const auto b = both_paths<kIntegers>(rt, n, n, n, n);
    ASSERT_EQ(b.compiled, b.runtime) << n;
  }
}

}  // namespace
}  // namespace recio
