// The writer: the constructed spectra and the real files written as
// JCAMP-DX and read back by the program to the same points, in the forms
// and lines other readers take.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "spectrum/even_axis.h"
#include "spectrum/exact_axis.h"
#include "tests/jcamp/constructed.h"

namespace jcamp_test {
namespace {

// Writes spectra with write_file, inspects the text, and reads it back with read_file to compare
// points and descriptions. lines_of splits the text and expect_layout judges the lines before the
// round-trip tests look at the points. The remaining tests pin header records, data types, titles
// and refusals to literal text. write_file returns a failure or nothing, so ASSERT_FALSE on it
// means the file was written, which must hold before it is read.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t crlf; (crlf = text.find("\r\n", start)) != std::string::npos; start = crlf + 2)
    lines.push_back(text.substr(start, crlf - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// The letter opening a difference carries its sign and first digit: % is 0, J to R are 1 to 9 and
// j to r are -1 to -9, so K5 means 25 more than the value before.
bool dif_letter(char c) { return c == '%' || (c >= 'J' && c <= 'R') || (c >= 'j' && c <= 'r'); }
// Repeat counts: S to Z are 1 to 8 and s is 9, which falls just after the range j to r and so is
// never taken for a difference.
bool dup_letter(char c) { return (c >= 'S' && c <= 'Z') || c == 's'; }

// The layout other readers need: TITLE first, END last, lines of at most
// 80 characters; a DIF table whose every line but the last ends with a
// difference, the last holding the check alone, no DUP and no exponent.
void expect_layout(const std::string& text, Form form, const std::string& what) {
  const std::vector<std::string> lines = lines_of(text);
  // Fatal, because lines[1] and lines.size() - 2 below need these lines to exist.
  ASSERT_GE(lines.size(), 3u) << what;
  EXPECT_EQ(lines.front().rfind("##TITLE=", 0), 0u) << what;
  EXPECT_EQ(lines[1], "##JCAMP-DX=4.24") << what;
  EXPECT_EQ(lines.back(), "##END=") << what;
  // 0 serves as not found, since the first line is the title and cannot open a table.
  std::size_t table = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << what << " line " << i + 1;
    if (lines[i] == "##XYDATA=(X++(Y..Y))" || lines[i] == "##XYPOINTS=(XY..XY)") table = i;
  }
  ASSERT_NE(table, 0u) << what;
  EXPECT_EQ(lines[table], form == Form::Dif ? "##XYDATA=(X++(Y..Y))" : "##XYPOINTS=(XY..XY)") << what;
  if (form != Form::Dif) return;
  // The data lines: after the abscissa, letters and digits only (no DUP,
  // no sign, point or exponent); every line but the last ends with a
  // difference, and the last (after a difference) is the check alone.
  const std::size_t last = lines.size() - 2;
  for (std::size_t i = table + 1; i <= last; ++i) {
    const std::string& l = lines[i];
    // Cutting at the first blank keeps the abscissa, which may have a sign or point, out of the
    // test below. Without a blank, npos + 1 wraps to 0 and the whole line is tested.
    const std::string values = l.substr(l.find(' ') + 1);
    for (char c : values) EXPECT_FALSE(dup_letter(c) || c == '+' || c == '-' || c == '.') << what << ": " << l;
    // The last character that is not a digit opens the last value of the line: in A23K5 it is K, a
    // difference. On the last line only digits may follow the first character, so A23 passes there
    // and A23K5 does not.
    const std::size_t letter = l.find_last_not_of("0123456789");
    const bool ends_with_difference = letter != std::string::npos && dif_letter(l[letter]);
    if (i < last) EXPECT_TRUE(ends_with_difference) << what << " line " << i + 1 << ": " << l;
    else EXPECT_EQ(values.find_first_not_of("0123456789", 1), std::string::npos) << what << ": " << l;
  }
}

TEST(Writer, ConstructedSpectraReadBackToTheSamePoints) {
  for (const Constructed& c : constructed_spectra()) {
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), c.s, "constructed: " + c.name)) << c.name;
    const std::string text = dir.read("out.jdx");
    expect_layout(text, c.form, c.name);
    Reading r = read_file(dir.file("out.jdx"));
    ASSERT_FALSE(r.failure) << c.name << ": " << r.failure->reason << " at line " << r.failure->line << ": "
                            << r.failure->text;
    ASSERT_EQ(r.spectra.size(), 1u);
    const spectrum::Spectrum& s = r.spectra[0];
    ASSERT_EQ(s.NPTS, c.s.NPTS) << c.name;
    EXPECT_EQ(s.description.title, "constructed: " + c.name);
    int bad = 0;
    for (std::int32_t I = 1; I <= s.NPTS; ++I) {
      const float want = c.s.y(I);
      // Inexact cases get a relative tolerance of 5e-7, which is 0.001 for an ordinate of 2000 and
      // nothing for 0; the abscissa must be equal either way.
      const bool same = c.exact ? same_bits(s.y(I), want)
                                : std::fabs(s.y(I) - want) <= 5e-7 * std::fabs(want);
      if ((!same || s.x(I) != c.s.x(I)) && ++bad <= 5)
        ADD_FAILURE() << c.name << " point " << I << ": read " << s.x(I) << " " << s.y(I) << ", written " << c.s.x(I)
                      << " " << want;
    }
  }
}

