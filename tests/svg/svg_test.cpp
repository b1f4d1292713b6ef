// The picture as an SVG reader sees it: its structure, its line, its axes,
// spectra built here for each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/conversion.h"
#include "tests/svg/picture.h"

namespace spcconv_test {
namespace {

using spectrum::Description;
using spectrum::Spectrum;

// Fixture that writes a picture into the test's own folder and reads it back. `path_` names the
// last picture drawn, so bytes() must follow a draw().
class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
    if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  }
  // The facts of the picture of the spectra; a file the reader refuses fails the test.
  Facts draw(std::span<const Spectrum> spectra, const svg::SvgOptions& o = {}) {
    // The default file name is used for each call, so a second draw() in a test overwrites the
    // first picture. The Facts already returned are copies and stay valid.
    path_ = write_picture(dir_, spectra, o);
    std::optional<Facts> f = read_facts(path_);
    // read_facts has already recorded the failure; the caller goes on with empty lists and zero
    // sizes.
    if (!f) return {};
    EXPECT_EQ(f->bad, "");
    return *f;
  }
  // The span refers to s without copying it. A temporary spectrum is fine here, since it lives
  // until the call has returned.
  Facts draw(const Spectrum& s, const svg::SvgOptions& o = {}) { return draw(std::span<const Spectrum>(&s, 1), o); }
  std::string bytes() const { return slurp(path_); }

  Folder dir_;
  std::string path_;
};

// The width of a label that the test allows: every character as wide as a
// digit (labels hold digits, a point and a minus, which are narrower).
double label_width(const std::string& text) { return text.size() * 0.64 * 12; }

// Checks both axes for ticks inside the frame, round label values and labels that keep clear of
// each other. It reads the label texts without the axis exponent, which scales all labels alike
// and so is left to the caller. A failed ASSERT leaves this function but not the test that called
// it.
void expect_round_and_apart(const Facts& f) {
  for (int axis = 0; axis < 2; ++axis) {
    SCOPED_TRACE(axis == 0 ? "x axis" : "y axis");
    const std::vector<Label>& labels = axis == 0 ? f.x_labels : f.y_labels;
    const std::vector<double>& ticks = axis == 0 ? f.x_ticks : f.y_ticks;
    ASSERT_GE(labels.size(), 1u);
    ASSERT_EQ(ticks.size(), labels.size());
    const double lo = axis == 0 ? f.frame_x : f.frame_y;
    const double hi = lo + (axis == 0 ? f.frame_width : f.frame_height);
    for (double t : ticks) {
      // The margin of 0.05 pixel allows for coordinates rounded when written.
      EXPECT_GE(t, lo - 0.05);
      EXPECT_LE(t, hi + 0.05);
    }
    // A single label has neither a step nor a neighbour to measure.
    if (labels.size() < 2) continue;
    // The labels are multiples of one step of 1, 2 or 5 x 10^k.
    const double step =
        std::fabs(std::strtod(labels[1].text.c_str(), nullptr) - std::strtod(labels[0].text.c_str(), nullptr));
    // For a step of 0.2 the logarithm is about -0.7, the decade 0.1 and m = 2. The small addend
    // keeps a step that subtraction left a hair below a power of ten in that decade; otherwise m
    // would come out near 10 and be rejected.
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    EXPECT_TRUE(std::fabs(m - 1) < 1e-6 || std::fabs(m - 2) < 1e-6 || std::fabs(m - 5) < 1e-6) << step;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const double v = std::strtod(labels[i].text.c_str(), nullptr);
      // With a step of 5, a label 15 gives 3 and passes, while 12 would give 2.4 and fail.
      EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << labels[i].text;
      EXPECT_LE(labels[i].text.size(), 9u) << labels[i].text;
      // The character set leaves out the letter e, so a label cannot use scientific notation;
      // large and small values need the shared axis exponent.
      EXPECT_EQ(labels[i].text.find_first_not_of("-.0123456789"), std::string::npos) << labels[i].text;
      if (i == 0) continue;
      const double gap = std::fabs(ticks[i] - ticks[i - 1]);
      if (axis == 0) {
        // Takes half of each neighbour's width, as for labels centred on their ticks. "1600" and
        // "1550" are 4 * 7.68 = 30.72 pixels wide each, so their ticks must be at least 30.72
        // apart.
        EXPECT_GE(gap, (label_width(labels[i].text) + label_width(labels[i - 1].text)) / 2) << labels[i].text;
      } else {
        // Labels of the y axis stand above one another, so their height matters and not their
        // length.
        EXPECT_GE(gap, 12.0) << labels[i].text;
      }
    }
  }
}

