// New-format SPC files (versions 4Bh and 4Ch) made for the tests: every layout
// of the first spectrum, in both byte orders, the traps that real files set,
// and the refusal of files of no known version.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

// Builds SPC files in memory from NewSpc descriptions, runs the converter on them in a temporary
// folder and compares what it prints, its exit code and its output files with exact text. A table
// of layouts goes through one parameterised test; the tests after it take up the point capacity,
// the rounding of the header's abscissae, the abscissa buffer that outlives a conversion, and
// refused versions. In the jobs given to the converter, format 5 is SPC and 2 is XY. Blanks and
// line ends in the expected strings count, because whole files and transcripts are compared.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The byte order is no part of a layout: it is chosen when the description is turned into bytes,
// so one expected result serves both versions. The count is kept as text because it is searched
// for in the transcript, leading blanks included.
struct Layout {
  const char* name;
  NewSpc file;
  const char* summary_npts;
  const char* xy;  // the XY file it converts to
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing parameter by
// its name instead of dumping the struct's bytes.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// Exponents are chosen so that the wrong one gives a visibly different ordinate. With several
// spectra and a subheader exponent of -1, 2^30 x 2^(-1 - 32) is 0.125, where the header's 5 would
// give 8. For 16-bit integers the scale is 2^(E - 16): 100 with exponent 15 becomes 50.
const Layout kLayouts[] = {
    {"even axis, 32-bit integers x 2^(E - 32)",
     {.fexp = 1, .fnpts = 3, .first = 4000, .last = 400, .ys = {1 << 30, -(1 << 30), 0}},
     "     3",
     "  4000.000    .5000000E+00\r\n  2200.000   -.5000000E+00\r\n   400.000    .0000000E+00\r\n"},
    {"16-bit integers x 2^(E - 16), descending to a negative abscissa",
     {.flags = 0x01, .fexp = 16, .fnpts = 2, .first = 5, .last = -5, .kind = NewSpc::I16, .ys = {-32768, 12}},
     "     2",
     "     5.000   -.3276800E+05\r\n    -5.000    .1200000E+02\r\n"},
    {"stored abscissae before the subheader, float ordinates; the subheader's count means nothing here",
     {.flags = 0x80, .fexp = -128, .fnpts = 3, .first = 10, .last = 20, .subnpts = 99, .xs = {10, 30.5f, 20},
      .kind = NewSpc::F32, .ys = {1.5, -2, 0.25}, .after = "a log block that runs past the end"},
     "     3",
     "    10.000    .1500000E+01\r\n    30.500   -.2000000E+01\r\n    20.000    .2500000E+00\r\n"},
    {"X-Y pairs of its own: the header's count is a directory offset, the subheader's counts",
     {.flags = 0xC1, .fexp = 15, .fnpts = 43056, .first = 42, .last = 44.5, .subexp = 15, .subnpts = 2,
      .xs = {42, 44.5f}, .kind = NewSpc::I16, .ys = {100, -3}, .after = "the next subfile and the directory"},
     "     2",
     "    42.000    .5000000E+02\r\n    44.500   -.1500000E+01\r\n"},
    {"X-Y pairs of its own without stored abscissae: an even axis with the subheader's count",
     {.flags = 0x40, .fexp = 32, .first = 1, .last = 2, .subnpts = 3, .ys = {7, 8, 9}},
     "     3",
     "     1.000    .7000000E+01\r\n     1.500    .8000000E+01\r\n     2.000    .9000000E+01\r\n"},
    {"several spectra: the first subheader's exponent, a negative one",
     {.flags = 0x04, .fexp = 5, .fnpts = 1, .first = 7, .last = 7, .subexp = -1, .ys = {1 << 30}},
     "     1",
     "     7.000    .1250000E+00\r\n"},
    {"several spectra: the first subheader's exponent, 0 included",
     {.flags = 0x04, .fexp = 7, .fnpts = 1, .first = 7, .last = 7, .subexp = 0, .ys = {1 << 30}},
     "     1",
     "     7.000    .2500000E+00\r\n"},
    {"one spectrum: the header's exponent, whatever the subheader says",
     {.fexp = 2, .fnpts = 1, .first = 7, .last = 7, .subexp = 0, .ys = {1 << 30}},
     "     1",
     "     7.000    .1000000E+01\r\n"},
    {"a data area longer than the count: the count decides",
     {.fexp = 32, .fnpts = 2, .first = 1, .last = 2, .ys = {1, 2, 3, 4}},
     "     2",
     "     1.000    .1000000E+01\r\n     2.000    .2000000E+01\r\n"},
};

class NewFormat : public ::testing::TestWithParam<Layout> {};

TEST_P(NewFormat, ConvertsInBothByteOrders) {
  const Layout& c = GetParam();
  for (bool big : {false, true}) {
    Folder dir;
    dir.write("IN.SPC", c.file.file(big));
    Outcome r = convert(dir, {"IN.SPC", 5, "OUT", 2});
    ASSERT_EQ(r.code, 0) << (big ? "4Ch: " : "4Bh: ") << r.err;
    EXPECT_NE(r.out.find("Number of Data Points = " + std::string(c.summary_npts)), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("OUT"), c.xy) << (big ? "4Ch" : "4Bh");
  }
}

// Test names may hold only letters, digits and underscores, so other characters are dropped and
// the text ends at the first colon or comma. That cut makes some names equal, and the index keeps
// them apart: the two layouts of several spectra become severalspectra_5 and severalspectra_6.
INSTANTIATE_TEST_SUITE_P(Layouts, NewFormat, ::testing::ValuesIn(kLayouts), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p && *p != ':' && *p != ','; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name + "_" + std::to_string(info.index);
});

