// The reader on small files of its own: each ASDF form and its traps, the
// records and blocks as real files write them, NTUPLES, and each refusal
// with its reason and line.
#include <gtest/gtest.h>

#include "jcamp/decimal.h"
#include "jcamp/line_source.h"
#include "spectrum/even_axis.h"

#include "tests/jcamp/jcamp_support.h"

namespace jcamp_test {
namespace {

// A block with an even table from 1 to `last` of `n` points.
std::string even_file(const std::string& table, int n, int last = 0, const std::string& more = "") {
  return "##TITLE=t\n##JCAMP-DX=4.24\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##FIRSTX=1\n##LASTX=" +
         std::to_string(last ? last : n) + "\n##NPOINTS=" + std::to_string(n) + "\n" + more +
         "##XYDATA=(X++(Y..Y))\n" + table + "##END=\n";
}

std::vector<float> ordinates(const Reading& r, std::size_t which = 0) {
  std::vector<float> y;
  // An empty vector for a spectrum that was not read makes the comparison in the test fail instead
  // of indexing past the end.
  if (r.spectra.size() <= which) return y;
  for (std::int32_t I = 1; I <= r.spectra[which].NPTS; ++I) y.push_back(r.spectra[which].y(I));
  return y;
}

std::string described(const Reading& r) {
  return r.failure ? r.failure->reason + " at line " + std::to_string(r.failure->line) + ": " + r.failure->text : "";
}

TEST(Reader, OrdinateForms) {
  struct Case {
    const char* what;
    std::string table;
    std::vector<float> y;
  } cases[] = {
      {"AFFN", "1 10 20 30\n4 40\n", {10, 20, 30, 40}},
      {"AFFN, tabs and commas", "1\t10,20\t 30\n4,40\n", {10, 20, 30, 40}},
      {"AFFN exponents", "1 4.6e-05 1.1093e-02 0.10971e-1\n4 6.2813484e-011\n", {4.6e-05f, 1.1093e-02f, 0.010971f, 6.2813484e-11f}},
      {"PAC", "1+10+20-30\n4-40\n", {10, 20, -30, -40}},
      {"PAC with decimals", "1-227.8+6764-0.5\n4+.25\n", {-227.8f, 6764, -0.5f, 0.25f}},
      {"SQZ", "1A0B0c0\n4D0\n", {10, 20, -30, 40}},
      {"DIF with a Y check", "1A0J0J0\n3C0J0\n4D0\n", {10, 20, 30, 40}},
      {"DIF with a negative check", "1a0j0j0\n3c0j0\n4d0\n", {-10, -20, -30, -40}},
      {"DUP of a value and of a difference", "1A0TJ0T\n4C0\n", {10, 10, 20, 30}},
      {"DUP after the check counts the check", "1A0J0\n2B0TJ0\n4C0\n", {10, 20, 20, 30}},
      {"S alone repeats nothing", "1A0SJ0SJ0\n4C0\n", {10, 20, 30}},
      {"SQZ E and e", "1 E5e5A0\n4 @\n", {55, -55, 10, 0}},
      {"E before a digit on an AFFN line is an exponent", "1 1E2 2\n4 3E1 4\n", {100, 2, 30, 4}},
      {"E before a digit among ASDF letters is SQZ", "1 1E5A0\n4 3\n", {1, 55, 10, 3}},
      {"E before a sign is an exponent", "1 1E+2A0\n4 3\n", {100, 10, 3}},
      {"comments at the ends of data lines", "1 10 20 $$ a remark\n$$ a whole line\n3 30 40$$\n", {10, 20, 30, 40}},
      {"line abscissae that are wrong", "0 10 20\n99 30 40\n", {10, 20, 30, 40}},
      {"runs of digits longer than eight, a point inside, more than 19 digits",
       "1 123456789012 9.876543210123\n3 12345678901234567890123 A23456789J111111111\n",
       {123456789012.0f, 9.876543210123f, 12345678901234567890123.0f, 123456789.0f, 1234567900.0f}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.y.size());
    Reading r = read_text(even_file(c.table, n));
    ASSERT_FALSE(r.failure) << c.what << ": " << described(r);
    EXPECT_EQ(ordinates(r), c.y) << c.what;
  }
  // A repeat count of several digits: S09 is 109 in all.
  Reading r = read_text(even_file("1@S09\n", 109));
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(ordinates(r), std::vector<float>(109, 0.0f));
}

// Eight bytes taken as one word: digits only, each other byte in any place refused.
TEST(Reader, EightDigitsAtOnce) {
  std::uint64_t v = 0;
  for (const char* digits : {"12345678", "00000000", "99999999", "90000001"}) {
    ASSERT_TRUE(jcamp::eight_digits(digits, v)) << digits;
    EXPECT_EQ(v, std::stoull(digits)) << digits;
  }
  for (int at = 0; at < 8; ++at)
    for (const char c : {'/', ':', ' ', '.', 'A', '\x80', '\xb0', '\xff', '\0'}) {
      std::string s = "12345678";
      s[static_cast<std::size_t>(at)] = c;
      EXPECT_FALSE(jcamp::eight_digits(s.data(), v)) << at << " " << static_cast<int>(c);
    }
}

TEST(Reader, OrdinatesRoundOnceToSingle) {
  // Nine-digit integers with YFACTOR 2.384185791e-09: the exact products,
  // rounded once, keep their seven digits.
  Reading r = read_text(even_file("1 419430400 -123456789\n", 2, 2, "##YFACTOR= 2.384185791e-09  $$ expands data\n"));
  // 419430400 x 2.384185791e-09 falls about 7e-12 short of 1, far less than half a binary32 step,
  // so it must give exactly 1. The second integer needs more than 24 bits: converted to binary32
  // before the product it would become 123456792, a rounding too many.
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(ordinates(r), (std::vector<float>{1.0f, -0.2943439185619354f}));
  // 1e-30 and 1e+30 through the factor.
  r = read_text(even_file("1 15 -25\n", 2, 2, "##YFACTOR=1E-31\n"));
  // Neither 1E-31 nor 1E+29 has an exact binary32 value, so the expected ordinates are the nearest
  // to the decimal products 15 x 1E-31 and 15 x 1E+29, not to products with a factor already
  // rounded.
  EXPECT_EQ(ordinates(r), (std::vector<float>{1.5e-30f, -2.5e-30f}));
  r = read_text(even_file("1 15 -25\n", 2, 2, "##YFACTOR=1E+29\n"));
  EXPECT_EQ(ordinates(r), (std::vector<float>{1.5e30f, -2.5e30f}));
}

TEST(Reader, RecordsAsRealFilesWriteThem) {
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"blanks before ##", " ##TITLE=t\n ##FIRSTX=1\n ##LASTX=2\n ##NPOINTS=2\n ##XYDATA=(X++(Y..Y))\n 1 5 6\n ##END=\n"},
      {"labels in every spelling",
       "## TITLE = t\n##first X=1\n##Last_X=2\n##n-points=2\n##Y/FACTOR=1\n##XY DATA= ( X++(Y..Y) \n1 5 6\n##END\n"},
      {"LF line ends", "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"CR LF line ends", "##TITLE=t\r\n##FIRSTX=1\r\n##LASTX=2\r\n##NPOINTS=2\r\n##XYDATA=(X++(Y..Y))\r\n1 5 6\r\n##END=\r\n"},
      {"lone CR line ends", "##TITLE=t\r##FIRSTX=1\r##LASTX=2\r##NPOINTS=2\r##XYDATA=(X++(Y..Y))\r1 5 6\r##END=\r"},
      {"mixed line ends", "##TITLE=t\r\n##FIRSTX=1\n##LASTX=2\r##NPOINTS=2\r\n##XYDATA=(X++(Y..Y))\n1 5 6\r##END=\n"},
      {"Ctrl-Z after the end", "##TITLE=t\r\n##FIRSTX=1\r\n##LASTX=2\r\n##NPOINTS=2\r\n##XYDATA=(X++(Y..Y))\r\n1 5 6\r\n##END=\r\n\x1a garbage ##XYDATA="},
      {"Ctrl-Z and NUL to the end of the file",
       "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=" + std::string("\x1a\0\x1a\0\0", 5)},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"no line end after the END", "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END="},
      {"comments", "$$ before\n##TITLE=t $$ c\n##FIRSTX=1  $$ one\n$$ between\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y)) $$ c\n1 5 6\n##END= $$ end\n"},
      {"private labels and a label without =", "##TITLE=t\n##$CONTENT\n##.OBSERVE FREQUENCY=100\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2.000\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"a label given twice: the last value", "##TITLE=t\n##FIRSTX=7\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"DELTAX only without LASTX", "##TITLE=t\n##FIRSTX=1\n##DELTAX=1\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"DELTAX not used beside LASTX", "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##DELTAX=-7\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"Bruker's END inside the block",
       "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n$$ Bruker specific parameters\n##END=\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n"},
      {"a long line", "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1" + std::string(300, ' ') + "5 6\n##END=\n"},
  };
  for (const Case& c : cases) {
    Reading r = read_text(c.file);
    ASSERT_FALSE(r.failure) << c.what << ": " << described(r);
    ASSERT_EQ(r.count, 1) << c.what;
    EXPECT_EQ(ordinates(r), (std::vector<float>{5, 6})) << c.what;
    EXPECT_EQ(r.spectra[0].x(1), 1.0f) << c.what;
    EXPECT_EQ(r.spectra[0].x(2), 2.0f) << c.what;
    EXPECT_EQ(r.spectra[0].description.title, "t") << c.what;
  }
  // Ctrl-Z and NUL before the end are data: a title keeps them.
  Reading r = read_text("##TITLE=a\x1a" + std::string(1, '\0') + "b\n##XYPOINTS=(XY..XY)\n1,2\n##END=\n");
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.spectra[0].description.title, std::string("a\x1a\0b", 4));
}

