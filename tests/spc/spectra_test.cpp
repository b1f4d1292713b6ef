// Every spectrum of an SPC file, read by the modern profile: the
// layouts of multi-spectrum files in both byte orders, the selection of one
// spectrum and its refusals, and the description each spectrum carries.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "spc/spc_reader.h"
#include "tests/spc/pool_numbers.h"
#include "tests/spc/spc_bytes.h"
#include "tests/support/program.h"

namespace spcconv_test {
namespace {

using spectrum::Spectrum;

// The expected content of one spectrum. The size of ys is also the expected point count, and xs
// needs an entry for each point, since expect_spectrum indexes both with the same number.
struct Want {
  std::vector<float> xs, ys;
  float z = 0.0f;
};

// The file is a function and not a string so that one case can be built in either byte order.
// Where both_orders is false, the function ignores its argument and only the little-endian pass
// runs. The size of spectra is also the count the reader must return.
struct MultiCase {
  const char* name;
  std::function<std::string(bool big)> file;
  bool both_orders;
  std::vector<Want> spectra;
};

// GoogleTest finds this by its name and signature and prints the case's name in a failure, not the
// raw bytes of the struct.
void PrintTo(const MultiCase& c, std::ostream* os) { *os << c.name; }

// 2^-32, exact as a float. A 32-bit integer v with exponent e reads as v x 2^(e - 32), so a stored
// 3 with exponent 0 becomes 3 x 2^-32.
const float k2m32 = 1.0f / 4294967296.0f;

const MultiCase kMulti[] = {
    {"TMULTI on an even axis: each subfile's exponent literally, -1, 0 and 80h, not the header's",
     [](bool big) {
       // With exponent -1, 2^30 x 2^(-1 - 32) is 2^-3 = 0.125; with exponent 0 the same integer
       // gives 0.25. The header's 5 would give 8, so a reader that falls back on it fails here.
       // The third subfile's -128 is the byte 80h, which marks ordinates stored as floats, taken
       // without scaling.
       return NewMulti{.flags = 0x04, .fexp = 5, .fnpts = 3, .first = 10, .last = 30,
                       .subs = {{.subexp = -1, .z = 1.5f, .ys = {1 << 30, -(1 << 30), 0}},
                                {.subexp = 0, .z = 2.5f, .ys = {1 << 30, 1 << 29, 3}},
                                {.subexp = -128, .z = 3.5f, .kind = NewSpc::F32, .ys = {1.5, -2, 1e-3}}}}
           .file(big);
     },
     true,
     {{{10, 20, 30}, {0.125f, -0.125f, 0}, 1.5f},
      {{10, 20, 30}, {0.25f, 0.125f, 3 * k2m32}, 2.5f},
      {{10, 20, 30}, {1.5f, -2, 1e-3f}, 3.5f}}},
    {"TMULTI with one stored axis for all (85h), 16-bit integers; the header's abscissae unused",
     [](bool big) {
       // 16-bit integers scale by 2^(e - 16): exponent 16 leaves -32768 as it is, and exponent 1
       // turns 16384 into 0.5. The header's 1e300 is beyond a float's range and cannot pass for a
       // stored abscissa.
       return NewMulti{.flags = 0x85, .fnpts = 2, .first = 1e300, .last = 7, .xs = {100.5f, 7.25f},
                       .subs = {{.subexp = 16, .kind = NewSpc::I16, .ys = {-32768, 12}},
                                {.subexp = 1, .z = -1, .kind = NewSpc::I16, .ys = {16384, -1}}}}
           .file(big);
     },
     true,
     {{{100.5f, 7.25f}, {-32768, 12}, 0}, {{100.5f, 7.25f}, {0.5f, -1.0f / 32768}, -1}}},
    {"X-Y pairs (C5h): each subfile its count and abscissae, 80h floats beside 16-bit integers, an empty one",
     [](bool big) {
       // The header's fnpts matches none of the subfiles, whose own counts are 2, 3 and 0.
       // Exponent 15 halves the 16-bit integers, 100 to 50 and -3 to -1.5. The abscissae 3, 1, 2
       // must come back unsorted, and the empty subfile still counts as a spectrum with its own z.
       return NewMulti{.flags = 0xC5, .fnpts = 43056,
                       .subs = {{.subexp = 15, .subnpts = 2, .z = 1, .xs = {42, 44.5f}, .kind = NewSpc::I16, .ys = {100, -3}},
                                {.subexp = -128, .subnpts = 3, .z = 2, .xs = {3, 1, 2}, .kind = NewSpc::F32, .ys = {7, 8, 9}},
                                {.subexp = 0, .subnpts = 0, .z = 3}}}
           .file(big);
     },
     true,
     {{{42, 44.5f}, {50, -1.5f}, 1}, {{3, 1, 2}, {7, 8, 9}, 2}, {{}, {}, 3}}},
    {"TMULTI with a subfile count of 0: its first subfile",
     [](bool big) {
       // The file holds one subfile while its header says 0, and one spectrum is expected.
       // Exponent 32 makes the scale 1, so the stored 5 reads as 5.
       return NewMulti{.flags = 0x04, .fexp = 0, .fnpts = 1, .first = 7, .last = 7, .subs = {{.subexp = 32, .ys = {5}}},
                       .fnsub = 0}
           .file(big);
     },
     true,
     {{{7}, {5}, 0}}},
    {"old multi-file (04h): the header's exponent for the first, each block's own byte after it, a part block not counted",
     [](bool) {
       // The first spectrum takes the header's exponent 1: 2^30 x 2^(1 - 32) = 0.5. The block with
       // -2 gives 2^30 x 2^-34 = 0.0625. A further block would need 32 bytes of subheader and 2 x
       // 4 of ordinates, 40 in all, so the 39 bytes at the end are one short of it.
       return old_multi(0x04, 1, {1 << 30, 0}, 0.5f,
                        {{.subexp = -2, .z = 1.5f, .ys = {1 << 30, -(1 << 30)}}, {.subexp = 0, .z = 2.5f, .ys = {1 << 30, 2}}}) +
              std::string(39, 'T');
     },
     false,
     {{{1, 2}, {0.5f, 0}, 0.5f}, {{1, 2}, {0.0625f, -0.0625f}, 1.5f}, {{1, 2}, {0.25f, 2 * k2m32}, 2.5f}}},
    {"old multi-file of 16-bit integers (05h)",
     [](bool) { return old_multi(0x05, 16, {100, -7}, 0, {{.subexp = 15, .z = 9, .ys = {100, -7}}}, 4, 2); },
     false,
     {{{4, 2}, {100, -7}, 0}, {{4, 2}, {50, -3.5f}, 9}}},
    {"old file without the multi-spectrum flag: one spectrum, whatever follows",
     [](bool) { return old_multi(0x00, 1, {1 << 30}, 0, {{.subexp = 1, .ys = {1}}}, 3, 3); },
     false,
     {{{3}, {0.5f}, 0}}},
};

// The runtime and the pool serve every reading of one case, in both byte orders, so the check of
// the pool at the end of the test covers them all.
class MultiSpectra : public ::testing::TestWithParam<MultiCase> {
 protected:
  // Reads the file by the modern profile; the failure's reason, if any.
  std::string read(const std::string& path, spectrum::Selection which, std::int32_t& count, std::vector<Spectrum>& out) {
    try {
      // When read_spc throws, this assignment does not happen and count keeps its earlier value.
      count = spc::read_spc(rt_, pool_, path, which, out);
    } catch (const recio::Failure& f) {
      return f.reason;
    }
    return {};
  }