// --- the file ---------------------------------------------------------------

TEST_F(Picture, IsPlainSvg11OfTheGivenSizeWithAnyBytesOfTheTitleAsCharacters) {
  Description d;
  // Markup, Latin-1 bytes, UTF-8, a non-character in UTF-8 form, controls and the NULs that pad a memo.
  static const char kMemo[] = "A&B <c> \"q\" caf\xE9 \xC3\xA9t\xC3\xA9\x01\x7F\x85 \xFF\xFE \xEF\xBF\xBE end\0\0\0";
  // The length is passed because a plain C string would end at the first NUL. Subtracting 1 drops
  // just the terminator the compiler adds, so the three NULs written in the literal stay in the
  // title.
  d.title = std::string(kMemo, sizeof kMemo - 1);
  Spectrum s = even_spectrum(11, 1600, 1500, [](int i) { return 0.1f * i; }, d);
  Facts f = draw(s, {640, 400, "ignored.xy"});
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 400);
  // The valid UTF-8 pair and the lone byte E9 both read as é. The three control bytes become
  // spaces, which with the space after them makes four. The bytes of the non-character are taken
  // one by one as Latin-1, and the NULs at the end are gone.
  EXPECT_EQ(f.title, "A&B <c> \"q\" caf\u00e9 \u00e9t\u00e9    \u00ff\u00fe \u00ef\u00bf\u00be end");
  const std::string b = bytes();
  // The reader resolves character references, so this form can be seen only in the raw bytes.
  EXPECT_NE(b.find("caf&#xE9; "), std::string::npos) << "a Latin-1 byte as a character reference";
  EXPECT_EQ(b.find('\0'), std::string::npos);
  // Every record ends CR LF, as the record layer writes text.
  std::size_t lf = 0, crlf = 0;
  // Counts line feeds and, among them, those right after a carriage return; equal counts mean that
  // no bare line feed was written.
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == '\n') ++lf, crlf += i > 0 && b[i - 1] == '\r';
  EXPECT_GT(lf, 10u);
  EXPECT_EQ(crlf, lf);
  EXPECT_EQ(b.substr(b.size() - 8), "</svg>\r\n");
}

TEST_F(Picture, TitleFallsBackToTheGivenNameAndLongOnesAreCut) {
  Spectrum s = even_spectrum(5, 0, 4, [](int i) { return float(i); });
  // The description has no title yet, so the name in the options is shown; once a title is set
  // below, it takes precedence.
  EXPECT_EQ(draw(s, {800, 500, "PS.XY"}).title, "PS.XY");
  s.description.title = std::string(300, 'W');
  const std::string cut = draw(s, {300, 200, "PS.XY"}).title;
  EXPECT_LT(cut.size(), 40u);
  // The ellipsis is one character but three bytes in UTF-8, and size() counts bytes.
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
}

// --- the line ---------------------------------------------------------------

TEST_F(Picture, LineHasEveryPointUpToOneAColumnAndAtMostTwoAColumnBeyond) {
  // The same ordinate range for every count, so the frame stays the same.
  const auto shape = [](int i) { return i == 0 ? 0.0f : i == 1 ? 1.0f : 0.5f + 0.4f * std::sin(0.01f * i); };
  // The first two points hold the extremes 0 and 1 and the others stay between 0.1 and 0.9. The y
  // labels, and with them the frame, are therefore the same for any count from two up, and this
  // width can serve as the limit for the cases below.
  const int columns = static_cast<int>(draw(even_spectrum(11, 0, 1, shape)).frame_width);
  ASSERT_GT(columns, 600);
  // The counts run up to exactly one point a pixel column, where no point may be dropped yet.
  for (int n : {1, 2, 11, columns - 1, columns}) {
    SCOPED_TRACE(n);
    Facts f = draw(even_spectrum(n, 0, 1, shape));
    ASSERT_EQ(f.lines.size(), 1u);
    if (n > 1) {
      EXPECT_EQ(f.frame_width, columns);  // a single point has other ordinates
    }
    EXPECT_EQ(f.lines[0].vertices, n);
    EXPECT_EQ(f.lines[0].pieces, 1);
  }
  // Starts at the first count that no longer fits one point a column. From there the vertices are
  // bounded by the width, from one to two a column, and not by the number of points.
  for (int n : {columns + 1, 3 * columns + 7, 131072}) {
    SCOPED_TRACE(n);
    Facts f = draw(even_spectrum(n, 0, 1, shape));
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.frame_width, columns);
    EXPECT_LE(f.lines[0].most_in_a_column, 2);
    EXPECT_GE(f.lines[0].vertices, columns);  // every column holds a point
    EXPECT_LE(f.lines[0].vertices, 2 * columns);
    EXPECT_EQ(f.lines[0].pieces, 1);
  }
}

