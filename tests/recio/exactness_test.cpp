// Exactness beyond the tables: F9.3, F10.2 and E14.7 editing compared with a
// slow reference that expands every binary32 value exactly in decimal, and
// real reading compared with an exact binary expansion of the decimal.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/recio/print_status.h"
#include "recio/big_uint.h"
#include "recio/exact_decimal.h"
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

// The reading of a decimal as the program defines it, computed apart from
// the program's own arithmetic: the decimal kept to 18 significant digits,
// its binary expansion by schoolbook arithmetic on base-10^9 limbs, rounded
// to a 64-bit significand, then to binary32 through a binary64 value rounded
// to odd (which the hardware's one rounding then takes to the right value).
struct Kept {
  bool negative = false;
  std::string digits;  // the significant digits, without leading zeros
  int exponent = 0;    // the value is digits x 10^exponent
};

Kept kept_digits(const std::string& s) {
  Kept k;
  std::size_t i = 0;
  if (s[i] == '-' || s[i] == '+') k.negative = s[i++] == '-';
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (k.digits.size() < 18) {
      if (!k.digits.empty() || c != '0') k.digits += c;
      if (point) --k.exponent;
    } else if (!point) {
      ++k.exponent;  // a later digit before the point only places it
    }
  }
  if (i < s.size()) k.exponent += std::stoi(s.substr(i + 1));
  return k;
}

// Base-10^9 limbs of a digit string, the least significant first.
std::vector<std::uint32_t> limbs_of(const std::string& digits) {
  std::vector<std::uint32_t> limbs;
  for (std::size_t end = digits.size(); end > 0; end = end >= 9 ? end - 9 : 0) {
    std::size_t begin = end >= 9 ? end - 9 : 0;
    limbs.push_back(static_cast<std::uint32_t>(std::stoul(digits.substr(begin, end - begin))));
  }
  return limbs;
}

// The bits of digits x 10^exponent from the most significant one: the
// integer part's 32-bit words by repeated division by 2^32, then the
// fraction's by repeated multiplication by 2^32. Gives the bits as they come
// with the position of the first one (2^top), and whether any bit is set
// after the last one taken.
class BinaryExpansion {
 public:
  BinaryExpansion(const std::string& digits, int exponent) {
    std::string whole = digits, fraction;
    if (exponent >= 0) {
      whole += std::string(static_cast<std::size_t>(exponent), '0');
    } else if (static_cast<int>(digits.size()) > -exponent) {
      whole = digits.substr(0, digits.size() - static_cast<std::size_t>(-exponent));
      fraction = digits.substr(whole.size());
    } else {
      whole = "0";
      fraction = std::string(static_cast<std::size_t>(-exponent) - digits.size(), '0') + digits;
    }
    std::vector<std::uint32_t> n = limbs_of(whole);
    while (!n.empty()) {  // the whole part's words, least significant first
      std::uint64_t rest = 0;
      for (std::size_t i = n.size(); i-- > 0;) {
        std::uint64_t x = rest * 1000000000u + n[i];
        n[i] = static_cast<std::uint32_t>(x >> 32);
        rest = x & 0xffffffffu;
      }
      words_.insert(words_.begin(), static_cast<std::uint32_t>(rest));
      while (!n.empty() && n.back() == 0) n.pop_back();
    }
    fraction.append((9 - fraction.size() % 9) % 9, '0');
    fraction_ = limbs_of(fraction);
    top_ = 32 * static_cast<int>(words_.size()) - 1;
  }
  bool next_bit() {
    if (word_ == words_.size()) next_fraction_word();
    bool b = (words_[word_] >> (31 - bit_)) & 1;
    if (++bit_ == 32) bit_ = 0, ++word_;
    --top_;
    return b;
  }
  int position() const { return top_; }  // of the next bit
  bool any_left() {
    if (std::any_of(fraction_.begin(), fraction_.end(), [](std::uint32_t l) { return l != 0; })) return true;
    for (std::size_t w = word_; w < words_.size(); ++w)
      if ((w == word_ ? words_[w] << bit_ : words_[w]) != 0) return true;
    return false;
  }

