// Exactness beyond the tables: F9.3, F10.2 and E14.7 editing compared with a
// slow reference that expands every binary32 value exactly in decimal, and
// real reading compared with the C library's extended-precision conversion.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/recio/print_status.h"
#include "recio/field_edit.h"
#include "recio/value_parse.h"

namespace recio {
namespace {

// The exact decimal digits of a positive finite binary32 value v, as the string
// D1D2...Dk and the exponent p with v = 0.D1D2...Dk x 10^p, by schoolbook
// arithmetic on base-10^9 limbs.
struct Exact {
  std::string digits;
  int p;
};

Exact expand(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  std::uint32_t m = bits & 0x7fffff;
  int be = (bits >> 23) & 0xff;
  int e = be == 0 ? -149 : be - 150;
  if (be != 0) m |= 0x800000;
  std::vector<std::uint32_t> limbs{m};  // little-endian, base 10^9
  auto mul = [&](std::uint32_t f) {
    std::uint64_t carry = 0;
    for (auto& l : limbs) {
      std::uint64_t x = static_cast<std::uint64_t>(l) * f + carry;
      l = static_cast<std::uint32_t>(x % 1000000000);
      carry = x / 1000000000;
    }
    while (carry) {
      limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
      carry /= 1000000000;
    }
  };
  int frac = 0;
  for (int i = 0; i < e; ++i) mul(2);
  for (int i = 0; i < -e; ++i) mul(5), ++frac;  // m * 2^e = m * 5^-e / 10^-e
  std::string s = std::to_string(limbs.back());
  for (int i = static_cast<int>(limbs.size()) - 2; i >= 0; --i) {
    std::string part = std::to_string(limbs[static_cast<std::size_t>(i)]);
    s += std::string(9 - part.size(), '0') + part;
  }
  int p = static_cast<int>(s.size()) - frac;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  return {s, p};
}

// The field as the editing rules define it, computed on the digit string.
std::string reference(char kind, int w, int d, float v) {
  if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w), '*');
  bool negative = std::signbit(v) && v != 0.0f;
  std::string shown;  // n digits after rounding, with exponent p
  int p = 0;
  if (v != 0.0f) {
    Exact x = expand(std::fabs(v));
    p = x.p;
    int n = kind == 'F' ? x.p + d : d;
    n = std::min(n, 7);
    if (n >= 0) {
      char next = static_cast<std::size_t>(n) < x.digits.size() ? x.digits[static_cast<std::size_t>(n)] : '0';
      shown = x.digits.substr(0, static_cast<std::size_t>(n));
      shown.resize(static_cast<std::size_t>(n), '0');
      if (next >= '5') {
        int i = n - 1;
        while (i >= 0 && shown[static_cast<std::size_t>(i)] == '9') shown[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
          ++shown[static_cast<std::size_t>(i)];
        } else {
          shown.insert(shown.begin(), '1');
          ++p;
        }
      }
    }
    if (shown.find_first_not_of('0') == std::string::npos) shown.clear(), negative = false, p = 0;
  }
  auto digit = [&](int j) { return (j >= 1 && j <= static_cast<int>(shown.size())) ? shown[static_cast<std::size_t>(j - 1)] : '0'; };
  std::string s = negative ? "-" : "";
  if (kind == 'F') {
    for (int j = 1; j <= p; ++j) s += digit(j);
    if (shown.empty() && d == 0) s += '0';
    s += '.';
    for (int j = p + 1; j <= p + d; ++j) s += digit(j);
  } else {
    s += '.';
    for (int j = 1; j <= d; ++j) s += digit(j);
    int e = shown.empty() ? 0 : p;
    s += e < 0 ? "E-" : "E+";
    s += static_cast<char>('0' + std::abs(e) / 10);
    s += static_cast<char>('0' + std::abs(e) % 10);
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string edited(char kind, int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  if (kind == 'F') edit_fixed(s, d, v);
  else edit_exponent(s, d, v);
  return s;
}

float from_bits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

std::vector<float> sample_values() {
  std::mt19937 rng(20261222);
  std::vector<float> v;
  // Every binary exponent, random significands.
  for (int i = 0; i < 40000; ++i) {
    std::uint32_t b = rng();
    if (((b >> 23) & 0xff) == 0xff) continue;
    v.push_back(from_bits(b));
  }
  // Magnitudes where F fields show digits.
  std::uniform_real_distribution<float> near(-120000.0f, 120000.0f);
  std::uniform_real_distribution<float> expo(-12.0f, 6.0f);
  for (int i = 0; i < 30000; ++i) v.push_back(near(rng));
  for (int i = 0; i < 30000; ++i) v.push_back(std::pow(10.0f, expo(rng)) * ((rng() & 1) ? 1.0f : -1.0f));
  // Exact ties: odd multiples of 1/16 and 1/8 for the F fields, and values with
  // exactly eight significant digits ending in 5 for E14.7.
  for (int i = 0; i < 8000; ++i) {
    std::int32_t odd = static_cast<std::int32_t>(rng() % 3200000) * 2 + 1;
    v.push_back(static_cast<float>(odd) / 16.0f);
    v.push_back(-static_cast<float>(odd % 1600000) / 8.0f);
  }
  for (int k = 1; k <= 7; ++k) {
    std::int64_t lo = k == 7 ? 1 : static_cast<std::int64_t>(std::pow(10, 7 - k));
    std::int64_t hi = std::min<std::int64_t>(static_cast<std::int64_t>(std::pow(10, 8 - k)), (1 << 23) >> (k - 1));
    for (int i = 0; i < 2000; ++i) {
      std::int64_t n = lo + static_cast<std::int64_t>(rng() % static_cast<std::uint32_t>(hi - lo));
      std::int64_t j = (rng() % (1u << (k - 1))) * 2 + 1;
      v.push_back(static_cast<float>(n) + static_cast<float>(j) / static_cast<float>(1 << k));
    }
  }
  for (int i = 0; i < 2000; ++i) v.push_back(static_cast<float>(10000005 + 10 * (rng() % 677721)));
  v.push_back(FLT_MAX);
  v.push_back(-FLT_MIN);
  v.push_back(from_bits(1));
  return v;
}

TEST(Exactness, FixedAndExponentFieldsMatchTheReference) {
  int failures = 0;
  for (float v : sample_values()) {
    for (auto [kind, w, d] : {std::tuple{'F', 9, 3}, std::tuple{'F', 10, 2}, std::tuple{'E', 14, 7}}) {
      std::string got = edited(kind, w, d, v), want = reference(kind, w, d, v);
      if (got != want && ++failures <= 10) ADD_FAILURE() << kind << w << '.' << d << " of " << v << ": " << got << " want " << want;
    }
  }
  EXPECT_EQ(failures, 0);
}

// The extended-precision value that a correct conversion gives for the decimal
// kept to 18 significant digits, rounded once more to binary32.
float oracle(const std::string& s) {
  std::string kept;
  int significant = 0;
  bool point = false;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') kept += s[i++];
  std::string tail;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      point = true;
      kept += c;
      continue;
    }
    if (c < '0' || c > '9') {
      tail = s.substr(i);
      break;
    }
    if (significant < 18) {
      if (significant > 0 || c != '0') ++significant;
      kept += c;
    } else if (!point) {
      kept += '0';
    }
  }
  return static_cast<float>(std::strtold((kept + tail).c_str(), nullptr));
}