TEST(Writer, RealFilesReadBackToTheSamePoints) {
  const std::string dir = realdata_jcamp();
  if (dir.empty()) GTEST_SKIP() << "SKIPPED: the real JCAMP-DX files are not in ../shared/realdata/jcamp";
  for (const char* name : {"fixinc2.jdx", "pacdec1.jdx", "sqzdec1.jdx", "dupdec1.jdx", "example_compound_file.jdx",
                           "pktab1.jdx", "compound.jdx", "o07.jdx", "sqzdupd1.jdx"}) {
    Reading in = read_file(dir + "/" + name);
    ASSERT_FALSE(in.failure) << name;
    const spectrum::Spectrum& s = in.spectra[0];
    Folder out;
    ASSERT_FALSE(write_file(out.file("out.jdx"), s)) << name;
    expect_layout(out.read("out.jdx"), spectrum::is_even(s) ? Form::Dif : Form::Pairs, name);
    Reading back = read_file(out.file("out.jdx"));
    ASSERT_FALSE(back.failure) << name << ": " << back.failure->reason << " at line " << back.failure->line;
    const spectrum::Spectrum& t = back.spectra[0];
    ASSERT_EQ(t.NPTS, s.NPTS) << name;
    EXPECT_EQ(t.description.title, s.description.title.empty() ? "untitled" : s.description.title) << name;
    EXPECT_EQ(t.description.x_label, s.description.x_label) << name;
    EXPECT_EQ(t.description.y_label, s.description.y_label) << name;
    EXPECT_EQ(t.description.technique, s.description.technique) << name;
    EXPECT_EQ(t.description.date, s.description.date) << name;
    EXPECT_EQ(t.description.instrument, s.description.instrument) << name;
    EXPECT_EQ(t.description.resolution, s.description.resolution) << name;
    // Stored abscissae that lie on an even axis are written as one: they read
    // back as that axis, from their first and last abscissa as written.
    const bool fitted = s.axis == spectrum::Axis::Stored && t.axis == spectrum::Axis::Even;
    const spectrum::ExactAxis axis(spectrum::even_axis_of(s), s.NPTS);
    int bad = 0;
    for (std::int32_t I = 1; I <= s.NPTS; ++I)
      if ((!same_bits(t.x(I), fitted ? axis.point(I) : s.x(I)) || !same_bits(t.y(I), s.y(I))) && ++bad <= 5)
        ADD_FAILURE() << name << " point " << I << ": " << t.x(I) << " " << t.y(I) << ", written " << s.x(I) << " "
                      << s.y(I);
  }
}