// Case, blanks, underscores, hyphens and slashes in a label carry no meaning. The technique is the
// same for every spelling only if the label is recognised each time. The single pair in a peak
// table keeps the file free of the axis records that an even table needs.
TEST(Reader, OneLabelInEverySpelling) {
  for (const char* label : {"DATA TYPE", "DATATYPE", "DATA_TYPE", "Data-Type", " data type ", "DATA/TYPE"}) {
    Reading r = read_text(std::string("##TITLE=t\n##") + label + "=INFRARED SPECTRUM\n##PEAK_TABLE=(XY..XY)\n1,2\n##END=\n");
    ASSERT_FALSE(r.failure) << label << ": " << described(r);
    EXPECT_EQ(r.spectra[0].description.technique, 4) << label;
  }
}

TEST(Reader, ValuesOverSeveralLinesAndLatin1) {
  Reading r = read_text("##TITLE= first part\n  second part\n##ORIGIN=x\n##XUNITS=1/CM\n##YUNITS=Extinktion \xe4\xf6\n"
                        "##FIRSTX=1\n##LASTX=1\n##NPOINTS=1\n##XYDATA=(X++(Y..Y))\n1 5\n##END=\n");
  ASSERT_FALSE(r.failure) << described(r);
  // The line end and the blanks around it shrink to one blank where a value continues on the next
  // line.
  EXPECT_EQ(r.spectra[0].description.title, "first part second part");
  // The Latin-1 bytes come back as they were, one byte for each letter, not converted to UTF-8.
  EXPECT_EQ(r.spectra[0].description.y_label, "Extinktion \xe4\xf6");
  // A unit the reader has no code for leaves y_code empty, and the text survives in the label.
  EXPECT_FALSE(r.spectra[0].description.y_code);
  r = read_text("##TITLE=$$ Begin of the data block\n##FIRSTX=1\n##LASTX=1\n##XYDATA=(X++(Y..Y))\n1 5\n##END=\n");
  ASSERT_FALSE(r.failure) << described(r);
  // A $$ right after the = starts a comment, so the title is empty and does not hold the remark.
  EXPECT_EQ(r.spectra[0].description.title, "");
}