TEST(Exactness, RealReadingMatchesExtendedThenBinary32Rounding) {
  std::mt19937_64 rng(7);
  int failures = 0;
  for (int i = 0; i < 100000; ++i) {
    int ndigits = 1 + static_cast<int>(rng() % 24);
    std::string digits;
    for (int k = 0; k < ndigits; ++k) digits += static_cast<char>('0' + rng() % 10);
    int point = static_cast<int>(rng() % (ndigits + 1));
    std::string s = (rng() & 1) ? "-" : "";
    s += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    int exp = static_cast<int>(rng() % 100) - 60;
    if (rng() % 3) {
      s += 'E';
      s += std::to_string(exp);
    }
    float want = oracle(s);
    float got = 12345.0f;
    Status status = parse_real(s, got);
    if (std::fabs(static_cast<long double>(std::strtold(s.c_str(), nullptr))) > FLT_MAX * 1.0000001L) {
      if (status != Condition::RealOutOfRange && ++failures <= 10) ADD_FAILURE() << s << " should be out of range";
      continue;
    }
    if (status == Condition::RealOutOfRange) continue;  // within the rounding margin of the largest value
    if ((status || std::memcmp(&got, &want, 4) != 0) && ++failures <= 10)
      ADD_FAILURE() << s << ": got " << got << " want " << want << " status " << ::testing::PrintToString(status);
  }
  EXPECT_EQ(failures, 0);
}

TEST(Exactness, ReadingRoundsTwiceThroughTheExtendedValue) {
  // This decimal lies just above the midpoint of two binary32 neighbours, but
  // closer to it than half an extended unit: the extended value is the midpoint
  // itself, which then goes to the even neighbour below. A single rounding
  // would give the neighbour above.
  float v = 0;
  ASSERT_TRUE(parse_real("0.545751720666885376", v).ok());
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  EXPECT_EQ(bits, 1057732194u);
}

}  // namespace
}  // namespace recio