 private:
  void next_fraction_word() {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : fraction_) {
      std::uint64_t x = (static_cast<std::uint64_t>(l) << 32) + carry;
      l = static_cast<std::uint32_t>(x % 1000000000u);
      carry = x / 1000000000u;
    }
    words_.push_back(static_cast<std::uint32_t>(carry));
  }
  std::vector<std::uint32_t> words_;     // the bits, the most significant first
  std::vector<std::uint32_t> fraction_;  // what is left of the fraction
  std::size_t word_ = 0;
  int bit_ = 0;
  int top_ = 0;
};

struct Reference {
  Status status;  // kOk, or a real out of range when the 64-bit value exceeds the largest binary32 value
  float value;
};

Reference reference_reading(const std::string& s) {
  Kept k = kept_digits(s);
  if (k.digits.empty()) return {kOk, k.negative ? -0.0f : 0.0f};
  BinaryExpansion x(k.digits, k.exponent);
  while (!x.next_bit()) {
  }
  const int top = x.position() + 1;  // the first one was 2^top
  std::uint64_t q = 1;
  for (int i = 0; i < 63; ++i) q = (q << 1) | x.next_bit();
  const bool half = x.next_bit();
  const bool sticky = x.any_left();
  int e2 = top - 63;  // the value is (q + the rest) x 2^e2
  if (half && (sticky || (q & 1)) && ++q == 0) {
    q = std::uint64_t{1} << 63;
    ++e2;
  }
  const std::uint64_t odd = (q >> 11) | ((q & 0x7ff) != 0);  // 53 bits, rounded to odd
  const double d = std::ldexp(static_cast<double>(odd), e2 + 11);
  if (d > FLT_MAX) return {Condition::RealOutOfRange, 0.0f};
  const float f = static_cast<float>(d);
  return {kOk, k.negative ? -f : f};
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
    Reference want = reference_reading(s);
    float got = 12345.0f;
    Status status = parse_real(s, got);
    if (status != want.status && ++failures <= 10)
      ADD_FAILURE() << s << ": status " << ::testing::PrintToString(status) << " want " << ::testing::PrintToString(want.status);
    if (status.ok() && want.status.ok() && std::memcmp(&got, &want.value, 4) != 0 && ++failures <= 10)
      ADD_FAILURE() << s << ": got " << got << " want " << want.value;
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

// Decimals where the rounding through 64 bits decides the binary32 value: a
// single rounding, or one through binary64 (53 bits) or binary128, gives
// another, and so would a port that leant on the machine's long double.
TEST(Exactness, ReadingNearMidpointsRoundsThroughSixtyFourBits) {
  struct Case {
    const char* text;
    std::uint32_t bits;  // of the value read; 0 when it is out of range
    int status;          // 0, or 6104 for a real out of range
    const char* why;
  } cases[] = {
      {"108820802424261347E11", 0x6e0ca5c8, 0, "within half a 64-bit unit above a midpoint: to the even side below"},
      {"814217054889709857E-27", 0x305fcf6e, 0, "the same, through the quotient of 10^27"},
      {"287728136013450378E-37", 0x1f07e032, 0, "the same, through the exact division"},
      {"175010722646012724E2", 0x5f72e04d, 0, "above a midpoint by more than half a 64-bit unit but less than half a 53-bit one: up"},
      {"865383941650390626E-15", 0x44585893, 0, "the same, a quotient"},
      {"737871214303730729E2", 0x60800010, 0, "half a 64-bit unit above a midpoint: the tie goes to the midpoint, then to the even side"},
      {"737871302264660951E2", 0x60800012, 0, "half a 64-bit unit below a midpoint: the tie goes to the midpoint, then to the even side"},
      {"544077460393541236E-56", 0x003b3eaa, 0, "a subnormal, within half a 64-bit unit above a midpoint"},
      {"-544077460393541236E-56", 0x803b3eaa, 0, "its negative"},
      {"811616446059056826E-56", 0x00586091, 0, "a subnormal above a midpoint by more than half a 64-bit unit"},
      {"340282346638528859E21", 0x7f7fffff, 0, "below the largest binary32 value"},
      {"340282346638528860E21", 0, 6104, "above the largest value: out of range, though it would round to it"},
      {"3.4028235E38", 0, 6104, "the shortest decimal of the largest value lies above it"},
  };
  for (const Case& c : cases) {
    float v = 0;
    const Status want = c.status == 0 ? kOk : Status(Condition::RealOutOfRange);
    Status status = parse_real(c.text, v);
    EXPECT_EQ(status, want) << c.text << ": " << c.why;
    if (c.status == 0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(v), c.bits) << c.text << ": " << c.why;
    }
    Reference r = reference_reading(c.text);  // the reference agrees on each
    EXPECT_EQ(r.status, want) << c.text;
    if (c.status == 0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), c.bits) << c.text;
    }
  }
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// The one-pass reader of plain values gives what the general reader gives,
// value and decimal place, for either rounding: three million random strings
// of the forms it takes (and some it must leave to the general reader).
TEST(Exactness, PlainRealReadingIsTheGeneralReading) {
  std::mt19937_64 rng(3);
  int failures = 0, plain = 0;
  for (int i = 0; i < 3'000'000; ++i) {
    std::string s = (rng() % 4 == 0) ? "-" : (rng() % 8 == 0) ? "+" : "";
    const int before = static_cast<int>(rng() % 12), after = static_cast<int>(rng() % 12);
    for (int k = 0; k < before; ++k) s += static_cast<char>('0' + rng() % 10);
    if (rng() % 3) s += '.';
    for (int k = 0; k < after; ++k) s += static_cast<char>('0' + rng() % 10);
    if (rng() % 3 == 0) {
      s.push_back(rng() % 2 ? 'E' : 'd');
      if (rng() % 2) s.push_back('-');
      s.append(std::to_string(rng() % 60));
    }
    const std::vector<char> text(s.begin(), s.end());  // no byte after it: a read past the end is the sanitizer's
    for (Rounding rounding : {Rounding::Extended, Rounding::Once}) {
      float fast = 0, general = 0;
      int fast_place = 0, general_place = 0;
      const char* end = parse_plain_real(text.data(), text.data() + text.size(), fast, &fast_place, rounding);
      if (!end) continue;  // left to the general reader
      ++plain;
      const Status st = parse_real(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())),
                                   general, -1, &general_place, rounding);
      if ((st || std::memcmp(&fast, &general, 4) != 0 || fast_place != general_place) && ++failures <= 10)
        ADD_FAILURE() << s << ": " << fast << " place " << fast_place << ", the general reader " << general
                      << " place " << general_place;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(plain, 3'000'000) << "most strings take the one-pass path";
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// floor_log10_pow2 is floor(log10(2^e)) for every binary exponent the
// program gives it, those of positive finite binary32 values, subnormals and
// the largest included (-149 to 127): k with 10^k <= 2^e < 10^(k + 1), by
// exact integer arithmetic (2^e = 10^k never holds for e != 0).
TEST(Exactness, FloorLog10OfAPowerOfTwoOverEveryBinary32Exponent) {
  using Big = BigUint<8>;  // 2^149 and 10^46 fit in 256 bits
  auto power = [](std::uint32_t base, int n) {
    Big b(1);
    for (int i = 0; i < n; ++i) b.mul_small(base);
    return b;
  };
  for (int e = -149; e <= 127; ++e) {
    const int k = floor_log10_pow2(e);
    if (e >= 0) {  // 10^k <= 2^e < 10^(k + 1)
      EXPECT_LE(power(10, k).compare(power(2, e)), 0) << e;
      EXPECT_LT(power(2, e).compare(power(10, k + 1)), 0) << e;
    } else {  // 10^(-k-1) < 2^-e <= 10^-k, the same inequalities for the reciprocals
      EXPECT_LT(power(10, -k - 1).compare(power(2, -e)), 0) << e;
      EXPECT_LE(power(2, -e).compare(power(10, -k)), 0) << e;
    }
  }
}

}  // namespace
}  // namespace recio