TEST(Reader, TuplesTables) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<float> x, y;
  } cases[] = {
      {"XYPOINTS with ; between pairs", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1.5,10;2.5,20; 3.5,30\n##END=\n", {1.5f, 2.5f, 3.5f}, {10, 20, 30}},
      {"blanks only, factors", "##TITLE=t\n##XFACTOR=0.5\n##YFACTOR=2\n##NPOINTS=2\n##XYPOINTS=(XY..XY)\n4 -1\n\t2 3\n##END=\n", {2, 1}, {-2, 6}},
      {"PEAK TABLE of triples, repeated and unsorted abscissae",
       "##TITLE=t\n##PEAK TABLE=(XYW..XYW)\n274.6012,5,1 274.6012,6,1\n100,7,2\n##END=\n", {274.6012f, 274.6012f, 100}, {5, 6, 7}},
      {"XYDATA of pairs", "##TITLE=t\n##XYDATA=(XY..XY)\n1, 2\n3, 4\n##END=\n", {1, 3}, {2, 4}},
      {"a pair over two lines", "##TITLE=t\n##PEAKTABLE=(XY..XY)\n1\n2 3 4\n##END=\n", {1, 3}, {2, 4}},
  };
  for (const Case& c : cases) {
    Reading r = read_text(c.file);
    ASSERT_FALSE(r.failure) << c.what << ": " << described(r);
    const spectrum::Spectrum& s = r.spectra[0];
    EXPECT_EQ(s.axis, spectrum::Axis::Stored);
    ASSERT_EQ(s.NPTS, static_cast<std::int32_t>(c.x.size())) << c.what;
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      EXPECT_EQ(s.x(I), c.x[static_cast<std::size_t>(I - 1)]) << c.what;
      EXPECT_EQ(s.y(I), c.y[static_cast<std::size_t>(I - 1)]) << c.what;
    }
  }
  // The even-axis rule takes each abscissa to half a unit of its last digit,
  // scaled by an XFACTOR of 10^k; another factor makes them binary values.
  const struct {
    const char* factor;
    const char* x[3];
    bool even;
  } axes[] = {
      {"10", {"1.2", "2.5", "3.8"}, true},   // 12 25 38
      {"10", {"1.2", "2.5", "3.9"}, true},   // 12 25 39: 12.25 25.5 38.75 rounds to them
      {"10", {"1.2", "2.5", "4.1"}, false},  // 12 25 41: a second difference of 3 units, one more than rounding allows
      {"1E1", {"1.2", "2.5", "4.1"}, false},
      {"10", {"1.2", "2.5", "4.0"}, true},   // 12 25 40: 12.5 24.5 39.5 does, each halfway
      {"3", {"1", "2", "3"}, true},          // binary values on a line
      {"3", {"1", "2", "3.1"}, false},
  };
  for (const auto& a : axes) {
    const std::string text = std::string("##TITLE=t\n##XFACTOR=") + a.factor + "\n##XYPOINTS=(XY..XY)\n" + a.x[0] +
                             ",1\n" + a.x[1] + ",2\n" + a.x[2] + ",3\n##END=\n";
    Reading r = read_text(text);
    ASSERT_FALSE(r.failure) << text;
    EXPECT_EQ(spectrum::is_even(r.spectra[0]), a.even) << text;
  }
}