TEST(Writer, HeaderRecords) {
  spectrum::Spectrum s = even_spectrum(3, 4000.0f, 3998.0f, [](std::int32_t I) { return static_cast<float>(I); });
  s.description.x_code = 1;
  s.description.y_code = 128;
  s.description.technique = 4;
  s.description.date = {2024, 3, 7, 9, 5};
  s.description.resolution = "4.0";
  s.description.instrument = "Bench FT-IR";
  Folder dir;
  ASSERT_FALSE(write_file(dir.file("out.jdx"), s, "memo of the run"));
  const std::vector<std::string> lines = lines_of(dir.read("out.jdx"));
  const std::vector<std::string> want = {
      "##TITLE=memo of the run", "##JCAMP-DX=4.24", "##DATA TYPE=INFRARED SPECTRUM", "##ORIGIN=spcconv " SPCCONV_VERSION,
      "##OWNER=", "##LONGDATE=2024/03/07 09:05:00", "##SPECTROMETER/DATA SYSTEM=Bench FT-IR", "##RESOLUTION=4.0",
      "##XUNITS=1/CM", "##YUNITS=TRANSMITTANCE", "##XFACTOR=1E-3", "##YFACTOR=1"};
  ASSERT_GE(lines.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]);
}

// The source's records go in as they stand, in their order, after the
// header records the writer writes: ORIGIN and OWNER in their own place, as
// the source gives them; none the writer computes (a TITLE or an XUNITS of
// an SPC log text), and no date record where a date is known, which LONGDATE
// states: no date twice, or two ways. A label that would break a record
// line is written as one.
TEST(Writer, CarriesTheSourcesRecords) {
  spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t I) { return static_cast<float>(I); });
  s.description.records = {{"$MODEL", "PE Spectrum 2000"}, {"OWNER", "COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce"},
                           {"TITLE", "a log's title"},   {"CAS NAME", "BENZENE"},
                           {"DATE", "10.04.2017 10:38"}, {"ORIGIN", "NIST"},
                           {"$A$$B\r\nC", "v"},          {std::string(spectrum::kLogLine), "a line"}};
  s.description.date = {2017, 3, 27, 14, 22};
  Folder dir;
  ASSERT_FALSE(write_file(dir.file("out.jdx"), s, "t"));
  std::vector<std::string> lines = lines_of(dir.read("out.jdx"));
  lines.resize(11);
  EXPECT_EQ(lines, (std::vector<std::string>{"##TITLE=t", "##JCAMP-DX=4.24", "##DATA TYPE=SPECTRUM", "##ORIGIN=NIST",
                                             "##OWNER=COPYRIGHT (C) 2001 by the U.S. Secretary of Commerce",
                                             "##LONGDATE=2017/03/27 14:22:00", "##$MODEL=PE Spectrum 2000",
                                             "##CAS NAME=BENZENE", "##$A$ $B  C=v", "##$SPC LOG LINE=a line",
                                             "##XUNITS=ARBITRARY UNITS"}));
  // Without a date read, the source's date records are its own.
  s.description.date = {};
  ASSERT_FALSE(write_file(dir.file("out.jdx"), s, "t"));
  EXPECT_NE(dir.read("out.jdx").find("\r\n##DATE=10.04.2017 10:38\r\n"), std::string::npos);
}

TEST(Writer, DataTypeFromTechniqueAndUnits) {
  // Technique 0 leaves the choice to the x unit, and no unit gives plain SPECTRUM. Unit 13 wins
  // over technique 4, while technique 10 gives NMR even with unit 4, which by itself gives only
  // SPECTRUM.
  struct Case {
    std::uint8_t technique;
    std::optional<std::uint8_t> x_code;
    const char* data_type;
  } cases[] = {{0, 1, "INFRARED SPECTRUM"}, {0, 13, "RAMAN SPECTRUM"}, {4, 13, "RAMAN SPECTRUM"},
               {0, 3, "UV/VIS SPECTRUM"},   {0, 9, "MASS SPECTRUM"},  {0, 10, "NMR SPECTRUM"},
               {0, 6, "NMR SPECTRUM"},      {10, 4, "NMR SPECTRUM"},  {0, 4, "SPECTRUM"},
               {0, std::nullopt, "SPECTRUM"}};
  for (const Case& c : cases) {
    spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t) { return 1.0f; });
    s.description.technique = c.technique;
    s.description.x_code = c.x_code;
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), s));
    // The data type is the third line only while the title fits on one, as the default title does
    // here.
    EXPECT_EQ(lines_of(dir.read("out.jdx"))[2], std::string("##DATA TYPE=") + c.data_type);
  }
}

