// The shortest decimal of the G0 field: byte for byte what std::to_chars
// writes for a float, read back by parse_real to the same bits, and what a
// G0 field of a layout puts into the record.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "ended.h"
#include "recio/layout.h"
#include "recio/shortest.h"
#include "recio/value_parse.h"
#include "recio/write.h"
#include "tests/recio/internal_write.h"

namespace recio {
namespace {

// What edit_shortest returns bounds the string, so the text needs no terminating NUL. The buffer
// is exactly kShortestMaxLength characters, so a longer text would be written past its end.
std::string shortest(float v) {
  char t[kShortestMaxLength];
  return std::string(t, edit_shortest(t, v));
}

// to_chars without a format argument picks the shorter of fixed and scientific notation, and fixed
// when both are as long; that is the rule the rows of kSharp spell out.
std::string library(float v) {
  // Far more room than the shortest text of a float takes, so the error code of to_chars is not
  // looked at.
  char t[64];
  return std::string(t, std::to_chars(t, t + sizeof t, v).ptr);
}

// One row: the bits of the value, the text expected for it, and the reason for the row, which a
// failed text comparison prints.
struct Sharp {
  std::uint32_t bits;
  const char* text;
  const char* why;
};

// Bits rather than literals, so that the table says which value each row is.
const Sharp kSharp[] = {
    {0x00000000, "0", "zero"},
    {0x80000000, "-0", "negative zero keeps its sign"},
    {0x7f800000, "inf", "infinity"},
    {0xff800000, "-inf", "negative infinity"},
    {0x7fc00000, "nan", "quiet NaN"},
    {0xffc00000, "-nan", "a NaN shows its sign"},
    {0x7f800001, "nan", "signalling NaN"},
    {0xffffffff, "-nan", "negative NaN with every payload bit"},
    {0x00000001, "1e-45", "smallest subnormal: one digit, far from the exact 1.401298...e-45"},
    {0x00000003, "4e-45", "a subnormal of one digit"},
    {0x007fffff, "1.1754942e-38", "largest subnormal"},
    {0x00800000, "1.1754944e-38", "smallest normal: its lower neighbour is a subnormal, as far as the upper"},
    {0x7f7fffff, "3.4028235e+38", "largest value"},
    {0xff7fffff, "-3.4028235e+38", "largest negative value"},
    {0x3f000000, "0.5", "2^-1"},
    {0x3f800000, "1", "2^0"},
    {0x3a800000, "0.0009765625", "2^-10: ten digits, shorter in fixed notation"},
    {0x4b000000, "8388608", "2^23"},
    {0x4b800000, "16777216", "2^24: the lower neighbour is half as far"},
    {0x4c000000, "33554432", "2^25"},
    {0x50000000, "8589934592", "2^33: a whole number shows its exact digits, not 8589935000"},
    {0x5f000000, "9.223372e+18", "2^63"},
    {0x7f000000, "1.7014118e+38", "2^127"},
    {0x0f800000, "1.2621775e-29", "2^-96: the nearest seven digits lie below the narrow lower half, the next up is taken"},
    {0x6b000000, "1.5474251e+26", "2^87, the same"},
    {0x6c800000, "1.2379401e+27", "2^90, the same"},
    {0x3dcccccd, "0.1", "0.1"},
    {0x41200000, "10", "10"},
    {0x461c4000, "10000", "10^4: fixed, as long as 1e+04"},
    {0x47c35000, "1e+05", "10^5: scientific is shorter"},
    {0x501502f9, "1e+10", "10^10"},
    {0x7e967699, "1e+38", "10^38"},
    {0x3a83126f, "0.001", "10^-3: fixed, as long as 1e-03"},
    {0x38d1b717, "1e-04", "10^-4: scientific is shorter"},
    {0x2edbe6ff, "1e-10", "10^-10"},
    {0x006ce3ee, "1e-38", "10^-38, a subnormal"},
    {0x391d4952, "0.00015", "1.5e-04 and 0.00015 are as long: fixed"},
    {0x377ba882, "1.5e-05", "one zero more: scientific"},
    {0x34210fb0, "1.5e-07", "a two-digit exponent with its sign"},
    {0x49927c00, "1200000", "1.2e+06 and 1200000 are as long: fixed"},
    {0x4b371b00, "1.2e+07", "one digit more: scientific"},
    {0x4e9329f3, "1234499968", "1.2345e+09 is as long: fixed, with the exact digits"},
    {0x4e6e6b29, "1000000064", "nine shortest digits, a whole number"},
    {0x38d1b718, "0.000100000005", "nine digits: fixed and scientific are as long"},
    {0x03aa242d, "1.00000075e-36", "nine digits"},
    {0x7149f2cd, "1.00000024e+30", "nine digits"},
    {0x39800000, "0.00024414062", "2^-12 = 0.000244140625: a tie, to the even digit 2"},
    {0x3ac00000, "0.0014648438", "0.00146484375: a tie, to the even digit 8"},
    {0x58002666, "5.636096e+14", "the lower end of the interval, which an even significand takes"},
    {0x58061c46, "5.89824e+14", "the upper end of the interval, which an even significand takes"},
    {0x58002665, "5.6360957e+14", "an odd significand leaves out its upper end 5.636096e+14"},
    {0x58061c47, "5.8982403e+14", "an odd significand leaves out its lower end 5.89824e+14"},
};

// The text read back as the command line reads numbers: rounded once. (The
// dialogue's reading, through a 64-bit significand, refuses the text of the
// largest value, "3.4028235e+38", whose 64-bit rounding exceeds it.)
Status read_back(const std::string& text, float& v) { return parse_real(text, v, -1, nullptr, Rounding::Once); }

TEST(Shortest, SharpCasesAsTheLibraryWritesThem) {
  for (const Sharp& c : kSharp) {
    const float v = std::bit_cast<float>(c.bits);
    EXPECT_EQ(shortest(v), c.text) << c.why;
    // Holds the row's text against the library too: if only this expectation fails, the editor and
    // the table agree and the library differs.
    EXPECT_EQ(shortest(v), library(v)) << c.why;
    // An exponent field of all ones is an infinity or a NaN, which is not read back. The largest
    // value, 0x7f7fffff, masks to 0x7f000000 and so is still read.
    if ((c.bits & 0x7f800000u) == 0x7f800000u) continue;
    float back = 0.0f;
    EXPECT_EQ(read_back(c.text, back), kOk) << c.text;
    // Compared as bits because -0 and 0 are equal as floats; the row 0x80000000 must come back
    // with its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), c.bits) << c.text;
  }
}

// The value is digits times 10^exponent, without its sign: 0x80000001 gives the same {1, -45} as
// 0x00000001. Trailing zeros go into the exponent, so 10000 is {1, 4}. For 2^33 the pair is
// {8589935, 3}, that is 8589935000, although the text of that value shows the exact 8589934592.
TEST(Shortest, DecimalOfTheSharpCases) {
  struct Case {
    std::uint32_t bits;
    ShortestDecimal want;
  } cases[] = {{0x00000001, {1, -45}},         {0x7f7fffff, {34028235, 31}}, {0x50000000, {8589935, 3}},
               {0x39800000, {24414062, -11}}, {0x461c4000, {1, 4}},          {0x80000001, {1, -45}}};
  for (const Case& c : cases) {
    const ShortestDecimal got = shortest_decimal(std::bit_cast<float>(c.bits));
    EXPECT_EQ(got.digits, c.want.digits) << std::hex << c.bits;
    EXPECT_EQ(got.exponent, c.want.exponent) << std::hex << c.bits;
  }
}

// Random bit patterns of every kind: the texts against the library's, and
// every finite value's text read back.
TEST(Shortest, SampledBitPatternsMatchTheLibraryAndReadBack) {
  // The fixed seed draws the same patterns in every run, so a failure can be repeated.
  std::mt19937 rng(20260321);
  int edit_failures = 0, read_failures = 0;
  for (int i = 0; i < (1 << 22); ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(rng());
    const float v = std::bit_cast<float>(bits);
    const std::string got = shortest(v);
    // The count goes up only on a mismatch, since && stops at the first false operand. The first
    // ten mismatches are printed; later ones are still counted for the expectations after the
    // loop.
    if (got != library(v) && ++edit_failures <= 10)
      ADD_FAILURE() << std::hex << bits << ": " << got << ", the library writes " << library(v);
    if ((bits & 0x7f800000u) == 0x7f800000u) continue;
    float back = 0.0f;
    // The order matters: read_back has to store into back before its bits are compared. A text
    // that is refused counts as a failure without that comparison.
    if ((read_back(got, back) != kOk || std::bit_cast<std::uint32_t>(back) != bits) && ++read_failures <= 10)
      ADD_FAILURE() << std::hex << bits << ": " << got << " reads back as " << std::bit_cast<std::uint32_t>(back);
  }
  EXPECT_EQ(edit_failures, 0);
  EXPECT_EQ(read_failures, 0);
}

TEST(ShortestField, RecordOfG0Fields) {
  static constexpr Layout kPair("(G0,\",\",G0)");
  static constexpr Layout kGroup("(G0,';',2(1X,G0))");
  // Ten characters of text in a field of twelve: the write fills the rest with blanks, so no '?'
  // is left.
  EXPECT_EQ(internal(kPair, {1.5f, -0.001f}, 12), "1.5,-0.001  ");
  // The group 2(1X,G0) runs twice and puts one blank before each value: "0.1", ";", " 1e+10" and "
  // -0" make 13 characters, and one blank fills the field.
  EXPECT_EQ(internal(kGroup, {0.1f, 1e10f, -0.0f}, 14), "0.1; 1e+10 -0 ");
}

TEST(ShortestField, WritesWhatTheEditorWrites) {
  static constexpr Layout kOne("(G0)");
  for (const Sharp& c : kSharp) {
    const float v = std::bit_cast<float>(c.bits);
    // One character more than the longest text, so every row also shows at least one blank of fill
    // after its value.
    std::string record = internal(kOne, {v}, kShortestMaxLength + 1);
    EXPECT_EQ(record, shortest(v) + std::string(kShortestMaxLength + 1 - shortest(v).size(), ' ')) << c.why;
  }
}

TEST(ShortestField, ParsedWithARepeatCount) {
  // The repeat count stays in the one element instead of making three, and the width 0 marks a
  // field as wide as its text.
  static constexpr Layout l("(3G0,I5)");
  EXPECT_EQ(l[0].kind, LayoutElement::G);
  EXPECT_EQ(l[0].repeat, 3);
  EXPECT_EQ(l[0].w, 0);
  EXPECT_TRUE(l[0].is_data());
}

// G0 takes reals and integers, each as wide as its digits; a text is refused.
TEST(ShortestField, RealsAndIntegersGoUnderG0) {
  static constexpr Layout kPair("(G0,\" \",G0)");
  std::string buf(20, '?');
  Runtime rt{Profile::classic()};
  write_internal(rt, std::span<char>(buf.data(), buf.size()), kPair, {std::int32_t{-1776}, 0.25f});
  EXPECT_EQ(buf, "-1776 0.25          ");
  static constexpr Layout kG("(G0)");
  // The write ends with a report instead of returning, so it runs inside ended, which hands back
  // the exit code and the error text.
  testing::Ended e = testing::ended([&] { write_internal(rt, std::span<char>(buf.data(), buf.size()), kG, {"text"}); });
  EXPECT_EQ(e.code, 1);
  EXPECT_NE(e.err.find("F6205: WRITE(internal)"), std::string::npos) << e.err;
}

// Iw.m shows at least m digits, Zw.m as many hexadecimal ones.
TEST(IntegerField, LeastDigitsAndHexadecimal) {
  // The least digits do not count the sign: -7 under I4.3 becomes "-007", which fills all four
  // places. Zero under I2.2 shows as "00".
  static constexpr Layout kDate("(I4.4,\"-\",I2.2,\"-\",I2.2,I4.3)");
  std::string buf(14, '?');
  Runtime rt{Profile::classic()};
  write_internal(rt, std::span<char>(buf.data(), buf.size()), kDate,
                 {std::int32_t{1996}, std::int32_t{3}, std::int32_t{0}, std::int32_t{-7}});
  EXPECT_EQ(buf, "1996-03-00-007");
  static constexpr Layout kHex("(Z2.2,\"h \",Z3,Z1)");
  // 0xE1 is set to the right in three places as " E1"; 0x100 needs three digits and has one place,
  // so a star stands there. The buffer still holds the date, so the six blanks at the end show
  // that the write covers the whole field.
  write_internal(rt, std::span<char>(buf.data(), buf.size()), kHex,
                 {std::int32_t{4}, std::int32_t{0xE1}, std::int32_t{0x100}});
  EXPECT_EQ(buf, "04h  E1*      ");
}

}  // namespace
}  // namespace recio