TEST_F(Picture, LargeSpectrumIsASmallFileThatKeepsItsPeaks) {
  const std::int32_t n = 131072;
  std::vector<float> x(n), y(n);
  for (std::int32_t i = 0; i < n; ++i) {
    // The abscissae fall from 4000 to 400, so the reduction is tried on points stored in
    // descending order.
    x[i] = 4000.0f - i * (3600.0f / (n - 1));
    y[i] = 0.2f + 0.01f * std::sin(i * 0.001f);
  }
  // Each extreme is a single point among many that share its pixel column, so merely taking every
  // so many points would be likely to lose it.
  y[50001] = 1.0f;   // one point high
  y[90001] = -0.5f;  // and one low
  Description d;
  d.x_code = 1;
  Facts f = draw(spectrum_of(x, y, d));
  // 65536 bytes for 131072 points is half a byte a point, which rules out writing them all.
  EXPECT_LT(bytes().size(), 64u * 1024) << "tens of kilobytes, not megabytes";
  ASSERT_EQ(f.lines.size(), 1u);
  // Pixel rows grow downwards, so the highest ordinate is at the line's top and the lowest at its
  // bottom.
  EXPECT_NEAR(f.lines[0].top, f.y_pixel(1.0), 0.2);
  EXPECT_NEAR(f.lines[0].bottom, f.y_pixel(-0.5), 0.2);
}

TEST_F(Picture, UndrawableValuesBreakTheLine) {
  const float nan = NAN, inf = INFINITY;
  struct Change {
    std::int32_t i;  // from 0
    // An empty optional leaves that coordinate as it was built.
    std::optional<float> x, y;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    int pieces, vertices;
  };
  std::vector<Change> every_other;
  // Spoils indices 1, 3, up to 19. The ten points left have no drawable neighbour, so each is a
  // piece of one vertex.
  for (std::int32_t i = 1; i < 20; i += 2) every_other.push_back({i, std::nullopt, nan});
  // A bad point inside the line leaves 19 of 20 vertices in two pieces. Bad points at both ends
  // shorten the line to 18 vertices but do not split it.
  const Case cases[] = {
      {"a NaN ordinate", {{10, std::nullopt, nan}}, 2, 19},
      {"an infinite abscissa", {{5, inf, std::nullopt}}, 2, 19},
      {"a first and a last ordinate of minus infinity", {{0, std::nullopt, -inf}, {19, std::nullopt, -inf}}, 1, 18},
      {"every other point: ten dots", every_other, 10, 10},
      {"nothing drawable", {{0, nan, std::nullopt}, {1, std::nullopt, nan}, {2, std::nullopt, inf}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case with nothing to draw spoils three points, so its spectrum has just those three.
    Spectrum s = even_spectrum(c.vertices == 0 ? 3 : 20, 0, 19, [](int i) { return float(i % 3); });
    for (const Change& k : c.changes) {
      if (k.x) s.X(k.i + 1) = *k.x;
      if (k.y) s.Y(k.i + 1) = *k.y;
    }
    Facts f = draw(s);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].pieces, c.pieces);
    EXPECT_EQ(f.lines[0].vertices, c.vertices);
    // The axes must hold even when an infinity or a NaN is among the values, or when no point is
    // left to set a range.
    expect_round_and_apart(f);
  }
  // A large spectrum with a run of NaNs: two pieces, still at most two vertices a column.
  Spectrum big = even_spectrum(50000, 0, 1, [](int i) { return i >= 20000 && i < 21000 ? NAN : float(i % 7); });
  Facts f = draw(big);
  ASSERT_EQ(f.lines.size(), 1u);
  // The 1000 NaNs span several pixel columns, so the reduction must not join the points on either
  // side of them.
  EXPECT_EQ(f.lines[0].pieces, 2);
  EXPECT_LE(f.lines[0].most_in_a_column, 2);
}

// --- sticks -----------------------------------------------------------------

// The tip of the stick nearest pixel column x, or nullptr.
const Line::Tip* tip_near(const Line& l, double x) {
  // Stays null when the line has no tips. On a tie the earlier tip is kept. The pointer leads into
  // l.tips and is valid no longer than that line.
  const Line::Tip* best = nullptr;
  for (const Line::Tip& t : l.tips)
    if (!best || std::fabs(t.x - x) < std::fabs(best->x - x)) best = &t;
  return best;
}