TEST(Reader, BlocksAndTheirOrder) {
  const std::string peak = "##TITLE=peaks\n##PEAK TABLE=(XY..XY)\n1,9 2,8 3,7 4,6\n##END=\n";
  const std::string xy = "##TITLE=spectrum\n##FIRSTX=1\n##LASTX=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n";
  // This block has no table, so it adds nothing to the count of spectra.
  const std::string structure = "##TITLE=structure\n##JCAMP-CS=3.7\n##END=\n";
  // Blocks in a row: the PEAK TABLE before the XYDATA is the first spectrum.
  Reading r = read_text(structure + peak + xy, spectrum::Selection::every());
  ASSERT_FALSE(r.failure) << described(r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.spectra[0].description.title, "peaks");
  EXPECT_EQ(r.spectra[1].description.title, "spectrum");
  // A LINK block of three, the spectrum in the last; a LINK's values are its own.
  const std::string link = "##TITLE=link\n##DATA TYPE=LINK\n##BLOCKS=3\n##XUNITS=HZ\n" + structure + structure + xy + "##END=\n";
  r = read_text(link);
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.spectra[0].description.title, "spectrum");
  // The inner block states no XUNITS; the HZ of the LINK block would show here if it were passed
  // down.
  EXPECT_EQ(r.spectra[0].description.x_label, "");
  // Several tables in one block, each with the values stated before it.
  r = read_text("##TITLE=scans\n##XYPOINTS=(XY..XY)\n1,1\n##NPOINTS=2\n##XYPOINTS=(XY..XY)\n1,2 3,4\n##END=\n",
                spectrum::Selection{2});
  ASSERT_FALSE(r.failure) << described(r);
  // count is the number of spectra in the file, whatever was selected, while spectra holds just
  // the chosen one. The second table is therefore at index 0 below.
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(ordinates(r), (std::vector<float>{2, 4}));
}

const std::string kNTuples =
    "##TITLE=nmr\n##DATA TYPE=NMR SPECTRUM\n##NTUPLES= NMR SPECTRUM\n"
    "##VAR_NAME= FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER\n"
    "##SYMBOL= X, R, I, N\n##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\n"
    "##VAR_FORM= AFFN, ASDF, ASDF, AFFN\n##VAR_DIM= 4, 4, 4, 2\n##UNITS= HZ, ARBITRARY UNITS, ARBITRARY UNITS,\n"
    "##FIRST= 30, 1, 2, 1\n##LAST= 0, 4, 8, 2\n##FACTOR= 10, 0.5, 2, 1\n"
    "##PAGE= N=1\n##DATA TABLE= (X++(R..R)), XYDATA\n3A0J0J0\n1C0J0\n0D0\n"
    "##PAGE= N=2\n##NPOINTS=3\n##DATA TABLE= (X++(I..I)), XYDATA\n3 1 2 3\n"
    "##END NTUPLES= NMR SPECTRUM\n##END=\n";

