/*
 * Converts between the old format's byte layouts and host integers and floats, and opens a file on
 * a pooled unit. Header values and data words have different byte orders, so each has its own
 * decoder and encoder, which must be used as a pair. A stored point goes through word_to_integer
 * and then scaled_ordinate to become an ordinate. The conversions keep no state.
 */
#include "spc/spc_layout.h"

#include <cmath>

#include "recio/fp_policy.h"
#include "recio/program_end.h"
#include "recio/units.h"
#include "spc/unit_pool.h"

namespace spc {

// Bytes 12 34 78 56 (hex) give 0x12345678: the high half is stored high byte first, the low half
// low byte first.
std::int32_t header_value(const std::uint8_t b[4]) {
  std::uint32_t u = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[3]} << 8) | b[2];
  return static_cast<std::int32_t>(u);
}

void put_header_value(std::int32_t v, std::uint8_t b[4]) {
  auto u = static_cast<std::uint32_t>(v);
  b[0] = static_cast<std::uint8_t>(u >> 24);
  b[1] = static_cast<std::uint8_t>(u >> 16);
  b[2] = static_cast<std::uint8_t>(u);
  b[3] = static_cast<std::uint8_t>(u >> 8);
}

// On success the unit stays open and taken, so closing it and giving it back is left to the
// caller.
std::int32_t open_on_pool_unit(std::string_view FNAME, std::string_view failure) {
  std::int32_t IUNIT = 0, ISTAT = 0;
  GETCHAN(IUNIT, ISTAT);  // the status is not examined: one unit is in use at a time
  if (recio::UnitTable::get().open(IUNIT, FNAME, recio::OpenStatus::Unknown, recio::Form::Binary, true) != 0)
    recio::stop(failure, 1);  // the unit is not returned: the run ends here
  return IUNIT;
}

// Both halves are low byte first here: 34 12 78 56 (hex) gives 0x12345678.
std::int32_t word_to_integer(const std::uint8_t b[4]) {
  std::uint32_t u = (std::uint32_t{b[1]} << 24) | (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[3]} << 8) | b[2];
  return static_cast<std::int32_t>(u);
}

void integer_to_word(std::int32_t v, std::uint8_t b[4]) {
  auto u = static_cast<std::uint32_t>(v);
  b[0] = static_cast<std::uint8_t>(u >> 16);
  b[1] = static_cast<std::uint8_t>(u >> 24);
  b[2] = static_cast<std::uint8_t>(u);
  b[3] = static_cast<std::uint8_t>(u >> 8);
}

float scaled_ordinate(std::int32_t v, std::int32_t iexp) {
  int k = iexp - 32;
  // Zero is settled before the overflow test, so it stays zero under even a huge exponent.
  if (v == 0 || k < -400) return v < 0 ? -0.0f : 0.0f;  // far below the smallest binary32 value
  if (k > 200) recio::math_fatal(recio::MathCondition::Overflow);
  // |V| < 2^31, so the product is exact with a 64-bit significand; below
  // 2^127 its rounding cannot overflow, and only larger scales need the check.
  if (k <= 96) return static_cast<float>(std::ldexp(static_cast<long double>(v), k));
  // With k from 97 to 200 the outcome depends on v: 1 x 2^100 fits, 2^30 x 2^98 does not.
  recio::fp_clear();
  float y = static_cast<float>(std::ldexp(static_cast<long double>(v), k));
  recio::fp_check();
  return y;
}

void SPLIT2(std::int32_t value, std::int32_t& high, std::int32_t& low) {
  // The unsigned shift brings in zeros, so -1 splits into 65535 and 65535.
  auto u = static_cast<std::uint32_t>(value);
  high = static_cast<std::int32_t>(u >> 16);
  low = static_cast<std::int32_t>(u & 0xffffu);
}

void SPLIT4(std::int32_t value, std::int32_t& b1, std::int32_t& b2, std::int32_t& b3, std::int32_t& b4) {
  auto u = static_cast<std::uint32_t>(value);
  b1 = static_cast<std::int32_t>(u >> 24);
  b2 = static_cast<std::int32_t>((u >> 16) & 0xffu);
  b3 = static_cast<std::int32_t>((u >> 8) & 0xffu);
  b4 = static_cast<std::int32_t>(u & 0xffu);
}

void PACK4(std::int32_t& value, std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t b4) {
  // The parts are added, not masked: one outside 0 to 255 carries or borrows, as 0, 0, 1, -1 gives
  // 255.
  std::uint32_t u = (static_cast<std::uint32_t>(b1) << 24) + (static_cast<std::uint32_t>(b2) << 16) +
                    (static_cast<std::uint32_t>(b3) << 8) + static_cast<std::uint32_t>(b4);
  value = static_cast<std::int32_t>(u);
}

}  // namespace spc