TEST_F(Picture, PeaksAreSticksFromZeroOneAPoint) {
  Description d;
  d.peaks = true;
  const std::vector<float> x = {40, 41, 58, 91, 120, 130};
  const std::vector<float> y = {30, 100, 10, 55, NAN, -20};  // no ordinate as low as zero
  Facts f = draw(spectrum_of(x, y, d));
  ASSERT_EQ(f.lines.size(), 1u);
  const Line& l = f.lines[0];
  // Of the six points the one with the NaN ordinate is dropped, which leaves five sticks of two
  // vertices each.
  EXPECT_EQ(l.sticks, 5) << "one stick a drawable point, and nothing else";
  EXPECT_EQ(l.vertices, 10);
  const double zero = f.y_pixel(0);
  EXPECT_NEAR(l.base_lo, zero, 0.1);
  EXPECT_NEAR(l.base_hi, zero, 0.1);
  // The ordinate -20 takes the axis below zero, so the zero line lies strictly inside the frame
  // and sticks can go both ways from it.
  EXPECT_GT(zero, f.frame_y);
  EXPECT_LT(zero, f.frame_y + f.frame_height);
  // Index 4 is the NaN and has no stick to look for.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) {
    SCOPED_TRACE(x[i]);
    const Line::Tip* t = tip_near(l, f.x_pixel(x[i]));
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->x, f.x_pixel(x[i]), 0.1);
    EXPECT_NEAR(t->y, f.y_pixel(y[i]), 0.1);
  }
  // The outermost sticks stand clear of the frame.
  EXPECT_GT(l.left, f.frame_x + 5);
  EXPECT_LT(l.right, f.frame_x + f.frame_width - 5);
  // The positive points as a curve: one line, the ordinates not stretched to zero.
  d.peaks = false;
  // The lowest ordinate is now 10. y_pixel extrapolates beyond the ticks, so zero comes out below
  // the bottom edge, which shows that a curve's axis is not extended to zero.
  Facts curve = draw(spectrum_of({40, 41, 58, 91}, {30, 100, 10, 55}, d));
  EXPECT_EQ(curve.lines[0].sticks, 0);
  EXPECT_GT(curve.y_pixel(0), curve.frame_y + curve.frame_height);
}

TEST_F(Picture, LargeSpectrumOfPeaksIsTheLargestStickOfEachColumn) {
  const std::int32_t n = 100000;
  Description d;
  d.peaks = true;
  Spectrum s = even_spectrum(n, 0, 1000, [](int i) { return 0.01f * (i % 7); }, d);
  // Point 30001 has i = 30000 and lies at 30000 * 1000 / 99999, about 300.003, which is where the
  // tip is looked for below.
  s.Y(30001) = 1.0f;   // alone in its column
  // These three neighbours lie within about 0.02 of each other near 700.01, far less than a pixel
  // column, so they compete for one stick and 0.6 has to win.
  s.Y(70001) = 0.2f;   // beside a larger one: 0.6
  s.Y(70002) = 0.6f;
  s.Y(70003) = 0.3f;
  Facts f = draw(s);
  ASSERT_EQ(f.lines.size(), 1u);
  const Line& l = f.lines[0];
  EXPECT_LE(l.sticks, f.frame_width);
  EXPECT_GE(l.sticks, f.x_pixel(1000) - f.x_pixel(0) - 1);  // every column of the points holds one
  // A stick has both its vertices in one column, so a limit of two means no more than one stick
  // there.
  EXPECT_LE(l.most_in_a_column, 2);
  EXPECT_NEAR(l.base_lo, f.y_pixel(0), 0.1);
  EXPECT_NEAR(l.base_hi, f.y_pixel(0), 0.1);
  EXPECT_NEAR(tip_near(l, f.x_pixel(300))->y, f.y_pixel(1.0), 0.1);
  EXPECT_NEAR(tip_near(l, f.x_pixel(700.01))->y, f.y_pixel(0.6), 0.1);
  // The ordinates repeat 0 to 0.06 every seven points, and a column holds more than seven, so each
  // ordinary stick must reach 0.06.
  for (const Line::Tip& t : l.tips) {
    // Leaves out the columns around the two raised places, whose sticks are higher and were tested
    // above.
    if (std::fabs(t.x - f.x_pixel(300)) < 1.5 || std::fabs(t.x - f.x_pixel(700.01)) < 1.5) continue;
    EXPECT_NEAR(t.y, f.y_pixel(0.06), 0.1) << "the largest of every column's ordinates, at " << t.x;
  }
  EXPECT_LT(bytes().size(), 64u * 1024);
}