  void expect_spectrum(const Spectrum& s, const Want& w, const std::string& where) {
    // A fatal assertion leaves only this helper, not the calling test. It has to come first,
    // because the loop below indexes the expected values up to NPTS.
    ASSERT_EQ(s.NPTS, static_cast<std::int32_t>(w.ys.size())) << where;
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      // Comparing bits tells -0 from 0, which a comparison of floats would not. x(I) and y(I)
      // count from 1, the vectors from 0.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(s.x(I)), std::bit_cast<std::uint32_t>(w.xs[I - 1])) << where << " X(" << I << ")";
      EXPECT_EQ(std::bit_cast<std::uint32_t>(s.y(I)), std::bit_cast<std::uint32_t>(w.ys[I - 1])) << where << " Y(" << I << ")";
    }
    EXPECT_EQ(s.description.z, w.z) << where;
  }

  recio::Runtime rt_{recio::Profile::modern()};
  spc::UnitPool pool_;
};

TEST_P(MultiSpectra, EverySpectrumAndEachByItself) {
  const MultiCase& c = GetParam();
  for (bool big : c.both_orders ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
    const std::string order = big ? "4Ch" : "little-endian";
    Folder dir;
    dir.write("M.SPC", c.file(big));
    const std::string path = dir.file("M.SPC");
    std::int32_t count = -1;
    std::vector<Spectrum> all;
    ASSERT_EQ(read(path, spectrum::Selection::every(), count, all), "") << order;
    ASSERT_EQ(count, static_cast<std::int32_t>(c.spectra.size())) << order;
    ASSERT_EQ(all.size(), c.spectra.size()) << order;
    for (std::size_t K = 0; K < all.size(); ++K) {
      expect_spectrum(all[K], c.spectra[K], order + " spectrum " + std::to_string(K + 1) + " of all");
      std::vector<Spectrum> one;
      // Even when one spectrum is selected, count receives the number the file holds. The refusal
      // below relies on this, as it asks for count + 1.
      ASSERT_EQ(read(path, spectrum::Selection{static_cast<std::int32_t>(K + 1)}, count, one), "");
      ASSERT_EQ(one.size(), 1u);
      expect_spectrum(one[0], c.spectra[K], order + " spectrum " + std::to_string(K + 1) + " alone");
    }
    std::vector<Spectrum> none;
    const std::string holds = std::to_string(c.spectra.size()) + (c.spectra.size() == 1 ? " spectrum" : " spectra");
    // The first number past the end must be refused, and the message has to give both that number
    // and the true total, with the singular for a file of one.
    EXPECT_EQ(read(path, spectrum::Selection{count + 1}, count, none),
              "there is no spectrum " + std::to_string(c.spectra.size() + 1) + ": the file holds " + holds);
    EXPECT_TRUE(none.empty());
  }
  EXPECT_EQ(spc::testing::take_every_number(pool_), spc::testing::kEveryNumber);  // every unit given back
}

// GoogleTest accepts only letters, digits and underscores here and wants each name unique. The
// text before the first colon or comma is stripped to letters and digits, and the index keeps
// names apart: the first case becomes TMULTIonanevenaxis_0.
INSTANTIATE_TEST_SUITE_P(Layouts, MultiSpectra, ::testing::ValuesIn(kMulti), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p && *p != ':' && *p != ','; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name + "_" + std::to_string(info.index);
});

