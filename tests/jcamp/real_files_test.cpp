// The real JCAMP-DX files of other software, read as their independent
// readings (NAME.reference.tsv) have them: the first 1-D spectrum of each,
// every point within single-precision rounding; the 2-D file refused; the
// blocks of a LINK file taken one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/jcamp/jcamp_support.h"

namespace jcamp_test {
namespace {

// Two parallel columns: x[i] and y[i] belong to the same point, and index 0 is the spectrum's
// point 1.
struct Reference {
  std::vector<double> x, y;
};

// Each line becomes one point, so the table must hold no heading or blank line: text without a
// number would still add a point of 0, 0. A file that can't be opened gives an empty reference,
// which the count check in expect_points then reports for a spectrum that has points.
Reference reference(const std::string& path) {
  Reference r;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    char* end = nullptr;
    r.x.push_back(std::strtod(line.c_str(), &end));
    // The first strtod leaves end just past the abscissa, and the second skips the white space
    // there, a tab included, before it reads the ordinate.
    r.y.push_back(std::strtod(end, nullptr));
  }
  return r;
}

// Every point of the spectrum against the reference: each ordinate the
// binary32 value of the reference's double or the value next to it; each
// abscissa within one binary32 step of the axis's largest abscissa, as
// the first and last abscissa, held in binary32, leave it.
void expect_points(const spectrum::Spectrum& s, const Reference& ref, const std::string& what) {
  // The counts must agree before the loop, which indexes ref by the spectrum's own point numbers.
  // A failed ASSERT leaves this function only, so the caller carries on with its next file.
  ASSERT_EQ(static_cast<std::size_t>(s.NPTS), ref.x.size()) << what;
  double largest = 0;
  for (double x : ref.x) largest = std::max(largest, std::fabs(x));
  // A binary32 value has 23 fraction bits, so neighbours near 2^e lie 2^(e-23) apart. With a
  // largest abscissa of 4000, ilogb gives 11 and the step is 2^-12, about 0.00024. That one step
  // serves the whole axis, small abscissas included.
  const double step = std::ldexp(1.0, std::ilogb(static_cast<float>(largest)) - 23);
  int bad = 0;
  for (std::int32_t I = 1; I <= s.NPTS; ++I) {
    const auto i = static_cast<std::size_t>(I - 1);
    // The ordinate's reference is narrowed to float first, so the distance is counted between two
    // binary32 values. bad rises only for a point out of tolerance, and the first five are
    // printed, which keeps a wholly wrong spectrum from flooding the log.
    if ((std::fabs(s.x(I) - ref.x[i]) > step || float_steps(s.y(I), static_cast<float>(ref.y[i])) > 1) && ++bad <= 5)
      ADD_FAILURE() << what << " point " << I << ": " << s.x(I) << " " << s.y(I) << ", reference " << ref.x[i]
                    << " " << ref.y[i];
  }
}

class RealFiles : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests can use dir_ without
  // checking it.
  void SetUp() override {
    dir_ = realdata_jcamp();
    if (dir_.empty()) GTEST_SKIP() << "SKIPPED: the real JCAMP-DX files are not in ../shared/realdata/jcamp";
  }
  std::string dir_;
};

TEST_F(RealFiles, FirstSpectrumOfEachAsTheReferenceHasIt) {
  struct Case {
    const char* name;
    spectrum::Axis axis;
    std::int32_t count;  // 1-D tables in the file
  } cases[] = {
      {"fixinc2.jdx", spectrum::Axis::Even, 1},      {"pacdec1.jdx", spectrum::Axis::Even, 1},
      {"sqzdec1.jdx", spectrum::Axis::Even, 1},      {"dupdec1.jdx", spectrum::Axis::Even, 1},
      {"example_compound_file.jdx", spectrum::Axis::Stored, 2},
      {"pktab1.jdx", spectrum::Axis::Stored, 1},     {"compound.jdx", spectrum::Axis::Even, 5},
      {"o07.jdx", spectrum::Axis::Even, 2},          {"sqzdupd1.jdx", spectrum::Axis::Even, 1},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    Reading r = read_file(path);
    ASSERT_FALSE(r.failure) << c.name << ": " << r.failure->reason << " at line " << r.failure->line;
    // The count covers the tables in the whole file, though the default selection hands back one
    // spectrum: compound.jdx counts 5 and still yields a single entry.
    EXPECT_EQ(r.count, c.count) << c.name;
    ASSERT_EQ(r.spectra.size(), 1u) << c.name;
    EXPECT_EQ(r.spectra[0].axis, c.axis) << c.name;
    expect_points(r.spectra[0], reference(path + ".reference.tsv"), c.name);
  }
}