// --- the axes ---------------------------------------------------------------

TEST_F(Picture, TicksStandAtRoundValuesAndTheirLabelsDoNotOverlap) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    svg::SvgOptions size;
    int x_exponent, y_exponent;
  };
  // The expected exponents are multiples of three: with -6, a label 50 stands for 5e-5. In the
  // binary32 case the values differ by half a unit in a million, so with exponent 6 a label needs
  // up to nine characters, as in 1.0000001 for 1000000.1.
  const Case cases[] = {
      {"the example", {1600, 1550, 1500}, {0.0625f, 3.25f, 1}, {}, 0, 0},
      {"small ordinates", {0, 0.5f, 1}, {-3.3e-5f, 7e-5f, 0}, {}, 0, -6},
      {"large values", {4e6f, 1e6f, 4e5f}, {1e6f, 5e7f, 3e7f}, {}, 6, 6},
      {"a narrow picture", {1600, 1500}, {12345, -6789}, {200, 200, ""}, 0, 0},
      {"one point", {1234.5f}, {7}, {}, 0, 0},
      {"all ordinates equal", {1, 2, 3}, {0, 0, 0}, {}, 0, 0},
      {"a range at the edge of binary32", {1e6f, 1000000.5f}, {1, 2}, {}, 6, 0},
      {"tiny values", {1e-30f, 3e-30f}, {-2e-38f, 5e-38f}, {}, -30, -39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Facts f = draw(spectrum_of(c.x, c.y), c.size);
    expect_round_and_apart(f);
    // The label check above ignores exponents, so a wrong power of ten would be noticed only here.
    EXPECT_EQ(f.x_exponent, c.x_exponent);
    EXPECT_EQ(f.y_exponent, c.y_exponent);
  }
}

TEST_F(Picture, AxisTitlesAndDirectionComeFromTheUnits) {
  struct Case {
    // Without a code the label text is expected as the title, and "arbitrary" where that is empty
    // too.
    std::optional<std::uint8_t> x_code, y_code;
    const char* x_label;
    const char* y_label;
    // The stored order must not decide the direction: 400 to 4000 in wavenumbers is drawn falling,
    // while 1600 to 1500 without a unit is drawn rising.
    float first_x, last_x;  // of the file
    const char* x_title;
    const char* y_title;
    bool falling;
    std::uint8_t technique = 0;
  };
  // This is a value of the technique field. The x code 10, which gives ppm in a case below,
  // belongs to a different field.
  constexpr std::uint8_t kNmr = 10;
  const Case cases[] = {
      {1, 2, "", "", 400, 4000, "wavenumber (cm-1)", "absorbance", true},
      {13, 4, "", "", 100, 3200, "Raman shift (cm-1)", "counts", true},
      {3, 128, "", "", 800, 200, "nanometres", "transmission", false},
      {std::nullopt, std::nullopt, "HZ", "ARBITRARY UNITS", 10, 20, "HZ", "ARBITRARY UNITS", false},
      {std::nullopt, std::nullopt, "1/CM", "", 400, 4000, "1/CM", "arbitrary", true},
      {15, 0, "Temp <K> & more", "", 1, 2, "Temp <K> & more", "arbitrary intensity", false},
      {200, 99, "", "", 1, 2, "arbitrary", "arbitrary", false},  // codes without a name
      {std::nullopt, std::nullopt, "", "", 1600, 1500, "arbitrary", "arbitrary", false},  // no unit: rising
      {0, std::nullopt, "", "", 1, 2, "arbitrary", "arbitrary", false},
      // NMR: chemical shifts always fall, frequencies when the technique is NMR.
      {10, 0, "", "", 0, 10, "ppm", "arbitrary intensity", true},
      {std::nullopt, std::nullopt, "ppm", "", 10, 0, "ppm", "arbitrary", true},
      {6, std::nullopt, "", "", -400, 2400, "hertz", "arbitrary", true, kNmr},
      {std::nullopt, std::nullopt, "HZ", "", 2400, -400, "HZ", "arbitrary", true, kNmr},
      {std::nullopt, std::nullopt, "khz", "", 1, 2, "khz", "arbitrary", true, kNmr},
      {8, std::nullopt, "", "", 1, 2, "megahertz", "arbitrary", true, kNmr},
      {6, std::nullopt, "", "", 2400, -400, "hertz", "arbitrary", false},  // Hz of another technique
      {3, std::nullopt, "", "", 200, 800, "nanometres", "arbitrary", false, kNmr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_title);
    Description d;
    d.x_code = c.x_code;
    d.y_code = c.y_code;
    d.x_label = c.x_label;
    d.y_label = c.y_label;
    d.technique = c.technique;
    Facts f = draw(even_spectrum(50, c.first_x, c.last_x, [](int i) { return float(i % 5); }, d));
    EXPECT_EQ(f.x_title, c.x_title);
    EXPECT_EQ(f.y_title, c.y_title);
    ASSERT_GE(f.x_labels.size(), 2u);
    // Compares pixel positions, so `left` and `right` are the outermost labels whatever the order
    // in which they were written. The size check before it ensures that both can be dereferenced.
    const auto [left, right] = std::minmax_element(f.x_labels.begin(), f.x_labels.end(),
                                                   [](const Label& a, const Label& b) { return a.at < b.at; });
    // The axis exponent is left out because a positive factor does not change which value is
    // greater.
    EXPECT_EQ(std::strtod(left->text.c_str(), nullptr) > std::strtod(right->text.c_str(), nullptr), c.falling);
  }
}