// By the modern profile a count beyond the capacity is refused before any point
// is read, named as the file gives it (an old format's real before any
// conversion to an integer, which would wrap it): the file holds none of
// them here. So is a count of spectra that the file's size cannot hold, and
// spectra beyond the points a file may hold in all.
TEST(StrictSpc, CountsAreCheckedAsTheFileGivesThem) {
  // At most 4 points in a spectrum and 8 in a file, small enough for tiny files to exceed either
  // limit.
  const recio::Profile four = recio::Profile::modern().with_capacity(4, 8);
  const recio::Profile wide = recio::Profile::modern();
  const std::string beyond = " points: more than the 16777216 a spectrum may hold";
  // Two subfiles of three points on one axis, and a third.
  const Subfile three{.subexp = 32, .ys = {1, 2, 3}};
  // Each file must be refused under its profile with exactly this reason. The size checks count
  // what follows the 512-byte header: two 16-bit subfiles of 2 points need 2 x (32 + 4) = 72
  // bytes, and a file of 548 has 36. For the total, three spectra of 3 points make 9, above the 8
  // allowed, though each alone is within 4.
  struct Case {
    const char* name;
    std::string file;
    std::string reason;
    recio::Profile profile;
  } cases[] = {
      {"one spectrum", NewSpc{.fexp = 32, .fnpts = 5}.file(), "5 points: more than the 4 a spectrum may hold", four},
      {"an X-Y subfile",
       NewMulti{.flags = 0xC4, .subs = {{.subnpts = 1, .xs = {1}, .ys = {1}}, {.subnpts = 9}}}.file(),
       "9 points: more than the 4 a spectrum may hold", four},
      {"the old format", old_spc(1, 6.0f, 1, 2, {}), "6 points: more than the 4 a spectrum may hold", four},
      {"an old count of 2.5", old_spc(1, 2.5f, 1, 2, {1, 2}), "the point count of the header is no whole number", four},
      {"an old count below zero", old_spc(1, -3.0f, 1, 2, {1, 2}), "the point count of the header is no whole number", four},
      {"an old count that is NaN", old_spc(1, std::nanf(""), 1, 2, {1}), "the point count of the header is no whole number",
       wide},
      {"an old count of 2^32 + 512, which wraps to 512", old_spc(1, 4294967808.0f, 1, 2, {1, 2}), "4294967808" + beyond, wide},
      {"an old count of 3e9, which wraps below zero", old_spc(1, 3e9f, 1, 2, {1, 2}), "3000000000" + beyond, wide},
      {"an old count beyond 2^63", old_spc(1, 1e19f, 1, 2, {1, 2}), "1e+19" + beyond, wide},
      {"a new count of 2^32 - 1", NewSpc{.fexp = 32, .fnpts = 0xFFFFFFFF}.file(), "4294967295" + beyond, wide},
      {"an X-Y count of 2^32 - 1", NewMulti{.flags = 0xC4, .subs = {{.subnpts = 0xFFFFFFFF}}}.file(),
       "4294967295" + beyond, wide},
      {"no known version", old_spc(1, 1, 1, 1, {1}, 0, 0x4E),
       "not an SPC file of a known version: its second byte is 4Eh, not 4Bh, 4Ch or 4Dh", four},
      // 512 + 2 x 44 bytes: 2 subfiles of 3 points, not 3.
      {"more subfiles on an axis than the file holds", NewMulti{.fnpts = 3, .subs = {three, three}, .fnsub = 3}.file(),
       "the header gives 3 spectra: more than the file's 600 bytes hold, at 44 bytes each at least", four},
      {"2^31 - 1 subfiles of X-Y pairs in 576 bytes",
       NewMulti{.flags = 0xC4, .subs = {{.subnpts = 1, .xs = {1}, .ys = {1}}}, .fnsub = 0x7FFFFFFF}.file(),
       "the header gives 2147483647 spectra: more than the file's 552 bytes hold, at 32 bytes each at least", wide},
      {"16-bit subfiles: 2 bytes a point at least",
       NewMulti{.flags = 0x05, .fnpts = 2, .subs = {{.kind = NewSpc::I16, .ys = {1, 2}}}, .fnsub = 2}.file(),
       "the header gives 2 spectra: more than the file's 548 bytes hold, at 36 bytes each at least", four},
      {"spectra beyond the points of a file", NewMulti{.fnpts = 3, .subs = {three, three, three}}.file(),
       "9 points in the spectra taken: more than the 8 a file may hold", four},
      {"old blocks beyond the points of a file", old_multi(0x04, 32, {1, 2, 3}, 0, {three, three}),
       "9 points in the spectra taken: more than the 8 a file may hold", four},
  };
  for (const Case& c : cases) {
    recio::Runtime rt(c.profile);
    spc::UnitPool pool;
    Folder dir;
    dir.write("F.SPC", c.file);
    std::vector<Spectrum> out;
    try {
      (void)spc::read_spc(rt, pool, dir.file("F.SPC"), spectrum::Selection::every(), out);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const recio::Failure& f) {
      EXPECT_EQ(f.reason, c.reason) << c.name;
      EXPECT_EQ(f.name, dir.file("F.SPC"));
    }
    // This stands after the try block, so it also runs after a refusal: the unit taken for the
    // file must be back in the pool by then.
    EXPECT_EQ(spc::testing::take_every_number(pool), spc::testing::kEveryNumber);
  }
  // Within the limits: the same files whole.
  Folder dir;
  // Two spectra of 3 points make 6 of the 8 allowed, so the limits that refuse a third let these
  // through.
  dir.write("F.SPC", NewMulti{.fnpts = 3, .subs = {three, three}}.file());
  recio::Runtime rt(four);
  spc::UnitPool pool;
  std::vector<Spectrum> out;
  EXPECT_EQ(spc::read_spc(rt, pool, dir.file("F.SPC"), spectrum::Selection::every(), out), 2);
  EXPECT_EQ(out.size(), 2u);
}