TEST(Writer, TitleFromTheOptionTheSpectrumOrTheFallback) {
  spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t) { return 1.0f; });
  Folder dir;
  ASSERT_FALSE(write_file(dir.file("a.jdx"), s));
  EXPECT_EQ(lines_of(dir.read("a.jdx"))[0], "##TITLE=untitled");
  // The literal is split after \x01 because the hex escape would otherwise take in the e of end.
  // The control character must come out as a blank.
  s.description.title = std::string(100, 'w') + " tail\x01" "end";
  ASSERT_FALSE(write_file(dir.file("b.jdx"), s));
  const std::vector<std::string> lines = lines_of(dir.read("b.jdx"));
  // ##TITLE= takes 8 of the 80 characters, leaving 72; the other 28 of the 100 go to the next
  // line.
  EXPECT_EQ(lines[0], "##TITLE=" + std::string(72, 'w'));
  EXPECT_EQ(lines[1], std::string(28, 'w') + " tail end");
  Reading r = read_file(dir.file("b.jdx"));
  ASSERT_FALSE(r.failure);
  // Reading joins the two lines with a blank, so the run of w gains one at the break.
  EXPECT_EQ(r.spectra[0].description.title, std::string(72, 'w') + " " + std::string(28, 'w') + " tail end");
}

// Without its blanks: what a break of a line can change.
std::string unblanked(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Texts that would forge records or comments if written as they are: every
// one is written into each text record, and the file reads back as one
// spectrum whose title is the text written or its named replacement (a
// control character a blank, a blank between two $, no blanks at the ends,
// one blank where a line breaks in a run of them); the other records, whose
// lines break elsewhere, differ from it in blanks at most. No line that goes
// on with a value begins with # or a blank.
TEST(Writer, TextsReadBackAsWrittenOrAsTheirReplacement) {
  // Words that begin a record where a line break falls before them.
  const std::string forged = "##END= ##TITLE=forged ##XYPOINTS=(XY..XY) 0,666 1,666 ##END=";
  struct Case {
    const char* what;
    std::string text, back;
  } cases[] = {
      {"a comment", "Sample $$ batch 7", "Sample $ $ batch 7"},
      {"dollars in a row", "$$$ $$", "$ $ $ $ $"},
      {"control characters", "a\r\nb\tc\x1B[2J\x85" "d\xC2\x9B" "e\x7F", "a  b c [2J d e"},
      {"blanks at the ends", "   padded  ", "padded"},
      {"a record where the line would break", std::string(71, 'a') + " " + forged,
       std::string(70, 'a') + " a " + forged},  // no blank to break at but that one: a break inside the word
      {"records among words", "note " + forged + " and " + forged + " then " + forged + " so",
       "note " + forged + " and " + forged + " then " + forged + " so"},
      {"records after lines of blanks", std::string(60, 'b') + " x  \r\n  " + forged,
       std::string(60, 'b') + " x      " + forged},
      {"a single blank before a run of them", "word" + std::string(60, ' ') + "w w  word " + std::string(76, 'c') + "   x",
       "word" + std::string(60, ' ') + "w w  word " + std::string(76, 'c') + "   x"},
      {"runs of blanks alone", "word" + std::string(64, ' ') + "word  word  " + std::string(76, 'c'),
       "word" + std::string(64, ' ') + "word word " + std::string(76, 'c')},
      {"Latin-1 and UTF-8 letters", "caf\xE9 " + std::string(70, 'd') + " \xC3\xA9t\xC3\xA9",
       "caf\xE9 " + std::string(70, 'd') + " \xC3\xA9t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t I) { return static_cast<float>(I); });
    spectrum::Description& d = s.description;
    d.title = d.x_label = d.y_label = d.instrument = d.resolution = c.text;
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), s)) << c.what;
    const std::vector<std::string> lines = lines_of(dir.read("out.jdx"));
    for (std::size_t i = 0; i < lines.size() && !lines[i].starts_with("##XYDATA="); ++i) {
      const std::string& l = lines[i];
      EXPECT_LE(l.size(), 80u) << c.what << ": " << l;
      const bool goes_on = !l.starts_with("##");
      EXPECT_FALSE(goes_on && (l.empty() || l[0] == '#' || l[0] == ' ')) << c.what << ": " << l;
    }
    Reading r = read_file(dir.file("out.jdx"));
    ASSERT_FALSE(r.failure) << c.what << ": " << r.failure->reason;
    EXPECT_EQ(r.count, 1) << c.what;
    ASSERT_EQ(r.spectra.size(), 1u) << c.what;
    const spectrum::Description& back = r.spectra[0].description;
    EXPECT_EQ(r.spectra[0].NPTS, 2) << c.what;
    EXPECT_EQ(back.title, c.back) << c.what;
    for (const std::string* t : {&back.x_label, &back.y_label, &back.instrument, &back.resolution})
      EXPECT_EQ(unblanked(*t), unblanked(c.back)) << c.what;
  }
}