TEST_F(Picture, SeveralSpectraShareTheAxesOneLineAndColourEach) {
  const Spectrum spectra[] = {
      even_spectrum(100, 1000, 2000, [](int i) { return float(i); }),
      even_spectrum(3000, 1500, 3000, [](int i) { return -0.01f * i; }),
      even_spectrum(10, 500, 600, [](int) { return 5.0f; }),
  };
  Facts f = draw(spectra);
  ASSERT_EQ(f.lines.size(), 3u);
  EXPECT_NE(f.lines[0].stroke, f.lines[1].stroke);
  EXPECT_NE(f.lines[1].stroke, f.lines[2].stroke);
  EXPECT_NE(f.lines[0].stroke, f.lines[2].stroke);
  // Over the common range, 500 to 3000, rising: the third starts on the left, the second ends on the right.
  EXPECT_NEAR(f.lines[2].left, f.frame_x, 0.05);
  EXPECT_NEAR(f.lines[1].right, f.frame_x + f.frame_width, 0.5);
  // The shared axis runs from 500 to 3000, so 1000 lies a fifth of the way in and not at the
  // frame's edge.
  EXPECT_NEAR(f.lines[0].left, f.x_pixel(1000), 0.2);
  // The last of its 3000 points has i = 2999, hence -0.01 * 2999 = -29.99.
  EXPECT_NEAR(f.lines[1].bottom, f.y_pixel(-29.99), 0.2);
  EXPECT_NEAR(f.lines[0].top, f.y_pixel(99), 0.2);
  EXPECT_LE(f.lines[1].most_in_a_column, 2);
}

// n spectra of 50 points over the same abscissae, spectrum k (from 0) with
// the Z value z(k) and ordinates that grow with k.
template <class ZOf>
std::vector<Spectrum> series(int n, ZOf z, Description d = {}) {
  std::vector<Spectrum> out;
  for (int k = 0; k < n; ++k) {
    // d is the function's own copy, so changing z for each spectrum leaves the caller's
    // description alone.
    d.z = z(k);
    // The ordinates reach 8 * (k + 1), for example 24 for k = 2, so the curves differ in height as
    // well as in Z.
    out.push_back(even_spectrum(50, 400, 700, [k](int i) { return float(k + 1) * float(i % 9); }, d));
  }
  return out;
}