// The even axis from a header's first and last abscissa is one computation
// for every count: a signalling NaN among them is an invalid operation with
// one point as with many, whatever the compiler leaves out.
TEST(StrictSpc, SignallingAbscissaeAreInvalidForEveryCount) {
  // Both have all exponent bits set and a fraction that is not zero. The top bit of the fraction
  // makes the difference: clear in 0x7f800001, which signals, and set in 0x7fc00000, which is
  // quiet.
  const float signalling = std::bit_cast<float>(0x7f800001u), quiet = std::bit_cast<float>(0x7fc00000u);
  // Infinity minus infinity is an invalid operation too, so an axis between two equal infinities
  // fails without any NaN in the file.
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::string file;
    bool invalid;
  } cases[] = {
      {"one point, the first signalling", old_spc(1, 1, signalling, 1, {5}), true},
      {"two points, the last signalling", old_spc(1, 2, 1, signalling, {5, 6}), true},
      {"three points, the last signalling", old_spc(1, 3, 1, signalling, {5, 6, 7}), true},
      {"two points from infinity to infinity", old_spc(1, 2, inf, inf, {5, 6}), true},
      {"one point, a quiet NaN", old_spc(1, 1, quiet, 1, {5}), false},
  };
  for (const Case& c : cases) {
    recio::Runtime rt{recio::Profile::modern()};
    spc::UnitPool pool;
    Folder dir;
    dir.write("F.SPC", c.file);
    std::vector<Spectrum> out;
    try {
      (void)spc::read_spc(rt, pool, dir.file("F.SPC"), {}, out);
      // Reached only when the reading succeeded, so a case marked invalid fails here; the handler
      // below checks the reverse.
      EXPECT_FALSE(c.invalid) << c.name;
    } catch (const recio::Failure& f) {
      EXPECT_TRUE(c.invalid) << c.name;
      EXPECT_EQ(f.report, "M6101") << c.name;
    }
  }
}

}  // namespace
}  // namespace spcconv_test