// A word longer than a line is broken inside it (it reads back with a blank
// there), never inside a UTF-8 letter and never before a #; a value of # alone
// after its first character stays on one line.
TEST(Writer, WordsLongerThanALine) {
  struct Case {
    std::string title, back;
    std::size_t lines;  // of the title
  } cases[] = {
      {std::string(200, 'a'), std::string(72, 'a') + " " + std::string(80, 'a') + " " + std::string(48, 'a'), 3},
      {std::string(71, 'a') + std::string(20, '#'), std::string(70, 'a') + " a" + std::string(20, '#'), 2},
      {"x" + std::string(100, '#'), "x" + std::string(100, '#'), 1},
  };
  for (const Case& c : cases) {
    spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t) { return 1.0f; });
    Folder dir;
    ASSERT_FALSE(write_file(dir.file("out.jdx"), s, c.title));
    const std::vector<std::string> lines = lines_of(dir.read("out.jdx"));
    EXPECT_EQ(lines[c.lines], "##JCAMP-DX=4.24") << c.title;
    Reading r = read_file(dir.file("out.jdx"));
    ASSERT_FALSE(r.failure);
    EXPECT_EQ(r.spectra[0].description.title, c.back);
  }
  std::string letters;
  for (int i = 0; i < 60; ++i) letters += "\xC3\xA9";
  spectrum::Spectrum s = even_spectrum(2, 1.0f, 2.0f, [](std::int32_t) { return 1.0f; });
  Folder dir;
  ASSERT_FALSE(write_file(dir.file("out.jdx"), s, letters));
  const std::vector<std::string> lines = lines_of(dir.read("out.jdx"));
  EXPECT_EQ(lines[0], "##TITLE=" + letters.substr(0, 72));
  EXPECT_EQ(lines[1], letters.substr(72));
}

TEST(Writer, RefusesWhatJcampCannotHold) {
  Folder dir;
  spectrum::Spectrum empty(spectrum::kMaxPoints);
  std::optional<recio::Failure> f = write_file(dir.file("e.jdx"), empty);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->reason, "a spectrum without points");
  // The NaN sits at I = 2, and the reason names the point by that same number, counted from 1.
  spectrum::Spectrum nan = even_spectrum(3, 1.0f, 3.0f, [](std::int32_t I) { return I == 2 ? NAN : 1.0f; });
  f = write_file(dir.file("n.jdx"), nan);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->reason, "point 2 is not a finite number, which JCAMP-DX cannot hold");
}

}  // namespace
}  // namespace jcamp_test