TEST_F(Picture, TwoToTenSpectraHaveALegendOfTheirZValuesOrNumbers) {
  struct Case {
    const char* what;
    int n;
    std::optional<std::uint8_t> z_code;
    std::vector<float> z;
    std::vector<std::string> entries;
  };
  // One repeated or undrawable Z value switches the whole legend to numbers, not just the entries
  // concerned. Ten spectra is the largest number that still gets a legend.
  const Case cases[] = {
      {"Z in minutes", 3, 5, {1.5f, 2.5f, 12.25f}, {"1.5 minutes", "2.5 minutes", "12.25 minutes"}},
      {"Z of a unit without a name", 2, 0, {-3, 1e20f}, {"Z = -3", "Z = 1e+20"}},
      {"Z of no unit", 2, std::nullopt, {7, 8}, {"Z = 7", "Z = 8"}},
      {"two equal Z values", 3, 5, {1, 2, 1}, {"spectrum 1", "spectrum 2", "spectrum 3"}},
      {"a NaN", 2, 5, {1, NAN}, {"spectrum 1", "spectrum 2"}},
      {"ten, all Z zero", 10, 5, std::vector<float>(10, 0.0f),
       {"spectrum 1", "spectrum 2", "spectrum 3", "spectrum 4", "spectrum 5", "spectrum 6", "spectrum 7",
        "spectrum 8", "spectrum 9", "spectrum 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Description d;
    d.z_code = c.z_code;
    // series() asks for k from 0 to n - 1, so each case needs n values of Z.
    Facts f = draw(series(c.n, [&](int k) { return c.z[static_cast<std::size_t>(k)]; }, d));
    ASSERT_EQ(f.lines.size(), static_cast<std::size_t>(c.n));
    ASSERT_EQ(f.legend.size(), static_cast<std::size_t>(c.n));
    EXPECT_FALSE(f.bar.present);
    for (int k = 0; k < c.n; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      EXPECT_EQ(f.legend[i].text, c.entries[i]);
      EXPECT_EQ(f.legend[i].stroke, f.lines[i].stroke) << "the sample is in the spectrum's colour";
      EXPECT_FALSE(f.legend[i].vertical);
      // Compares with each earlier line, so all the colours in the plot must differ, not just
      // neighbouring ones.
      for (int j = 0; j < k; ++j) EXPECT_NE(f.lines[i].stroke, f.lines[static_cast<std::size_t>(j)].stroke);
    }
    // Beside the plot, not over it; the first colour the one of a single spectrum.
    EXPECT_LT(f.lines[0].right, f.frame_x + f.frame_width + 0.5);
    EXPECT_EQ(f.lines[0].stroke, "#0047ab");
  }
  // The smallest picture keeps two thirds of its width for the plot and the axes.
  for (int n : {10, 32}) {
    SCOPED_TRACE(n);
    Facts small = draw(series(n, [](int k) { return -1e-4f * float(k); }), {200, 200, ""});
    // Integer division makes 200 / 3 equal 66, so the frame's right edge must be at pixel 134 or
    // beyond.
    EXPECT_GE(small.frame_x + small.frame_width, 200 - 200 / 3);
    EXPECT_GT(small.frame_width, 40);
    // 32 spectra are above the limit of ten, so no legend is expected for them.
    EXPECT_EQ(small.legend.size(), n == 10 ? 10u : 0u);
    if (small.bar.present) {
      EXPECT_LE(small.bar.x + small.bar.width, 200);
    }
  }
  // A single spectrum has no legend, and the plot its whole width.
  Spectrum one = series(1, [](int) { return 3.0f; })[0];
  Facts alone = draw(one);
  EXPECT_TRUE(alone.legend.empty());
  EXPECT_FALSE(alone.bar.present);
  // The right margin of a lone spectrum is exactly 30 pixels; room kept for a legend or a bar
  // would move the frame's edge to the left.
  EXPECT_EQ(alone.frame_x + alone.frame_width, alone.width - 30);
  // Sticks have a stick as their sample, lines a line.
  std::vector<Spectrum> mixed = series(2, [](int k) { return float(k); });
  mixed[1].description.peaks = true;
  Facts f = draw(mixed);
  ASSERT_EQ(f.legend.size(), 2u);
  EXPECT_FALSE(f.legend[0].vertical);
  EXPECT_TRUE(f.legend[1].vertical);
  // Every ninth ordinate is zero, six of the 50, and these points count as sticks too, although
  // they have no height.
  EXPECT_EQ(f.lines[1].sticks, 50);
}

// Each spectrum's colour is the bar's at its value.
void expect_colours_along_the_bar(const Facts& f, const std::vector<double>& values) {
  // The asserts end this helper alone; the calling test carries on with its own checks.
  ASSERT_TRUE(f.bar.present);
  ASSERT_EQ(f.lines.size(), values.size());
  ASSERT_GE(f.bar.bands.size(), 32u);
  // Each value is placed on the bar through the bar's own labels, and the fill found at that row
  // is compared with the line's stroke. A band stands for a range of values, so up to 12 of 255
  // may differ on a channel.
  for (std::size_t k = 0; k < values.size(); ++k)
    EXPECT_LE(colour_distance(f.lines[k].stroke, f.bar.fill_at(f.bar.pixel(values[k]))), 12)
        << "spectrum " << k + 1 << " at " << values[k] << ": " << f.lines[k].stroke;
  // The ramp runs from dark to light, the labels are round values on the bar.
  EXPECT_NE(f.lines.front().stroke, f.lines.back().stroke);
  for (const Label& l : f.bar.labels) {
    EXPECT_GE(l.at, f.bar.y - 0.05);
    EXPECT_LE(l.at, f.bar.y + f.bar.height + 5);
  }
  EXPECT_EQ(f.bar.labels.size(), f.bar.ticks.size());
  // The bar has the same top and height as the plot's frame and stands to its right, within the
  // picture.
  EXPECT_NEAR(f.bar.y, f.frame_y, 0.05);
  EXPECT_NEAR(f.bar.height, f.frame_height, 0.05);
  EXPECT_GT(f.bar.x, f.frame_x + f.frame_width);
  EXPECT_LE(f.bar.x + f.bar.width, f.width);
}

TEST_F(Picture, MoreThanTenSpectraGoAlongARampWithAColourBar) {
  Description d;
  d.z_code = 5;
  // A map of 121 spectra, Z from 0 to 60 minutes.
  Facts f = draw(series(121, [](int k) { return 0.5f * k; }, d));
  EXPECT_TRUE(f.legend.empty());
  std::vector<double> z;
  // Must repeat the Z values given to series() above: the last is 0.5 * 120 = 60, which is also
  // the last label expected on the bar.
  for (int k = 0; k < 121; ++k) z.push_back(0.5 * k);
  expect_colours_along_the_bar(f, z);
  EXPECT_EQ(f.bar.title, "minutes");
  EXPECT_EQ(f.bar.labels.front().text, "0");
  EXPECT_EQ(f.bar.labels.back().text, "60");
  // Z values that do not tell them apart: by number, 1 to 11.
  Facts same = draw(series(11, [](int) { return 2.0f; }, d));
  // Equal Z values put the ramp on the spectrum numbers, which count from 1. Eleven is the
  // smallest number of spectra that gets a bar.
  std::vector<double> numbers;
  for (int k = 1; k <= 11; ++k) numbers.push_back(k);
  expect_colours_along_the_bar(same, numbers);
  EXPECT_EQ(same.bar.title, "spectrum");
  // Z in no named unit, large enough for an exponent; out of order.
  d.z_code = std::nullopt;
  // 5 and 12 have no common factor, so k * 5 % 12 takes each value from 0 to 11 once, in the order
  // 0, 5, 10, 3, 8 and so on. A colour chosen by position in the file instead of by Z would fail.
  Facts big = draw(series(12, [](int k) { return 1e6f * float((k * 5) % 12); }, d));
  std::vector<double> scattered;
  // The products stay below 2^24, so the floats in the spectra hold exactly these values.
  for (int k = 0; k < 12; ++k) scattered.push_back(1e6 * ((k * 5) % 12));
  expect_colours_along_the_bar(big, scattered);
  EXPECT_EQ(big.bar.title, "Z");
  EXPECT_EQ(big.bar.exponent, 6);
}

TEST_F(Picture, ManyMassSpectraAreSticksAlongTheRamp) {
  Description d;
  d.peaks = true;
  d.technique = 9;
  d.z_code = 5;
  std::vector<Spectrum> spectra;
  std::vector<double> z;
  for (int k = 0; k < 145; ++k) {
    d.z = 0.1f * k;
    // Takes the value back from the description, so the comparison uses the same rounding as the
    // spectrum.
    z.push_back(d.z);
    std::vector<float> x, y;
    // The spacing goes from 1 to 5 with k, so the spectra have between 261 and 53 peaks and do not
    // share their abscissae.
    for (int m = 40; m <= 300; m += 1 + k % 5) {
      x.push_back(float(m));
      y.push_back(float((m * 37 + k * 11) % 100));
    }
    spectra.push_back(spectrum_of(x, y, d));
  }
  Facts f = draw(spectra);
  EXPECT_TRUE(f.legend.empty());
  expect_colours_along_the_bar(f, z);
  for (const Line& l : f.lines) {
    // The exact number is left open, since peaks that fall into one pixel column may share a
    // stick.
    EXPECT_GT(l.sticks, 0) << l.id;
    EXPECT_EQ(l.vertices, 2 * l.sticks) << l.id;
    EXPECT_NEAR(l.base_lo, f.y_pixel(0), 0.1) << l.id;
    EXPECT_NEAR(l.base_hi, f.y_pixel(0), 0.1) << l.id;
  }
}

TEST_F(Picture, NoSpectrumGivesTheAxesAlone) {
  Facts f = draw(std::span<const Spectrum>{}, {800, 500, "empty"});
  EXPECT_TRUE(f.lines.empty());
  EXPECT_EQ(f.title, "empty");
  // Even without a point to set a range, both axes must carry at least one label, and the labels
  // must be round.
  expect_round_and_apart(f);
}

}  // namespace
}  // namespace spcconv_test
