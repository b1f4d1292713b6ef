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

class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = python_missing(); !why.empty()) GTEST_SKIP() << why;
  }
  // The facts of the picture of the spectra; a file the reader refuses fails the test.
  Facts draw(std::span<const Spectrum> spectra, const svg::SvgOptions& o = {}) {
    path_ = write_picture(dir_, spectra, o);
    std::optional<Facts> f = read_facts(path_);
    if (!f) return {};
    EXPECT_EQ(f->bad, "");
    return *f;
  }
  Facts draw(const Spectrum& s, const svg::SvgOptions& o = {}) { return draw(std::span<const Spectrum>(&s, 1), o); }
  std::string bytes() const { return slurp(path_); }

  Folder dir_;
  std::string path_;
};

// The width of a label that the test allows: every character as wide as a
// digit (labels hold digits, a point and a minus, which are narrower).
double label_width(const std::string& text) { return text.size() * 0.64 * 12; }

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
      EXPECT_GE(t, lo - 0.05);
      EXPECT_LE(t, hi + 0.05);
    }
    if (labels.size() < 2) continue;
    // The labels are multiples of one step of 1, 2 or 5 x 10^k.
    const double step =
        std::fabs(std::strtod(labels[1].text.c_str(), nullptr) - std::strtod(labels[0].text.c_str(), nullptr));
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    EXPECT_TRUE(std::fabs(m - 1) < 1e-6 || std::fabs(m - 2) < 1e-6 || std::fabs(m - 5) < 1e-6) << step;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const double v = std::strtod(labels[i].text.c_str(), nullptr);
      EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << labels[i].text;
      EXPECT_LE(labels[i].text.size(), 9u) << labels[i].text;
      EXPECT_EQ(labels[i].text.find_first_not_of("-.0123456789"), std::string::npos) << labels[i].text;
      if (i == 0) continue;
      const double gap = std::fabs(ticks[i] - ticks[i - 1]);
      if (axis == 0) {
        EXPECT_GE(gap, (label_width(labels[i].text) + label_width(labels[i - 1].text)) / 2) << labels[i].text;
      } else {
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
  d.title = std::string(kMemo, sizeof kMemo - 1);
  Spectrum s = even_spectrum(11, 1600, 1500, [](int i) { return 0.1f * i; }, d);
  Facts f = draw(s, {640, 400, "ignored.xy"});
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 400);
  EXPECT_EQ(f.title, "A&B <c> \"q\" caf\u00e9 \u00e9t\u00e9    \u00ff\u00fe \u00ef\u00bf\u00be end");
  const std::string b = bytes();
  EXPECT_NE(b.find("caf&#xE9; "), std::string::npos) << "a Latin-1 byte as a character reference";
  EXPECT_EQ(b.find('\0'), std::string::npos);
  // Every record ends CR LF, as the record layer writes text.
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == '\n') ++lf, crlf += i > 0 && b[i - 1] == '\r';
  EXPECT_GT(lf, 10u);
  EXPECT_EQ(crlf, lf);
  EXPECT_EQ(b.substr(b.size() - 8), "</svg>\r\n");
}

TEST_F(Picture, TitleFallsBackToTheGivenNameAndLongOnesAreCut) {
  Spectrum s = even_spectrum(5, 0, 4, [](int i) { return float(i); });
  EXPECT_EQ(draw(s, {800, 500, "PS.XY"}).title, "PS.XY");
  s.description.title = std::string(300, 'W');
  const std::string cut = draw(s, {300, 200, "PS.XY"}).title;
  EXPECT_LT(cut.size(), 40u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
}

// --- the line ---------------------------------------------------------------

TEST_F(Picture, LineHasEveryPointUpToOneAColumnAndAtMostTwoAColumnBeyond) {
  // The same ordinate range for every count, so the frame stays the same.
  const auto shape = [](int i) { return i == 0 ? 0.0f : i == 1 ? 1.0f : 0.5f + 0.4f * std::sin(0.01f * i); };
  const int columns = static_cast<int>(draw(even_spectrum(11, 0, 1, shape)).frame_width);
  ASSERT_GT(columns, 600);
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
    x[i] = 4000.0f - i * (3600.0f / (n - 1));
    y[i] = 0.2f + 0.01f * std::sin(i * 0.001f);
  }
  y[50001] = 1.0f;   // one point high
  y[90001] = -0.5f;  // and one low
  Description d;
  d.x_code = 1;
  Facts f = draw(spectrum_of(x, y, d));
  EXPECT_LT(bytes().size(), 64u * 1024) << "tens of kilobytes, not megabytes";
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_NEAR(f.lines[0].top, f.y_pixel(1.0), 0.2);
  EXPECT_NEAR(f.lines[0].bottom, f.y_pixel(-0.5), 0.2);
}

