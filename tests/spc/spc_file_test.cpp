// SPC files end to end: the bytes that the writer produces, the reader's
// handling of headers and data, and the real files written by other software.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <fstream>
#include <sstream>

#include "tests/spc/spc_bytes.h"
#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

// Writes the ordinates as an XY file and converts it to SPC.
std::string write_spc(const Folder& dir, const std::string& xy, const std::string& memo = "m") {
  dir.write("IN.XY", xy);
  Outcome r = convert(dir, {"IN.XY", 2, "OUT.SPC", 5, memo});
  EXPECT_EQ(r.code, 0) << r.err;
  return dir.read("OUT.SPC");
}

TEST(SpcWriter, HeaderAndDataOfThreePoints) {
  Folder dir;
  std::string f = write_spc(dir, "4000 1.0\n2200 -3.0\n400 2.0\n", "polystyrene film");
  ASSERT_EQ(f.size(), 268u);
  EXPECT_EQ(f.substr(0, 8), bytes({0x00, 0x4D, 0x03, 0x00, 0x00, 0x00, 0x40, 0x40}));
  EXPECT_EQ(f.substr(8, 8), f32(4000.0f) + f32(400.0f));
  EXPECT_EQ(f.substr(16, 16), bytes({1, 0, 0, 0, 0, 0, 0, 0}) + "  .00   ");
  EXPECT_EQ(f.substr(32, 32), std::string(32, '\0'));
  EXPECT_EQ(f.substr(64, 130), "polystyrene film" + std::string(114, ' '));
  EXPECT_EQ(f.substr(194, 62), std::string(62, '\0'));
  EXPECT_EQ(f.substr(256), bytes({0x00, 0x20, 0x00, 0x00, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00}));
}

TEST(SpcWriter, ExponentChoices) {
  struct Case {
    const char* xy;
    std::string exponent;  // header bytes 2-3
    std::string first;     // the first data word
  } cases[] = {
      {"1 0.5\n", bytes({1, 0}), word(1 << 30)},
      {"1 0.25\n", bytes({0, 0}), word(1 << 30)},
      {"1 0.125\n", bytes({0xFF, 0xFF}), word(1 << 30)},
      {"1 0.2\n", bytes({0xFF, 0xFF}), bytes({0x66, 0x66, 0x80, 0x66})},
      {"1 -0.25\n2 0.1\n", bytes({0, 0}), bytes({0x00, 0xC0, 0x00, 0x00})},
      {"1 -0.125\n", bytes({0xFF, 0xFF}), word(-(1 << 30))},
  };
  for (const Case& c : cases) {
    Folder dir;
    std::string f = write_spc(dir, c.xy);
    EXPECT_EQ(f.substr(0, 2), bytes({0x00, 0x4D})) << c.xy;
    EXPECT_EQ(f.substr(2, 2), c.exponent) << c.xy;
    EXPECT_EQ(f.substr(256, 4), c.first) << c.xy;
  }
}

TEST(SpcWriter, ScaledValuesAreTruncatedTowardZero) {
  Folder dir;
  // With 0.25 the largest, IEXP is 0 and the scale 2^32: 2.9 x 2^-32 gives 2.
  std::string f = write_spc(dir, "1 0.25\n2 6.752052e-10\n3 -6.752052e-10\n");
  EXPECT_EQ(f.substr(260, 4), word(2));
  EXPECT_EQ(f.substr(264, 4), word(-2));
}

TEST(SpcWriter, TinySpectrumKeepsItsExponent) {
  Folder dir;
  // The smallest subnormal: exponent -147, and it reads back.
  std::string f = write_spc(dir, "1 1.4E-45\n");
  EXPECT_EQ(f.substr(2, 2), bytes({0x6D, 0xFF}));
  EXPECT_EQ(f.substr(256, 4), word(1 << 30));
  Outcome r = convert(dir, {"OUT.SPC", 5, "BACK.XY", 2});
  EXPECT_EQ(dir.read("BACK.XY"), "     1.000    .1401298E-44\r\n");
}

