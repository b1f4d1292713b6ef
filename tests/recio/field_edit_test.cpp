// Field results and records of the output editors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/recio/print_status.h"
#include "tests/recio/internal_write.h"
#include "recio/constant_fields.h"
#include "recio/field_edit.h"
#include "recio/layout.h"
#include "recio/write.h"

namespace recio {
namespace {

// Edits single values into fixed-width fields and lists of items into internal records, and
// compares the text character for character. The three helpers make a string as long as the field
// and fill it with question marks, so a column that an editor fails to write shows in the
// comparison. The tables state expected text outright, while the exact-value test takes the
// binary32 result as its reference for two further editors. The record tests pass the record
// length as the last argument of internal(), and the last test looks at the parsed layout itself.
std::string integer(int w, std::int32_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_integer(s, v);
  return s;
}
std::string fixed(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_fixed(s, d, v);
  return s;
}
std::string expo(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  edit_exponent(s, d, v);
  return s;
}

// Numbers stand at the right of the field and the minus sign takes a column: -1234 just fills I5,
// while -12345 needs six columns and turns the whole field into asterisks.
TEST(IntegerField, Table) {
  EXPECT_EQ(integer(5, 16384), "16384");
  EXPECT_EQ(integer(6, 16384), " 16384");
  EXPECT_EQ(integer(5, 0), "    0");
  EXPECT_EQ(integer(5, -1234), "-1234");
  EXPECT_EQ(integer(5, -12345), "*****");
  EXPECT_EQ(integer(1, 0), "0");
  // The lowest 32-bit value is written as a difference because 2147483648 does not fit a 32-bit
  // int. It has no positive counterpart in 32 bits, so an editor that simply negated it would
  // overflow.
  EXPECT_EQ(integer(11, -2147483647 - 1), "-2147483648");
}

// One row of the table: w is the whole width, d the digits after the point, and want must be
// exactly w characters long.
struct RealCase {
  char kind;
  int w, d;
  float v;
  const char* want;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RealCase. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.kind << c.w << "." << c.d << " of " << c.v; }

class RealField : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealField, EditsAsShown) {
  const RealCase& c = GetParam();
  // Any kind other than 'F' goes to the exponent editor, so a mistyped kind in the table is not
  // rejected here.
  std::string got = c.kind == 'F' ? fixed(c.w, c.d, c.v) : expo(c.w, c.d, c.v);
  EXPECT_EQ(got, c.want) << c.kind << c.w << "." << c.d << " of " << c.v;
}

// At most seven significant digits are shown and zeros fill the rest: 12345.678 gives 12345.680. A
// zero before the point is dropped, except under F3.0, where 0.4 gives "0.". A value that rounds
// to zero loses its minus: -0.0004 shows .000, but -0.0006 shows -.001. Halves go away from zero,
// as 0.5 to "1.". Under E14.7, 9999.99951171875 carries into a new digit, so the exponent rises to
// 05.
INSTANTIATE_TEST_SUITE_P(Table, RealField,
                         ::testing::Values(RealCase{'F', 9, 3, 4000.0f, " 4000.000"},
                                           RealCase{'F', 9, 3, 3999.518f, " 3999.518"},
                                           RealCase{'F', 9, 3, -1.5f, "   -1.500"},
                                           RealCase{'F', 9, 3, 0.5f, "     .500"},
                                           RealCase{'F', 9, 3, 0.0f, "     .000"},
                                           RealCase{'F', 9, 3, -0.0f, "     .000"},
                                           RealCase{'F', 9, 3, -0.0004f, "     .000"},
                                           RealCase{'F', 9, 3, -0.0006f, "    -.001"},
                                           RealCase{'F', 9, 3, 9.9996f, "   10.000"},
                                           RealCase{'F', 9, 3, 12345.678f, "12345.680"},
                                           RealCase{'F', 9, 3, -1234.5f, "-1234.500"},
                                           RealCase{'F', 9, 3, -12345.0f, "*********"},
                                           RealCase{'F', 10, 2, 4000.0f, "   4000.00"},
                                           RealCase{'F', 10, 2, 0.25f, "       .25"},
                                           RealCase{'F', 10, 2, -12.345f, "    -12.35"},
                                           RealCase{'F', 10, 2, 123456.78f, " 123456.80"},
                                           RealCase{'F', 10, 2, 12345678.0f, "**********"},
                                           RealCase{'F', 4, 1, 0.0f, "  .0"},
                                           RealCase{'F', 4, 1, 4.0f, " 4.0"},
                                           RealCase{'F', 4, 1, 0.05f, "  .1"},
                                           RealCase{'F', 4, 1, 16.0f, "16.0"},
                                           RealCase{'F', 4, 1, 100.0f, "****"},
                                           RealCase{'F', 3, 0, 0.4f, " 0."},
                                           RealCase{'F', 3, 0, 0.5f, " 1."},
                                           RealCase{'E', 14, 7, 0.0f, "  .0000000E+00"},
                                           RealCase{'E', 14, 7, 1.0f, "  .1000000E+01"},
                                           RealCase{'E', 14, 7, 0.1f, "  .1000000E+00"},
                                           RealCase{'E', 14, 7, -123.456f, " -.1234560E+03"},
                                           RealCase{'E', 14, 7, 1.0E-10f, "  .1000000E-09"},
                                           RealCase{'E', 14, 7, 123456.75f, "  .1234568E+06"},
                                           RealCase{'E', 14, 7, -3.4028235E+38f, " -.3402823E+39"},
                                           RealCase{'E', 14, 7, 1.4E-45f, "  .1401298E-44"},
                                           RealCase{'E', 14, 7, 9999.99951171875f, "  .1000000E+05"}),
                         [](const ::testing::TestParamInfo<RealCase>& info) {
                           // Test names may hold only letters, digits and underscores, so F9.3
                           // becomes F9_3. The index keeps names distinct where rows share a
                           // format.
                           const RealCase& c = info.param;
                           return std::string(1, c.kind) + std::to_string(c.w) + "_" + std::to_string(c.d) + "_" +
                                  std::to_string(info.index);
                         });

// An exact value edits as the binary32 value of the same exact value does,
// by the runtime editor and the compiled one: the digits it rounds from are
// the same; and one that binary32 cannot hold rounds once from its own.
TEST(RealField, ExactValuesEditAsTheirDigitsSay) {
  // A fixed start value makes the sequence the same on each run; the unsigned arithmetic wraps
  // modulo 2^32 by definition.
  std::uint32_t bits = 0x12345678u;
  std::vector<float> values = {0.0f, -0.0f, 0.0004999f, 0.0005f, -0.0005f, 395.1905f, 9999.9995f, 99999.99f,
                               -9999.999f, 12345.678f, 1e7f, 16777216.0f, 3.4e38f, 1e-30f};
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and give a fraction in [0, 1). Scaling by 2^-20 to
    // 2^19 reaches magnitudes up to nearly 524288, so the values include ones too wide for F9.3.
    // The lowest bit sets the sign.
    values.push_back(std::ldexp(static_cast<float>(bits >> 8) / 16777216.0f, static_cast<int>(bits % 40) - 20) *
                     ((bits & 1) ? -1.0f : 1.0f));
  }
  for (float v : values) {
    ExactReal e;
    // Zero has no leading digit, so both zeros keep the default ExactReal, which must edit as
    // plain .000.
    if (v != 0.0f) e = {leading_digits(v), std::signbit(v), false};
    std::string runtime(9, '?'), compiled(9, '?');
    // The runtime editor takes the width from the string; the compiled one gets only a pointer, so
    // the buffer must hold the nine characters its template argument promises.
    edit_fixed(runtime, 3, e);
    edit_fixed<9, 3>(compiled.data(), e);
    EXPECT_EQ(runtime, fixed(9, 3, v)) << v;
    EXPECT_EQ(compiled, fixed(9, 3, v)) << v;
  }
  // 395.19051..., whose binary32 value 395.1905 shows 395.190.
  const ExactReal x{{39519051, 3}, false, false};
  std::string field(9, '?');
  edit_fixed<9, 3>(field.data(), x);
  EXPECT_EQ(field, "  395.191");
}