TEST(Reader, NTuplesPages) {
  Reading r = read_text(kNTuples, spectrum::Selection::every());
  ASSERT_FALSE(r.failure) << described(r);
  ASSERT_EQ(r.count, 2);
  const spectrum::Spectrum& real = r.spectra[0];
  // The table decodes to 10, 20, 30, 40, with C0 and D0 as checks on the later lines, and 0.5
  // halves them.
  EXPECT_EQ(ordinates(r, 0), (std::vector<float>{5, 10, 15, 20}));  // FACTOR of R
  // FIRST and LAST are already in real units. The factor 10 of X applies to the line abscissae 3,
  // 1 and 0, not to these ends: four points from 30 to 0 lie 10 apart.
  EXPECT_EQ(real.x(1), 30.0f);
  EXPECT_EQ(real.x(4), 0.0f);
  EXPECT_EQ(real.x(2), 20.0f);
  EXPECT_EQ(real.description.x_label, "HZ");
  EXPECT_EQ(real.description.y_label, "ARBITRARY UNITS");
  // The page's NPOINTS stands before VAR_DIM.
  EXPECT_EQ(ordinates(r, 1), (std::vector<float>{2, 4, 6}));
  // Three points still span FIRST to LAST, so the third one stands at 0. With VAR_DIM's four
  // points it would be at 10.
  EXPECT_EQ(r.spectra[1].x(3), 0.0f);
  // A series of 1-D spectra as pages: each page a spectrum, the first first.
  const std::string series =
      "##TITLE=gc-ms\n##DATA TYPE=MASS SPECTRUM\n##NTUPLES=MASS SPECTRUM\n##VAR_NAME=MASS, INTENSITY, RETENTION TIME\n"
      "##SYMBOL=X, Y, T\n##VAR_TYPE=INDEPENDENT, DEPENDENT, INDEPENDENT\n##FACTOR=1, 1, 1\n"
      "##PAGE= T= 272\n##NPOINTS=2\n##DATA TABLE= (XY..XY), PEAKS\n41,520 43,1000\n"
      "##PAGE= T= 273\n##NPOINTS=1\n##DATA TABLE= (XY..XY), PEAKS\n44,7\n##END NTUPLES=MASS SPECTRUM\n##END=\n";
  // T is INDEPENDENT here just as X is, yet these pages are 1-D spectra; the F1 and F2 pages in
  // Refusals are 2-D data. A change to how the two are told apart must keep both results.
  r = read_text(series);
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.count, 2);
  // The default selection reads the first page, though count reports both.
  EXPECT_EQ(ordinates(r), (std::vector<float>{520, 1000}));
  EXPECT_EQ(r.spectra[0].x(2), 43.0f);
}

// The records a writer carries over: every record of the table's block that
// the writer does not compute, in file order, as labelled and valued in the
// file (a value over several lines joined with a blank, the last of a label
// given twice), private and specific ones among them, the page's after the
// block's; no record of a LINK block above it; no date record where a date
// is read, which the description holds.
TEST(Reader, RecordsCarriedOver) {
  const std::string file =
      "##TITLE=benzene\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n##ORIGIN=NIST Mass Spectrometry Data Center\n"
      "##OWNER=COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce\n  on behalf of the United States of America\n"
      "##CAS NAME=BENZENE\n##MOLFORM=C 6 H 6\n##CAS REGISTRY NO=71-43-2\n##$NIST SOURCE=COBLENTZ\n"
      "##STATE=gas $$ a comment\n##PRESSURE=200 mmHg\n##TEMPERATURE=25 C\n##.OBSERVE FREQUENCY=100.4\n"
      "##STATE=GAS\n##DATE=86/03/05\n##TIME=10:11:12\n##SPECTROMETER/DATA SYSTEM=Perkin-Elmer\n##RESOLUTION=4\n"
      "##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##FIRSTX=1\n##LASTX=2\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n";
  Reading r = read_text(file);
  ASSERT_FALSE(r.failure) << described(r);
  const spectrum::Records want = {
      {"ORIGIN", "NIST Mass Spectrometry Data Center"},
      {"OWNER", "COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce on behalf of the United States of America"},
      {"CAS NAME", "BENZENE"},
      {"MOLFORM", "C 6 H 6"},
      {"CAS REGISTRY NO", "71-43-2"},
      {"$NIST SOURCE", "COBLENTZ"},
      {"STATE", "GAS"},
      {"PRESSURE", "200 mmHg"},
      {"TEMPERATURE", "25 C"},
      {".OBSERVE FREQUENCY", "100.4"}};
  EXPECT_EQ(r.spectra[0].description.records, want);
  EXPECT_EQ(r.spectra[0].description.instrument, "Perkin-Elmer");
  // A date that reads no day stays a record; a LINK's records are its own;
  // a page's records follow its block's.
  r = read_text("##TITLE=link\n##DATA TYPE=LINK\n##BLOCKS=1\n##$LINKED=x\n##TITLE=t\n##DATE=sometime\n"
                "##XYPOINTS=(XY..XY)\n1,2\n##END=\n##END=\n");
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.spectra[0].description.records, (spectrum::Records{{"DATE", "sometime"}}));
  const std::string paged = kNTuples.substr(0, kNTuples.find("##PAGE= N=1")) + "##$BLOCK=b\n##PAGE= N=1\n##$PAGE ONE=1\n" +
                            kNTuples.substr(kNTuples.find("##DATA TABLE"));
  r = read_text(paged, spectrum::Selection::every());
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.spectra[0].description.records, (spectrum::Records{{"$BLOCK", "b"}, {"$PAGE ONE", "1"}}));
  EXPECT_EQ(r.spectra[1].description.records, (spectrum::Records{{"$BLOCK", "b"}}));
}