// A file of n points, every ordinate 1 and the last one 2.
NewSpc points(std::uint32_t n) {
  // Exponent 32 makes the scale 2^0, so the stored integers are the ordinates themselves. An axis
  // from 1 to n has a spacing of 1, so each abscissa is the number of its point.
  NewSpc f{.fexp = 32, .fnpts = n, .first = 1, .last = static_cast<double>(n)};
  f.ys.assign(n, 1);
  // Needs n of at least 1, since back() on an empty vector is undefined. The differing value shows
  // that the last point itself reached the output.
  f.ys.back() = 2;
  return f;
}

TEST(NewFormatCapacity, ExactlyFullConvertsOneMoreIsRefused) {
  Folder dir;
  dir.write("FULL.SPC", points(16384).file());
  Outcome r = convert(dir, {"FULL.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary(" 16384", "      1.00", "  16384.00")));
  std::string out = dir.read("OUT");
  // An XY line takes 28 bytes: 10 for the abscissa, 16 for the ordinate and 2 for CR LF.
  EXPECT_EQ(out.size(), 16384u * 28);
  EXPECT_EQ(out.substr(out.size() - 28), " 16384.000    .2000000E+01\r\n");

  // One point too many still gets its summary, with the full count and last abscissa, before the
  // refusal.
  dir.write("OVER.SPC", points(16385).file());
  r = convert(dir, {"OVER.SPC", 5, "NONE", 2});
  EXPECT_EQ(r.out, one_conversion(summary(" 16385", "      1.00", "  16385.00") +
                                  "\r\n  Number of Points exceeds array size 16384\r\n  No output created"));
  EXPECT_FALSE(dir.exists("NONE"));

  // Stored abscissae beyond the capacity: the last one read is XLAST.
  NewSpc stored = points(16390);
  stored.flags = 0x80;
  // Doubling the index tells the possible sources of XLAST apart: the header says 16390, the
  // 16384th stored value is 32768, and the last stored one is 32780, which the summary must show.
  for (int i = 1; i <= 16390; ++i) stored.xs.push_back(static_cast<float>(i * 2));
  dir.write("STORED.SPC", stored.file());
  r = convert(dir, {"STORED.SPC", 5, "NONE", 2});
  EXPECT_NE(r.out.find(summary(" 16390", "      2.00", "  32780.00")), std::string::npos) << r.out;
  // A count of 2^31 or more cannot be there: the file ends first.
  NewSpc huge = points(1);
  // Only the count in the header changes, after the single ordinate has been filled in, so the
  // file stays small while claiming 2^31 points.
  huge.fnpts = 0x80000000u;
  dir.write("HUGE.SPC", huge.file());
  EXPECT_EQ(convert(dir, {"HUGE.SPC", 5, "NONE", 2}).err,
            error_report(6501, "READ", "HUGE.SPC", "end of file encountered"));
}

// The first case is finite as a double but above the largest binary32 value, about 3.4e38. The
// second has all exponent bits set, a nonzero fraction and the quiet bit clear, which makes it a
// signalling NaN. Each gives its own report and exit code.
TEST(NewFormatAbscissae, HeaderValuesAreRoundedToSinglePrecisionFirst) {
  struct Case {
    const char* name;
    double first;
    std::string err;
    int code;
  } cases[] = {
      {"BEYOND.SPC", 1e39, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132},
      {"SIGNAL.SPC", std::bit_cast<double>(0x7ff0000000000001ull),
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
  };
  for (const Case& c : cases) {
    Folder dir;
    NewSpc f{.fexp = 32, .fnpts = 5, .first = c.first, .last = 1};
    // The header alone: the rounding is reported before the end of the file is met.
    dir.write(c.name, f.file().substr(0, 512));
    // The output file exists beforehand, so the test also proves that a conversion which fails
    // this early leaves the old contents alone.
    dir.write("OUT", "kept");
    Outcome r = convert(dir, {c.name, 5, "OUT", 2});
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(dir.read("OUT"), "kept");
  }
  // A quiet NaN is kept, and shown as asterisks.
  Folder dir;
  dir.write("QNAN.SPC", NewSpc{.fexp = 32, .fnpts = 1, .first = kNaN, .last = kNaN, .ys = {3}}.file());
  Outcome r = convert(dir, {"QNAN.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, one_conversion(summary("     1", "**********", "**********")));
  EXPECT_EQ(dir.read("OUT"), " *********    .3000000E+01\r\n");
}

// Stored abscissae make the axis: the header's first and last abscissa are
// not used, and values there that binary32 cannot hold stop nothing.
TEST(NewFormatAbscissae, StoredOnesLeaveTheHeadersUnconverted) {
  const double kSignalling = std::bit_cast<double>(0x7ff0000000000001ull);
  // The two cases differ in where the count of 2 comes from: the header with flags 80h, the
  // subheader with C0h. They also swap which end of the axis holds the signalling NaN.
  const NewSpc cases[] = {
      {.flags = 0x80, .fexp = 32, .fnpts = 2, .first = 1e300, .last = kSignalling, .xs = {5, 6}, .ys = {1, 2}},
      {.flags = 0xC0, .fexp = 32, .first = kSignalling, .last = -1e300, .subnpts = 2, .xs = {5, 6}, .ys = {1, 2}},
  };
  for (const NewSpc& f : cases) {
    Folder dir;
    dir.write("IN.SPC", f.file());
    Outcome r = convert(dir, {"IN.SPC", 5, "OUT", 2});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.read("OUT"), "     5.000    .1000000E+01\r\n     6.000    .2000000E+01\r\n");
  }
}

TEST(NewFormatAbscissae, StoredWithoutPointsKeepTheBuffersFirstAbscissa) {
  Folder dir;
  dir.write("A.XY", "7 70\n8 80\n");
  dir.write("EMPTY.SPC", NewSpc{.flags = 0x80, .fexp = 32, .fnpts = 0, .first = 1, .last = 2}.file());
  // Both jobs must go through one run of the program, because the abscissa 7 that the first reads
  // has to be still in the buffer when the second finds no points. The summary then shows 7 for
  // both ends, neither the header's 1 and 2 nor the 8 of the earlier last point.
  Outcome r = run_program(dir, "k\n" + answers({"A.XY", 2, "X", 0}, true) + answers({"EMPTY.SPC", 5, "B.XY", 2}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(summary("     0", "      7.00", "      7.00")), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("B.XY"), "");
}

const std::string kRefusal = "\r\nUNKNOWN SPC FILE VERSION IN RSPC77\r\n\r\n";

TEST(UnknownVersion, IsRefusedAndNothingIsWritten) {
  // An OLE2 container that carries the .spc extension, and an old-format
  // header whose version byte is neither of the three.
  const std::string ole2 = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
  const std::string other = old_spc(1, 1.0f, 1.0f, 1.0f, {1}, 0, 0x4E);
  for (const std::string& file : {ole2, other}) {
    Folder dir;
    dir.write("UV.SPC", file);
    dir.write("OUT.XY", "earlier bytes");
    Outcome r = convert(dir, {"UV.SPC", 5, "OUT.XY", 2});
    EXPECT_EQ(r.out, kNotices + mode('k') + questions() + kRefusal);
    // The refusal is part of the ordinary transcript: standard error stays empty and the exit code
    // is 1, unlike the run-time errors above, which are reported on standard error with codes of
    // their own.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read("OUT.XY"), "earlier bytes");
    // In batch mode it ends the run: the next job is not done.
    dir.write("A.XY", "1 1\n");
    // The job file begins with the number of jobs, followed by one line for each. The valid job
    // comes second, so a missing B.XY shows that the run stopped at the first.
    dir.write("JOBS", "2\n'UV.SPC' 5 'OUT.XY' 2\n'A.XY' 2 'B.XY' 2\n");
    r = run_program(dir, "f\nJOBS\n");
    // The prompt for an input file name appears once, so the second job was not even begun.
    EXPECT_EQ(r.out, kNotices + mode('f') + "\r\n enter input file name :  " + kRefusal);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read("OUT.XY"), "earlier bytes");
    EXPECT_FALSE(dir.exists("B.XY"));
  }
}

}  // namespace
}  // namespace spcconv_test