// Both editors fill the full width, as for a number that is too wide, and the sign of the infinity
// leaves no trace.
TEST(RealField, NanAndInfinityFillWithAsterisks) {
  EXPECT_EQ(fixed(9, 3, std::numeric_limits<float>::quiet_NaN()), "*********");
  EXPECT_EQ(expo(14, 7, -std::numeric_limits<float>::infinity()), "**************");
}

TEST(InternalWrite, ResolutionText) {
  static constexpr Layout kRes("(F4.1,I1)");
  // F4.1 gives "  .0" and I1 appends the integer 0, so the text looks like two decimals. Blanks
  // fill the other three of the eight columns.
  EXPECT_EQ(internal(kRes, {0.0f, 0}, 8), "  .00   ");
  EXPECT_EQ(internal(kRes, {4.0f, 0}, 8), " 4.00   ");
}

TEST(InternalWrite, RecordsOfTheLayoutScan) {
  static constexpr Layout kY("(1X,E14.7)");
  static constexpr Layout kPair("(F9.3,1X,E14.7)");
  static constexpr Layout kXY("(1X,F9.3,2X,E14.7)");
  static constexpr Layout kThree("(3(F9.3,1X,E14.7,10X))");
  // These lengths are the sums of the layout widths: 1+14, 9+1+14 and 1+9+2+14.
  EXPECT_EQ(internal(kY, {-1.25f}, 15), "  -.1250000E+01");
  EXPECT_EQ(internal(kPair, {4000.0f, 0.5f}, 24), " 4000.000   .5000000E+00");
  EXPECT_EQ(internal(kXY, {4000.0f, 0.5f}, 26), "  4000.000    .5000000E+00");
  // The closing scan stops at the first field without an item; the final 10X is dropped.
  std::string two = internal(kThree, {4000.0f, 0.5f}, 30);
  EXPECT_EQ(two, " 4000.000   .5000000E+00      ");
  std::string six = internal(kThree, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, 100);
  // Three full groups would take 3 x 34 = 102 columns, more than the record has. Without the last
  // 10X the text ends at 34+34+24 = 92.
  EXPECT_EQ(six.find_last_not_of(' ') + 1, 92u);
}

TEST(Layout, ParsesGroupsAndReversion) {
  // The outer parentheses and the commas yield no elements, so index 0 is the slash. Either quote
  // character delimits a text. Reversion names the element where the layout resumes when items
  // remain after its end, here the repeated group at index 4.
  static constexpr Layout l("(/,\"  Type 5\",I6,' points.',3(F9.3,1X,E14.7,10X))");
  EXPECT_EQ(l[0].kind, LayoutElement::Slash);
  EXPECT_EQ(l[1].text, "  Type 5");
  EXPECT_EQ(l[2].kind, LayoutElement::I);
  EXPECT_EQ(l[2].w, 6);
  EXPECT_EQ(l[3].text, " points.");
  EXPECT_EQ(l[4].kind, LayoutElement::Open);
  EXPECT_EQ(l[4].repeat, 3);
  EXPECT_EQ(l.reversion(), 4);
  EXPECT_EQ(l[l[4].partner].kind, LayoutElement::Close);
}

}  // namespace
}  // namespace recio