// A 1-D NMR spectrum as Bruker writes one: the words say nD (DATA TYPE,
// NTUPLES, NUM DIM= 2), the pages are written ##PAGE= =1, and the variables
// hold one independent one, the tables' abscissa. It is read, the real part
// as the spectrum, and a note says so. A block whose variables hold two
// independent ones stays 2-D.
TEST(Reader, OneDimensionalNmrInTheWordsOfnD) {
  const std::string file =
      "##TITLE=13C\n##JCAMP-DX=6.00\n##DATA TYPE=nD NMR SPECTRUM\n##DATA CLASS=NTUPLES\n##NUM DIM=2\n"
      "##NTUPLES=nD NMR SPECTRUM\n##VAR_NAME=FREQUENCY, SPECTRUM/REAL, SPECTRUM/IMAG, PAGE NUMBER\n"
      "##SYMBOL=X, R, I, N\n##VAR_TYPE=INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\n##VAR_FORM=AFFN, ASDF, ASDF, AFFN\n"
      "##VAR_DIM=4, 4, 4, 2\n##UNITS=HZ, ARBITRARY UNITS, ARBITRARY UNITS,\n##FIRST=30, 1, 2,\n##LAST=0, 4, 8,\n"
      "##FACTOR=10, 1, 1,\n##PAGE= =1\n##DATA TABLE= (X++(R..R)), XYDATA\n3 1 2 3 4\n"
      "##PAGE= =2\n##DATA TABLE= (X++(I..I)), XYDATA\n3 8 7 6 5\n##END NTUPLES=nD NMR SPECTRUM\n##END=\n";
  Reading r = read_text(file, spectrum::Selection::every());
  ASSERT_FALSE(r.failure) << described(r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(ordinates(r, 0), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(r.spectra[0].x(1), 30.0f);
  EXPECT_EQ(r.spectra[0].notes, std::vector<std::string>{"the real part (SPECTRUM/REAL) of a complex spectrum is read as "
                                                          "the spectrum; the imaginary part (SPECTRUM/IMAG) is a table "
                                                          "of its own"});
  EXPECT_EQ(r.spectra[1].notes, std::vector<std::string>{"the imaginary part (SPECTRUM/IMAG) of a complex spectrum is "
                                                          "read as a spectrum; the real part (SPECTRUM/REAL) is a table "
                                                          "of its own"});
  // Two independent variables: 2-D, named by the words that said so.
  std::string two = file;
  two.replace(two.find("DEPENDENT, DEPENDENT, PAGE"), 9, "INDEPENDENT");
  r = read_text(two);
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->reason, "2-D data, which is no 1-D spectrum");
  EXPECT_EQ(r.failure->line, 3);
}

// A table one point short of NPOINTS whose lines' abscissae place every
// point: on the axis of NPOINTS's step (the table lacks its last point,
// as a Varian file writes it), or from FIRSTX to LASTX (NPOINTS counts one
// too many); read with a note of both counts. Where the lines tell neither,
// or both, or the table is short by more, it is refused.
TEST(Reader, OnePointShortOfNPoints) {
  // 21 points from 100 to 120 stated, 20 held on lines of five.
  auto file = [](const std::string& lines, const std::string& more = "##LASTX=120\n") {
    return "##TITLE=varian\n##FIRSTX=100\n" + more + "##NPOINTS=21\n##XFACTOR=0.1\n##XYDATA=(X++(Y..Y))\n" + lines +
           "##END=\n";
  };
  const std::string stated = "1000 1 2 3 4 5\n1050 6 7 8 9 10\n1100 11 12 13 14 15\n1150 16 17 18 19 20\n";
  const std::string held = "1000 1 2 3 4 5\n1053 6 7 8 9 10\n1105 11 12 13 14 15\n1158 16 17 18 19 20\n";
  Reading r = read_text(file(stated));
  ASSERT_FALSE(r.failure) << described(r);
  ASSERT_EQ(r.spectra[0].NPTS, 20);
  EXPECT_EQ(r.spectra[0].x(1), 100.0f);
  EXPECT_EQ(r.spectra[0].x(20), 119.0f);
  EXPECT_EQ(r.spectra[0].notes, std::vector<std::string>{"NPOINTS is 21 but the table holds 20 points: its lines' "
                                                          "abscissae place them on the axis of NPOINTS's step, whose "
                                                          "last point the table lacks"});
  r = read_text(file(held));
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.spectra[0].x(20), 120.0f);
  EXPECT_EQ(r.spectra[0].notes, std::vector<std::string>{"NPOINTS is 21 but the table holds 20 points: its lines' "
                                                          "abscissae place them from FIRSTX to LASTX, one fewer than "
                                                          "NPOINTS counts"});
  // DELTAX without LASTX: its step.
  r = read_text(file(stated, "##DELTAX=1\n"));
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(r.spectra[0].x(20), 119.0f);
  struct Refused {
    const char* what;
    std::string file;
  } refused[] = {
      {"lines one step off", file("1000 1 2 3 4 5\n1060 6 7 8 9 10\n1110 11 12 13 14 15\n1160 16 17 18 19 20\n")},
      {"one line, which both axes place", file("1000 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n")},
      {"two points short", file("1000 1 2 3 4 5\n1050 6 7 8 9 10\n1100 11 12 13 14 15\n1150 16 17 18 19\n")},
  };
  for (const Refused& c : refused) {
    r = read_text(c.file);
    ASSERT_TRUE(r.failure) << c.what;
    EXPECT_EQ(r.failure->reason.substr(0, 25), "NPOINTS is 21 but the tab") << c.what;
  }
}