TEST_F(RealFiles, TwoDimensionalFileRefusedNamingIt) {
  const std::string path = dir_ + "/cosyPPM.jdx";
  Reading r = read_file(path);
  // Must be an ASSERT, as the lines after it dereference the failure.
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->name, path);
  EXPECT_NE(r.failure->reason.find("2-D"), std::string::npos) << r.failure->reason;
  EXPECT_EQ(r.failure->line, 4);
  EXPECT_EQ(r.failure->text, "##DATATYPE= nD NMR SPECTRUM");
  EXPECT_TRUE(r.spectra.empty());
}

TEST_F(RealFiles, BlocksOfALinkFileBySelection) {
  const std::string path = dir_ + "/compound.jdx";
  Reading all = read_file(path, spectrum::Selection::every());
  ASSERT_FALSE(all.failure) << all.failure->reason;
  ASSERT_EQ(all.spectra.size(), 5u);
  for (std::int32_t n = 1; n <= 5; ++n) {
    // Selections count from 1 and the vector from 0, so block 4 is compared with all.spectra[3].
    Reading one = read_file(path, spectrum::Selection{n});
    ASSERT_FALSE(one.failure) << one.failure->reason;
    ASSERT_EQ(one.spectra.size(), 1u);
    const spectrum::Spectrum& a = one.spectra[0];
    const spectrum::Spectrum& b = all.spectra[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(a.description, b.description);
    ASSERT_EQ(a.NPTS, b.NPTS);
    // Exact equality, with no tolerance: both readings decode the same text, so choosing a block
    // must not change a single bit.
    for (std::int32_t I = 1; I <= a.NPTS; ++I) ASSERT_EQ(a.y(I), b.y(I));
  }
  EXPECT_EQ(all.spectra[0].description.title, "block 1");
  EXPECT_EQ(all.spectra[3].description.title, "trans-[Rh(py)4Cl2]Cl.5H2O");
  EXPECT_EQ(all.spectra[4].description.title, "block 5");
  // One past the last block, the nearest number that has to be refused.
  Reading beyond = read_file(path, spectrum::Selection{6});
  ASSERT_TRUE(beyond.failure);
  EXPECT_EQ(beyond.failure->reason, "holds 5 spectra: there is no spectrum 6");
}

TEST_F(RealFiles, OverSixteenThousandPointsWholeWithTheCommandLineLimits) {
  const std::string path = dir_ + "/sqzdupd1.jdx";
  Reading r = read_file(path);
  ASSERT_FALSE(r.failure) << r.failure->reason;
  EXPECT_EQ(r.spectra[0].NPTS, 18669);
  // The empty braces keep the default selection, so the profile is the only thing that differs
  // from the reading above: 18669 points pass there and exceed the 16384 allowed here.
  Reading classic = read_file(path, {}, recio::Profile::classic());
  ASSERT_TRUE(classic.failure);
  EXPECT_EQ(classic.failure->reason, "NPOINTS is 18669: more than the 16384 points a spectrum may hold");
  EXPECT_EQ(classic.failure->line, 23);
}

TEST_F(RealFiles, Descriptions) {
  Reading o07 = read_file(dir_ + "/o07.jdx");
  ASSERT_FALSE(o07.failure);
  // d refers into o07, which has to stay alive and unchanged while it is used.
  const spectrum::Description& d = o07.spectra[0].description;
  EXPECT_EQ(d.title, "o-dichlorobenzene");
  EXPECT_EQ(d.x_label, "HZ");
  EXPECT_EQ(d.x_code, 6);
  EXPECT_EQ(d.y_label, "ARBITRARY UNITS");
  EXPECT_EQ(d.y_code, 0);
  EXPECT_EQ(d.technique, 10);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(d.date, (spectrum::Date{1997, 8, 29, 16, 47}));
  EXPECT_EQ(d.instrument, "Bruker A3000");

  Reading ir = read_file(dir_ + "/sqzdupd1.jdx");
  ASSERT_FALSE(ir.failure);
  const spectrum::Description& e = ir.spectra[0].description;
  EXPECT_EQ(e.x_label, "1/CM");
  EXPECT_EQ(e.x_code, 1);
  EXPECT_EQ(e.y_code, 128);
  EXPECT_EQ(e.technique, 4);
  // Resolution is compared as text, so "0.50" would not match.
  EXPECT_EQ(e.resolution, "0.5");
  EXPECT_EQ(e.date, (spectrum::Date{1997, 2, 13, 14, 55}));

  Reading ms = read_file(dir_ + "/pktab1.jdx");
  ASSERT_FALSE(ms.failure);
  EXPECT_EQ(ms.spectra[0].description.x_code, 9);
  EXPECT_EQ(ms.spectra[0].description.technique, 9);
  EXPECT_EQ(ms.spectra[0].description.title, "Cholesterol (pktab1.jdx)");
}

}  // namespace
}  // namespace jcamp_test
