// The Y, XY and 6XY files end to end: conversions run by the real binary,
// exact file bytes, the readers' limits and end-of-file rules.
#include <gtest/gtest.h>

#include "tests/support/conversion.h"
#include "tests/support/transcript.h"

namespace spcconv_test {
namespace {

// Gives the length of each line without its CR LF. After the last terminator start must equal the
// file size, so a tail without CR LF fails the check. An empty file passes with an empty vector.
// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::vector<std::size_t> line_lengths(const std::string& file) {
  std::vector<std::size_t> n;
  std::size_t start = 0;
  for (std::size_t lf; (lf = file.find("\r\n", start)) != std::string::npos; start = lf + 2) n.push_back(lf - start);
  EXPECT_EQ(start, file.size()) << "every line ends with CR LF";
  return n;
}

// A Y file holds the first and last abscissa, the count and then the ordinates alone, so the
// uneven 3999.5 in the middle leaves no trace. Ordinates have a mantissa below one: -1.25 becomes
// -.1250000E+01.
TEST(ColumnFormats, XyToY) {
  Folder dir;
  dir.write("IN.XY", "4000.0 -1.25\n3999.5 0.5\n400 1E-10\n");
  Outcome r = convert(dir, {"IN.XY", 2, "OUT", 1});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT"), " 4000.000\r\n  400.000\r\n    3\r\n  -.1250000E+01\r\n   .5000000E+00\r\n   .1000000E-09\r\n");
}

// The step is (400 - 4000) / 900 = -4, which gives 3996 and 3992 after 4000. Three points go on a
// line, so 901 points make 300 full lines and one line with a single point.
TEST(ColumnFormats, YToSixXyRebuildsTheAxis) {
  Folder dir;
  std::string y = "4000.0\n400.0\n901\n";
  for (int i = 0; i < 901; ++i) y += "0.5\n";
  dir.write("IN.Y", y);
  Outcome r = convert(dir, {"IN.Y", 1, "OUT", 3});
  EXPECT_EQ(r.out, one_conversion(summary("   901", "   4000.00", "    400.00")));
  std::string out = dir.read("OUT");
  // A first pair takes 24 characters and each further pair 34, ten of them blanks in front. A full
  // line is 24 + 34 + 34 = 92, or 94 with its CR LF.
  EXPECT_EQ(out.substr(0, 94),
            " 4000.000   .5000000E+00           3996.000   .5000000E+00           3992.000   .5000000E+00\r\n");
  EXPECT_EQ(out.substr(out.size() - 26), "  400.000   .5000000E+00\r\n");
  auto n = line_lengths(out);
  ASSERT_EQ(n.size(), 301u);
  EXPECT_EQ(n.back(), 24u);
}

// The last line holds one pair instead of three. The end of the file after 7,8 ends the reading,
// and the finished pair still counts, hence 3 + 1 = 4 points.
TEST(ColumnFormats, SixXyToXy) {
  Folder dir;
  dir.write("IN.6XY", "1 2 3 4 5 6\n7,8\n");
  Outcome r = convert(dir, {"IN.6XY", 3, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary("     4", "      1.00", "      7.00")));
  EXPECT_EQ(dir.read("OUT"),
            "     1.000    .2000000E+01\r\n     3.000    .4000000E+01\r\n     5.000    .6000000E+01\r\n"
            "     7.000    .8000000E+01\r\n");
}

// The last line may hold one, two or three pairs, 24, 58 or 92 characters long. Seven points split
// as 3 + 3 + 1, eight as 3 + 3 + 2. A count added to the loop needs its own branch below, or want
// stays empty and the comparison fails.
TEST(ColumnFormats, SixXyLineLayouts) {
  for (int points : {1, 7, 8, 9}) {
    Folder dir;
    std::string xy;
    for (int i = 1; i <= points; ++i) xy += std::to_string(i) + " -" + std::to_string(i) + "\n";
    dir.write("IN.XY", xy);
    ASSERT_EQ(convert(dir, {"IN.XY", 2, "OUT", 3}).code, 0);
    std::string out = dir.read("OUT");
    std::vector<std::size_t> want;
    if (points == 1) want = {24};
    if (points == 7) want = {92, 92, 24};
    if (points == 8) want = {92, 92, 58};
    if (points == 9) want = {92, 92, 92};
    EXPECT_EQ(line_lengths(out), want) << points;
    EXPECT_EQ(out.find(" \r\n"), std::string::npos) << "no trailing blanks";
  }
}

// 5461 lines of three points are 16383, one less than the 16384 points the XY reader takes. The
// message appears although nothing follows the last line, because the reader stops at its limit
// before it meets the end of the file.
TEST(ColumnFormats, SixXyReaderLimitIs5461Lines) {
  Folder dir;
  std::string six;
  for (int l = 0; l < 5461; ++l) six += "1 2 3 4 5 6\n";
  dir.write("FULL.6XY", six);
  Outcome r = convert(dir, {"FULL.6XY", 3, "OUT", 0});
  // The transcript is put together from its parts here because the limit message stands between
  // the questions and the summary. The last abscissa is 5, the third pair's first number.
  EXPECT_EQ(r.out, kNotices + mode('k') + questions() +
                       "\r\n  File FULL.6XY    :   5461 lines read & converted but end of input file not reached" +
                       summary(" 16383", "      1.00", "      5.00") + kRepeat + kEnd);
}

// 16384 is 5461 * 3 + 1, so the writer needs a 5462nd line for the last point. The reader stops
// one line earlier, and the point at 16384 is lost on the way back.
TEST(ColumnFormats, SixteenThousandPointsWrittenAsSixXyReadBackAs16383) {
  Folder dir;
  std::string xy;
  for (int i = 1; i <= 16384; ++i) xy += std::to_string(i) + " 1\n";
  dir.write("IN.XY", xy);
  ASSERT_EQ(convert(dir, {"IN.XY", 2, "ALL.6XY", 3}).code, 0);
  EXPECT_EQ(line_lengths(dir.read("ALL.6XY")).size(), 5462u);
  Outcome r = convert(dir, {"ALL.6XY", 3, "BACK.XY", 2});
  EXPECT_NE(r.out.find("File ALL.6XY     :   5461 lines read"), std::string::npos);
  EXPECT_NE(r.out.find(summary(" 16383", "      1.00", "  16383.00")), std::string::npos);
  EXPECT_EQ(line_lengths(dir.read("BACK.XY")).size(), 16383u);
}

// The file has six points more than the reader keeps. The whole transcript is compared, so a
// message like the one the 6XY reader gives would fail the test.
TEST(ColumnFormats, XyReaderStopsAt16384PointsWithoutAMessage) {
  Folder dir;
  std::string xy;
  for (int i = 1; i <= 16390; ++i) xy += std::to_string(i) + " 1\n";
  dir.write("IN.XY", xy);
  Outcome r = convert(dir, {"IN.XY", 2, "OUT", 0});
  EXPECT_EQ(r.out, one_conversion(summary(" 16384", "      1.00", "  16384.00")));
}

TEST(ColumnFormats, XyReaderEdgeLines) {
  Folder dir;
  // A third number is ignored, commas separate, a point may span two lines, a
  // lone slash counts a point that keeps the old values, a last lone abscissa
  // is not counted.
  dir.write("IN.XY", "1 10 99\n2,20\n3\n30\n\n/\n5 50\n6\n");
  Outcome r = convert(dir, {"IN.XY", 2, "OUT", 2});
  EXPECT_EQ(r.out, one_conversion(summary("     5", "      1.00", "      5.00")));
  // The slash leaves the fourth point's place as it was, and in a fresh run that is zero, not the
  // 3 and 30 of the point before. The blank line in front of it counts for nothing.
  EXPECT_EQ(dir.read("OUT"),
            "     1.000    .1000000E+02\r\n     2.000    .2000000E+02\r\n     3.000    .3000000E+02\r\n"
            "      .000    .0000000E+00\r\n     5.000    .5000000E+02\r\n");
}

TEST(ColumnFormats, XyReaderBadNumberIsFatalAndWritesNothing) {
  Folder dir;
  dir.write("IN.XY", "Wavenumber Intensity\n1 2\n");
  // OUT exists beforehand to show that the output is not opened until the input has been read: an
  // earlier open would have emptied it.
  dir.write("OUT", "old\r\n");
  Outcome r = convert(dir, {"IN.XY", 2, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error F6103: READ(IN.XY)\r\n- invalid real\r\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(dir.read("OUT"), "old\r\n");
}

// One Y file and the count expected from it. The header holds the first abscissa, the last
// abscissa and the count, one to a line.
struct YCase {
  const char* header;
  // The count right-justified in six columns, as the summary prints it.
  const char* npts6;
  // May be larger than the count: in the first case 300 ordinates follow a count of 250, and the
  // 50 left over are passed by without a message.
  int ordinates;
};

TEST(ColumnFormats, YReaderCounts) {
  // 250.9 reads as 250 points; 0.9 and -0.5 as 0; 2.5E2 as 250.
  for (YCase c : {YCase{"100\n200\n250.9\n", "   250", 300}, YCase{"100\n200\n0.9\n", "     0", 0},
                  YCase{"100\n200\n-0.5\n", "     0", 0}, YCase{"100\n200\n2.5E2\n", "   250", 250},
                  YCase{"100\n200\n1\n", "     1", 1}}) {
    Folder dir;
    std::string y = c.header;
    for (int i = 0; i < c.ordinates; ++i) y += "1\n";
    dir.write("IN.Y", y);
    Outcome r = convert(dir, {"IN.Y", 1, "OUT", 0});
    // The end abscissae are shown as the header gives them, even when there are no points or just
    // one.
    EXPECT_EQ(r.out, one_conversion(summary(c.npts6, "    100.00", "    200.00"))) << c.header;
  }
}

// With one point there is no interval to divide the range by. The point takes the first abscissa,
// 1234.5, and the 99 is not used.
TEST(ColumnFormats, OnePointYFileConverts) {
  Folder dir;
  dir.write("ONE.Y", "1234.5\n99\n1\n0.25\n");
  Outcome r = convert(dir, {"ONE.Y", 1, "OUT", 2});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(dir.read("OUT"), "  1234.500    .2500000E+00\r\n");
}

// A negative count reads no ordinates, so a file of three header lines is complete. The -7 goes
// out again instead of being turned into 0.
TEST(ColumnFormats, NegativeYCountIsKeptAndWrittenBack) {
  Folder dir;
  dir.write("IN.Y", "1\n2\n-7\n");
  ASSERT_EQ(convert(dir, {"IN.Y", 1, "OUT", 1}).code, 0);
  EXPECT_EQ(dir.read("OUT"), "    1.000\r\n    2.000\r\n   -7\r\n");
}

// The step comes from the count in the header, -20000 / 20000 = -1, and only then are the points
// cut to 16384. The last abscissa is therefore 20000 - 16383 = 3617. The 16400 ordinates are fewer
// than the header promises but enough for the cap, so the end of the file is never met.
TEST(ColumnFormats, LargeYCountIsCappedWithTheFullSpacing) {
  Folder dir;
  std::string y = "20000\n0\n20001\n";
  for (int i = 0; i < 16400; ++i) y += "1\n";
  dir.write("BIG.Y", y);
  Outcome r = convert(dir, {"BIG.Y", 1, "OUT", 0});
  EXPECT_EQ(r.out, one_conversion(summary(" 16384", "  20000.00", "   3617.00")));
}

// The header promises five ordinates and two follow. The XY reader takes the end of the file as
// the end of its data, but here it is an error, and it comes before OUT is created.
TEST(ColumnFormats, YReaderEndsTooEarlyIsFatal) {
  Folder dir;
  dir.write("IN.Y", "1\n2\n5\n1\n2\n");
  Outcome r = convert(dir, {"IN.Y", 1, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error F6501: READ(IN.Y)\r\n- end of file encountered\r\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(dir.exists("OUT"));
}

TEST(ColumnFormats, QuotedTextCutByTheEndOfTheFileIsEndOfFile) {
  Folder dir;
  // The XY reader asks for end of file: its reading loop ends there.
  dir.write("CUT.XY", "1 2\n3 'open\nquote\n");
  Outcome r = convert(dir, {"CUT.XY", 2, "OUT", 2});
  // The open quote runs over the line end to the end of the file, so the second point never gets
  // its ordinate and only the first counts.
  EXPECT_EQ(r.out, one_conversion(summary("     1", "      1.00", "      1.00")));
  EXPECT_EQ(dir.read("OUT"), "     1.000    .2000000E+01\r\n");
  // A closed quote is a text where a number belongs.
  dir.write("TEXT.XY", "1 2\n3 'closed'\n");
  EXPECT_NE(convert(dir, {"TEXT.XY", 2, "OUT", 2}).err.find("F6504: READ(TEXT.XY)"), std::string::npos);
  // The Y reader does not: it is the end-of-file report.
  dir.write("CUT.Y", "1\n2\n2\n5\n'six\n");
  r = convert(dir, {"CUT.Y", 1, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error F6501: READ(CUT.Y)\r\n- end of file encountered\r\n");
}

// 1E19 lies above the largest signed 64-bit integer, about 9.22E18. In the second file both ends
// fit single precision, which reaches about 3.4E38, but their distance of 6E38 does not.
TEST(ColumnFormats, YHeaderBeyondTheArithmeticIsAFloatingPointReport) {
  Folder dir;
  // A count whose truncation does not fit 64 bits is an invalid operation.
  dir.write("BIG.Y", "1\n2\n1E19\n");
  Outcome r = convert(dir, {"BIG.Y", 1, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_EQ(r.code, 129);
  // A spacing too large for single precision overflows when it is stored.
  dir.write("WIDE.Y", "3E38\n-3E38\n2\n1\n1\n");
  r = convert(dir, {"WIDE.Y", 1, "OUT", 2});
  EXPECT_EQ(r.err, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
  EXPECT_EQ(r.code, 132);
  EXPECT_FALSE(dir.exists("OUT"));
}

TEST(ColumnFormats, YAxisIsComputedOnceInExtendedPrecision) {
  // Computed in single precision the twelfth abscissa would print as 1596.866.
  Folder dir;
  std::string y = "3884.39\n141.17\n19\n";
  for (int i = 0; i < 19; ++i) y += "0\n";
  dir.write("IN.Y", y);
  ASSERT_EQ(convert(dir, {"IN.Y", 1, "OUT", 2}).code, 0);
  std::string out = dir.read("OUT");
  // The step is -3743.22 / 18, and eleven steps down from 3884.39 give 1596.8667. Each line is 26
  // characters and CR LF, so the twelfth starts at 11 * 28.
  EXPECT_EQ(out.substr(11 * 28, 28), "  1596.867    .0000000E+00\r\n");
}

// Both 123456.000 and -12345.000 need ten characters and the field has nine. The conversion still
// ends with code 0, and the ordinates are kept.
TEST(ColumnFormats, AbscissaTooWideForF93IsAsterisks) {
  Folder dir;
  dir.write("IN.XY", "123456 1\n-12345 2\n");
  ASSERT_EQ(convert(dir, {"IN.XY", 2, "OUT", 2}).code, 0);
  EXPECT_EQ(dir.read("OUT"), " *********    .1000000E+01\r\n *********    .2000000E+01\r\n");
}

// The first conversion rounds to what the fields can hold, 4000.123456 to 4000.123, so later files
// are compared with A.XY and not with IN.XY. From there on nothing more may be lost.
TEST(ColumnFormats, RoundTripsReadBackWhatTheFieldsShow) {
  Folder dir;
  std::string xy;
  for (int i = 0; i < 50; ++i) xy += std::to_string(4000.123456 - i * 7.77) + " " + std::to_string(1e-3 * i * i - 0.7) + "\n";
  dir.write("IN.XY", xy);
  ASSERT_EQ(convert(dir, {"IN.XY", 2, "A.XY", 2}).code, 0);
  for (auto [fmt, name] : {std::pair{2, "B.XY"}, std::pair{3, "B.6XY"}}) {
    ASSERT_EQ(convert(dir, {"A.XY", 2, name, fmt}).code, 0);
    ASSERT_EQ(convert(dir, {name, fmt, "C.XY", 2}).code, 0);
    EXPECT_EQ(dir.read("C.XY"), dir.read("A.XY")) << name;
  }
  // Y keeps the ordinates and the two end abscissae.
  ASSERT_EQ(convert(dir, {"A.XY", 2, "B.Y", 1}).code, 0);
  // Y is compared with Y, since the abscissae between the two ends are rebuilt with equal steps
  // and need not match the rounded ones in A.XY.
  ASSERT_EQ(convert(dir, {"B.Y", 1, "C.Y", 1}).code, 0);
  EXPECT_EQ(dir.read("C.Y"), dir.read("B.Y"));
}

}  // namespace
}  // namespace spcconv_test