TEST(SpcWriter, FullSpectrumAndOverwritingALongerFile) {
  Folder dir;
  std::string xy;
  for (int i = 0; i < 16384; ++i) xy += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  EXPECT_EQ(write_spc(dir, xy).size(), 65792u);
  EXPECT_EQ(write_spc(dir, "1 1\n2 2\n3 3\n").size(), 268u);
}

TEST(SpcWriter, AllZeroSpectrumStopsAndLeavesTheFileAlone) {
  Folder dir;
  dir.write("IN.XY", "1 0\n2 0\n");
  dir.write("OUT.SPC", "earlier content");
  Outcome r = convert(dir, {"IN.XY", 2, "OUT.SPC", 5, "memo"});
  EXPECT_EQ(r.out, kNotices + mode('k') + questions() + summary("     2", "      1.00", "      2.00") + kMemo +
                       "\r\nNO VALUE GT ZERO\r\n\r\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("OUT.SPC"), "earlier content");
  // The dialogue's SPC writer opens its file, creating it, before it looks at
  // the ordinates: a new file is there, and empty.
  r = convert(dir, {"IN.XY", 2, "NEW.SPC", 5, "memo"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(dir.exists("NEW.SPC"));
  EXPECT_EQ(dir.read("NEW.SPC"), "");
}

TEST(SpcWriter, EmptyBufferWritesAHeaderFromTheFirstElements) {
  Folder dir;
  dir.write("A.XY", "4000 0.5\n3000 1\n");
  dir.write("EMPTY.XY", "");
  // No point read: the header takes X(1) as its last abscissa and the
  // exponent comes from Y(1) alone; no data follows.
  Outcome r = run_program(dir, "k\nA.XY\n2\nX\n0\ny\nEMPTY.XY\n2\nE.SPC\n5\nm\nn\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string f = dir.read("E.SPC");
  ASSERT_EQ(f.size(), 256u);
  EXPECT_EQ(f.substr(2, 2), bytes({1, 0}));
  EXPECT_EQ(f.substr(4, 12), f32(0.0f) + f32(4000.0f) + f32(4000.0f));
}

TEST(SpcWriter, NanOrInfinityCannotBeScaledAndNothingIsWritten) {
  Folder dir;
  // Float ordinates of a new-format file are kept as they are, NaN included:
  // the text writers show asterisks, the SPC writer refuses them.
  NewSpc f{.fexp = -128, .fnpts = 2, .first = 1, .last = 2, .kind = NewSpc::F32};
  f.ys = {0.5, std::numeric_limits<double>::quiet_NaN()};
  dir.write("NAN.SPC", f.file());
  f.ys = {-std::numeric_limits<double>::infinity(), 1};
  dir.write("INF.SPC", f.file());
  EXPECT_EQ(convert(dir, {"NAN.SPC", 5, "OUT", 2}).code, 0);
  EXPECT_EQ(dir.read("OUT"), "     1.000    .5000000E+00\r\n     2.000  **************\r\n");
  for (const char* in : {"NAN.SPC", "INF.SPC"}) {
    dir.write("OUT.SPC", "earlier content");
    Outcome r = convert(dir, {in, 5, "OUT.SPC", 5, "m"});
    EXPECT_EQ(r.err, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n") << in;
    EXPECT_EQ(r.code, 129);
    EXPECT_EQ(dir.read("OUT.SPC"), "earlier content");
    // The writer creates its file before it looks at the ordinates: a new
    // file is there, and empty (removed for the next input).
    r = convert(dir, {in, 5, "NEW.SPC", 5, "m"});
    EXPECT_EQ(r.code, 129);
    EXPECT_TRUE(dir.exists("NEW.SPC")) << in;
    EXPECT_EQ(dir.read("NEW.SPC"), "");
    std::remove(dir.file("NEW.SPC").c_str());
  }
}

// A close that fails (the system's EIO after the last write, as a network
// file system may give) is the CLOSE report for SPC output as for the text
// outputs; the output of the dialogue's SPC writer once ended normally.
TEST(SpcWriter, FailingCloseIsReportedAsForTextOutputs) {
  if (program_on_windows()) GTEST_SKIP() << "SKIPPED: a failing close needs a library preloaded into a POSIX program";
  Folder dir;
  dir.write("IN.XY", "1 1\n2 3\n");
  for (auto [name, code] : {std::pair{"OUT.XY", 2}, std::pair{"OUT.SPC", 5}}) {
    Outcome r = convert(dir, {"IN.XY", 2, name, code}, {.environment = failing_close_of(name)});
    EXPECT_EQ(r.err, error_report(6421, "CLOSE", name, "write refused by the operating system (Input/output error)"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.find("Program ends normally"), std::string::npos) << name;
  }
  // The file named closes without fault when nothing makes it fail.
  Outcome r = convert(dir, {"IN.XY", 2, "OUT.SPC", 5}, {.environment = failing_close_of("OTHER.SPC")});
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(SpcWriter, MemoIsCutTo130Characters) {
  Folder dir;
  std::string memo(140, 'M');
  memo[0] = ' ';
  std::string f = write_spc(dir, "1 1\n", memo);
  EXPECT_EQ(f.substr(64, 130), memo.substr(0, 130));
}

TEST(SpcReader, RebuildsTheAxisAndScalesTheOrdinates) {
  Folder dir;
  dir.write("IN.SPC", old_spc(1, 3.0f, 4000.0f, 400.0f, {1 << 30, -(1 << 30), 0}));
  Outcome r = convert(dir, {"IN.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary("     3", "   4000.00", "    400.00")));
  EXPECT_EQ(dir.read("OUT"), "  4000.000    .5000000E+00\r\n  2200.000   -.5000000E+00\r\n   400.000    .0000000E+00\r\n");
  dir.write("NEG.SPC", old_spc(-1, 1.0f, 10.0f, 10.0f, {-(1 << 30)}, 0x80));
  convert(dir, {"NEG.SPC", 5, "OUT", 2});
  EXPECT_EQ(dir.read("OUT"), "    10.000   -.1250000E+00\r\n");
}

TEST(SpcReader, SixteenBitOrdinatesOfTheOldFormat) {
  Folder dir;
  // Flags 01h: one little-endian 16-bit integer a point, V x 2^(IEXP - 16);
  // the multi-spectrum flag beside it changes nothing.
  std::string f = old_spc(1, 3.0f, 3.0f, 1.0f, {}, 0x05) + number(0x4000, 2) + number(0xfffe, 2) + number(1, 2);
  dir.write("S16.SPC", f + "trailing bytes of a further block");
  Outcome r = convert(dir, {"S16.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary("     3", "      3.00", "      1.00")));
  EXPECT_EQ(dir.read("OUT"), "     3.000    .5000000E+00\r\n     2.000   -.6103516E-04\r\n     1.000    .3051758E-04\r\n");
}

TEST(SpcReader, LargeIntegersAreRoundedToNearestEven) {
  Folder dir;
  // Exponent 32: the ordinate is the integer itself. 16777219 is a tie between
  // 16777218 and 16777220 and goes to the even one; written back with the same
  // exponent its integer shows the single-precision value.
  dir.write("IN.SPC", old_spc(32, 2.0f, 2.0f, 1.0f, {1 << 30, 16777219}));
  ASSERT_EQ(convert(dir, {"IN.SPC", 5, "OUT.SPC", 5}).code, 0);
  std::string f = dir.read("OUT.SPC");
  EXPECT_EQ(f.substr(2, 2), bytes({32, 0}));
  EXPECT_EQ(f.substr(260, 4), word(16777220));
}

TEST(SpcReader, CountsOfTheHeader) {
  Folder dir;
  dir.write("A.XY", "7 70\n8 80\n");
  // Count 0: nothing read, the buffer keeps the earlier spectrum.
  dir.write("ZERO.SPC", old_spc(1, 0.0f, 1.0f, 2.0f, {}));
  Outcome r = run_program(dir, "k\nA.XY\n2\nX\n0\ny\nZERO.SPC\n5\nB.XY\n2\nn\n");
  EXPECT_NE(r.out.find(summary("     0", "      1.00", "      2.00")), std::string::npos);
  EXPECT_EQ(dir.read("B.XY"), "");
  // A negative count reads nothing either.
  dir.write("NEG.SPC", old_spc(1, -3.0f, 1.0f, 2.0f, {}));
  r = run_program(dir, "k\nA.XY\n2\nX\n0\ny\nNEG.SPC\n5\nB.XY\n2\nn\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(summary("    -3", "      1.00", "      2.00")), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("B.XY"), "");
  // 1024.9 reads 1024 points.
  std::string big = old_spc(1, 1024.9f, 1024.0f, 1.0f, {});
  for (int i = 0; i < 1024; ++i) big += word(i);
  dir.write("C.SPC", big);
  r = convert(dir, {"C.SPC", 5, "OUT", 0});
  EXPECT_EQ(r.out, one_conversion(summary("  1024", "   1024.00", "      1.00")));
}

TEST(SpcReader, MoreThanCapacityIsReportedAndNotWritten) {
  Folder dir;
  std::string f = old_spc(1, 20000.0f, 20000.0f, 1.0f, {});
  for (int i = 0; i < 20000; ++i) f += word(i);
  dir.write("BIG.SPC", f);
  Outcome r = convert(dir, {"BIG.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary(" 20000", "  20000.00", "      1.00") +
                                  "\r\n  Number of Points exceeds array size 16384\r\n  No output created"));
  EXPECT_FALSE(dir.exists("OUT"));
}

TEST(SpcReader, TruncatedFilesMeetEndOfFile) {
  NewSpc stored{.flags = 0x80, .fexp = 32, .fnpts = 3, .first = 1, .last = 3, .xs = {1, 2, 3}, .ys = {1, 2, 3}};
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CUT.SPC", old_spc(1, 5.0f, 5.0f, 1.0f, {1, 2, 3})},       // two points missing
      {"SHORT.SPC", old_spc(1, 5.0f, 5.0f, 1.0f, {}).substr(0, 100)},  // inside the header
      {"TINY.SPC", "\xD0\xCF\x11\xE0"},  // shorter than the first 16 bytes, whatever they hold
      {"HEAD.SPC", stored.file().substr(0, 300)},                  // inside the new header
      {"XS.SPC", stored.file().substr(0, 512 + 6)},                // inside the stored abscissae
      {"SUB.SPC", stored.file().substr(0, 512 + 12 + 20)},         // inside the subheader
      {"YS.SPC", stored.file().substr(0, stored.file().size() - 1)},  // inside the last point
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write(c.name, c.bytes);
    dir.write("OUT", "keep");
    Outcome r = convert(dir, {c.name, 5, "OUT", 2});
    EXPECT_EQ(r.err, error_report(6501, "READ", c.name, "end of file encountered"));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(dir.read("OUT"), "keep");
  }
}

TEST(SpcReader, CountThatCannotBeConvertedIsInvalid) {
  Folder dir;
  dir.write("NAN.SPC", old_spc(1, std::nanf(""), 1.0f, 2.0f, {}));
  Outcome r = convert(dir, {"NAN.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_EQ(r.code, 129);
  dir.write("HUGE.SPC", old_spc(1, 1e19f, 1.0f, 2.0f, {}));
  EXPECT_EQ(convert(dir, {"HUGE.SPC", 5, "OUT", 2}).code, 129);
}

TEST(SpcReader, OrdinateBeyondSinglePrecisionIsOverflow) {
  Folder dir;
  dir.write("OVER.SPC", old_spc(200, 1.0f, 1.0f, 1.0f, {1 << 30}));
  Outcome r = convert(dir, {"OVER.SPC", 5, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  EXPECT_EQ(r.code, 132);
}

TEST(SpcReader, OpenFailureStopsWithTheReadersMessage) {
  Folder dir;
  Outcome r = convert(dir, {"LPT1", 5, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion("").substr(0, one_conversion("").size() - kRepeat.size() - kEnd.size()) +
                       "\r\nERROR OPENING SPECTRA-CALC FILE IN RSPC77\r\n\r\n");
  EXPECT_EQ(r.code, 1);
  dir.write("IN.XY", "1 1\n");
  r = convert(dir, {"IN.XY", 2, "NODIR/X.SPC", 5, "m"});
  EXPECT_NE(r.out.find("\r\nERROR OPENING SPECTRA-CALC FILE IN WSPC77\r\n\r\n"), std::string::npos);
  EXPECT_EQ(r.code, 1);
}

}  // namespace
}  // namespace spcconv_test