TEST_F(Picture, UndrawableValuesBreakTheLine) {
  const float nan = NAN, inf = INFINITY;
  struct Change {
    std::int32_t i;  // from 0
    std::optional<float> x, y;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    int pieces, vertices;
  };
  std::vector<Change> every_other;
  for (std::int32_t i = 1; i < 20; i += 2) every_other.push_back({i, std::nullopt, nan});
  const Case cases[] = {
      {"a NaN ordinate", {{10, std::nullopt, nan}}, 2, 19},
      {"an infinite abscissa", {{5, inf, std::nullopt}}, 2, 19},
      {"a first and a last ordinate of minus infinity", {{0, std::nullopt, -inf}, {19, std::nullopt, -inf}}, 1, 18},
      {"every other point: ten dots", every_other, 10, 10},
      {"nothing drawable", {{0, nan, std::nullopt}, {1, std::nullopt, nan}, {2, std::nullopt, inf}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spectrum s = even_spectrum(c.vertices == 0 ? 3 : 20, 0, 19, [](int i) { return float(i % 3); });
    for (const Change& k : c.changes) {
      if (k.x) s.x(k.i + 1) = *k.x;
      if (k.y) s.y(k.i + 1) = *k.y;
    }
    Facts f = draw(s);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].pieces, c.pieces);
    EXPECT_EQ(f.lines[0].vertices, c.vertices);
    expect_round_and_apart(f);
  }
  // A large spectrum with a run of NaNs: two pieces, still at most two vertices a column.
  Spectrum big = even_spectrum(50000, 0, 1, [](int i) { return i >= 20000 && i < 21000 ? NAN : float(i % 7); });
  Facts f = draw(big);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].pieces, 2);
  EXPECT_LE(f.lines[0].most_in_a_column, 2);
}

// --- the axes ---------------------------------------------------------------

TEST_F(Picture, TicksStandAtRoundValuesAndTheirLabelsDoNotOverlap) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    svg::SvgOptions size;
    int x_exponent, y_exponent;
  };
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
    EXPECT_EQ(f.x_exponent, c.x_exponent);
    EXPECT_EQ(f.y_exponent, c.y_exponent);
  }
}

TEST_F(Picture, AxisTitlesAndDirectionComeFromTheUnits) {
  struct Case {
    std::optional<std::uint8_t> x_code, y_code;
    const char* x_label;
    const char* y_label;
    float first_x, last_x;  // of the file
    const char* x_title;
    const char* y_title;
    bool falling;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_title);
    Description d;
    d.x_code = c.x_code;
    d.y_code = c.y_code;
    d.x_label = c.x_label;
    d.y_label = c.y_label;
    Facts f = draw(even_spectrum(50, c.first_x, c.last_x, [](int i) { return float(i % 5); }, d));
    EXPECT_EQ(f.x_title, c.x_title);
    EXPECT_EQ(f.y_title, c.y_title);
    ASSERT_GE(f.x_labels.size(), 2u);
    const auto [left, right] = std::minmax_element(f.x_labels.begin(), f.x_labels.end(),
                                                   [](const Label& a, const Label& b) { return a.at < b.at; });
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
  EXPECT_NEAR(f.lines[0].left, f.x_pixel(1000), 0.2);
  EXPECT_NEAR(f.lines[1].bottom, f.y_pixel(-29.99), 0.2);
  EXPECT_NEAR(f.lines[0].top, f.y_pixel(99), 0.2);
  EXPECT_LE(f.lines[1].most_in_a_column, 2);
}

TEST_F(Picture, NoSpectrumGivesTheAxesAlone) {
  Facts f = draw(std::span<const Spectrum>{}, {800, 500, "empty"});
  EXPECT_TRUE(f.lines.empty());
  EXPECT_EQ(f.title, "empty");
  expect_round_and_apart(f);
}

}  // namespace
}  // namespace spcconv_test