TEST(Reader, Refusals) {
  const recio::Profile four = recio::Profile::modern().with_capacity(4, 16384);
  const recio::Profile six_a_file = recio::Profile::modern().with_capacity(4, 6);
  const std::string eight = "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,1\n2,2\n3,3\n\x1a\n4,4\n5,5\n6,6\n7,7\n8,8\n##END=\n";
  const std::string table_of_4 = "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,1 2,2\n3,3 4,4\n##END=\n";
  auto without_end = [](const std::string& file) { return file.substr(0, file.rfind("##END=")); };
  struct Case {
    const char* what;
    std::string file;
    std::string reason;
    std::int64_t line;
    std::string text;
    recio::Profile profile = recio::Profile::modern();
    spectrum::Selection which = {};
  } cases[] = {
      // Cut files: no END of the block, wherever the cut is.
      {"a file cut in its last line", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,5\n2,12",
       "the file ends before the ##END= of the block begun at line 1: it is cut", 4, "2,12"},
      {"a file cut after a whole line", without_end(even_file("1 5 6\n", 2)),
       "the file ends before the ##END= of the block begun at line 1: it is cut", 9, "1 5 6"},
      {"a table after an END, cut",
       "##TITLE=t\n##FIRSTX=1\n##LASTX=2\n##END=\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n",
       "the file ends before the ##END= of the block begun at line 6: it is cut", 7, "1 5 6"},
      {"an inner block of a LINK cut", "##TITLE=link\n##DATA TYPE=LINK\n##TITLE=t\n##XYPOINTS=(XY..XY)\n1,2\n##END=\n",
       "the file ends before the ##END= of the block begun at line 1: it is cut", 6, "##END="},
      // A Ctrl-Z in the middle of a file is no end of it.
      {"a Ctrl-Z between the lines of a table", eight, "a character that no data line holds", 6, "\x1a"},
      {"a Ctrl-Z at the end of a data line", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,1\n2,2\x1a\n3,3\n##END=\n",
       "a character that no data line holds", 4, "2,2\x1a"},
      {"a line without end", "##TITLE=" + std::string(jcamp::LineSource::kMaxLine + 1, 'a'),
       "a line longer than 1048576 bytes", 1, "##TITLE=" + std::string(152, 'a')},

      {"NPOINTS against the points", even_file("1 10 20 30\n", 4), "NPOINTS is 4 but the table holds 3 points", 8,
       "##XYDATA=(X++(Y..Y))"},
      {"a failed Y check on a line with more points", even_file("1A0J0J0\n3C1J0\n4D0\n", 4),
       "the Y check fails: the line's first ordinate is not the last one of the line before", 10, "3C1J0"},
      {"a character of no data line", even_file("1 10 #20\n", 2), "a character that no data line holds", 9, "1 10 #20"},
      {"a missing ordinate", even_file("1 10 ?\n", 2), "a missing ordinate (?), which no output format keeps", 9, "1 10 ?"},
      {"a difference first", even_file("1 J0\n", 1), "a difference without a value before it", 9, "1 J0"},
      {"a repeat count first", even_file("1 T\n", 2), "a repeat count without a value before it", 9, "1 T"},
      {"a table beyond the capacity", even_file("1 1 2 3\n4 4 5\n", 5), "NPOINTS is 5: more than the 4 points a spectrum may hold", 8,
       "##XYDATA=(X++(Y..Y))", four},
      {"a table without NPOINTS beyond the capacity",
       "##TITLE=t\n##FIRSTX=1\n##LASTX=5\n##XYDATA=(X++(Y..Y))\n1 1 2 3\n4 4 5\n##END=\n", "more than 4 points", 6,
       "4 4 5", four},
      {"no FIRSTX", "##TITLE=t\n##LASTX=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n",
       "the table of Y on an even axis has no FIRSTX", 3, "##XYDATA=(X++(Y..Y))"},
      {"neither LASTX nor DELTAX", "##TITLE=t\n##FIRSTX=1\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n",
       "the table on an even axis has neither LASTX nor DELTAX", 3, "##XYDATA=(X++(Y..Y))"},
      {"FIRSTX no number", "##TITLE=t\n##FIRSTX= 0. 4491087E+01\n##LASTX=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n",
       "FIRSTX is not a number", 2, "0. 4491087E+01"},
      {"a tuple table that ends inside a tuple", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,2 3\n##END=\n",
       "the table ends inside a tuple", 2, "##XYPOINTS=(XY..XY)"},
      {"ASDF in a tuple table", "##TITLE=t\n##XYPOINTS=(XY..XY)\n1,A2\n##END=\n", "an ASDF letter in a table of tuples", 3,
       "1,A2"},
      {"no 1-D table", "##TITLE=structure\n##JCAMP-CS=3.7\n##END=\n", "no 1-D spectrum in the file", 0, ""},
      {"2-D by its DATA TYPE", "##TITLE=t\n##DATA TYPE=2D NMR SPECTRUM\n##FIRSTX=1\n##LASTX=2\n##XYDATA=(X++(Y..Y))\n1 5 6\n##END=\n",
       "2-D data, which is no 1-D spectrum", 2, "##DATA TYPE=2D NMR SPECTRUM"},
      {"2-D by its words, without a table", "##TITLE=t\n##DATA TYPE=nD NMR SPECTRUM\n##END=\n",
       "2-D data, which is no 1-D spectrum", 2, "##DATA TYPE=nD NMR SPECTRUM"},
      {"2-D by its pages",
       "##TITLE=t\n##NTUPLES=NMR SPECTRUM\n##SYMBOL=F1, F2, Y\n##VAR_TYPE=INDEPENDENT, INDEPENDENT, DEPENDENT\n"
       "##FIRST=1, 1, 0\n##LAST=2, 2, 0\n##VAR_DIM=2, 2, 2\n##PAGE= F1=1\n##DATA TABLE= (F2++(Y..Y)), PROFILE\n1 5 6\n"
       "##END NTUPLES=NMR SPECTRUM\n##END=\n",
       "2-D data, which is no 1-D spectrum", 9, "##DATA TABLE= (F2++(Y..Y)), PROFILE"},
      // The points of a whole file.
      {"tables beyond the points of a file", table_of_4 + table_of_4,
       "more than the 6 points a file may hold in all its spectra (4 before this table)", 9, "3,3 4,4", six_a_file,
       spectrum::Selection::every()},
      {"NPOINTS beyond the points of a file", table_of_4 + even_file("1 5 6 7\n", 3),
       "more than the 6 points a file may hold in all its spectra (4 before this table)", 13, "##XYDATA=(X++(Y..Y))",
       six_a_file, spectrum::Selection::every()},
      {"a DUP count beyond the points of a file",
       table_of_4 + "##TITLE=t\n##FIRSTX=1\n##LASTX=10\n##XYDATA=(X++(Y..Y))\n1 5S9\n##END=\n",
       "more than the 6 points a file may hold in all its spectra (4 before this table)", 10, "1 5S9",
       recio::Profile::modern().with_capacity(16, 6), spectrum::Selection::every()},
  };
  for (const Case& c : cases) {
    Reading r = read_text(c.file, c.which, c.profile);
    ASSERT_TRUE(r.failure) << c.what;
    EXPECT_EQ(r.failure->reason, c.reason) << c.what;
    EXPECT_EQ(r.failure->line, c.line) << c.what;
    EXPECT_EQ(r.failure->text, c.text) << c.what;
    EXPECT_NE(r.failure->name.find("in.jdx"), std::string::npos) << c.what;
  }
  // The tables a reading does not take hold nothing: one of them is no matter.
  Reading r = read_text(table_of_4 + table_of_4, spectrum::Selection{2}, six_a_file);
  ASSERT_FALSE(r.failure) << described(r);
  // A failed check on a last line that adds no point is no matter.
  r = read_text(even_file("1A0J0J0\n3C1\n", 3));
  ASSERT_FALSE(r.failure) << described(r);
  EXPECT_EQ(ordinates(r), (std::vector<float>{10, 20, 30}));
  // A spectrum beyond the count names the count.
  r = read_text(kNTuples, spectrum::Selection{3});
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->reason, "holds 2 spectra: there is no spectrum 3");
}

}  // namespace
}  // namespace jcamp_test
