// What the picture tests share: spectra built in the test, a picture written
// through the library into a folder, and what an XML reader finds in it
// (svg_facts.py, run with the system's Python).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "spectrum/spectrum.h"
#include "svg/svg_writer.h"
#include "tests/support/program.h"

namespace spcconv_test {

// A spectrum of the points (x[i], y[i]), stored abscissae.
spectrum::Spectrum spectrum_of(const std::vector<float>& x, const std::vector<float>& y,
                               const spectrum::Description& d = {});
// n points evenly from x0 to x1 with the ordinates y(i), i from 0.
template <class Ordinate>
spectrum::Spectrum even_spectrum(std::int32_t n, float x0, float x1, Ordinate y, const spectrum::Description& d = {}) {
  std::vector<float> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    xs[static_cast<std::size_t>(i)] = n == 1 ? x0 : static_cast<float>(x0 + (double(x1) - x0) * i / (n - 1));
    ys[static_cast<std::size_t>(i)] = y(i);
  }
  return spectrum_of(xs, ys, d);
}

// The picture of the spectra as the file `name` in the folder; returns its path.
std::string write_picture(const Folder& dir, std::span<const spectrum::Spectrum> spectra,
                          const svg::SvgOptions& o = {}, const std::string& name = "plot.svg");

struct Label {
  double at;         // pixel along the axis
  std::string text;  // as written
};

struct Line {
  std::string id, stroke;
  int pieces = 0, vertices = 0, most_in_a_column = 0;
  double top = 0, bottom = 0, left = 0, right = 0;  // extent of the vertices in pixels
  // When every piece is one vertical stroke of two vertices: their number,
  // and the lowest and highest pixel row of their first vertices.
  int sticks = 0;
  double base_lo = 0, base_hi = 0;
  struct Tip {
    double x, y;
  };
  std::vector<Tip> tips;  // the second vertex of each stick
};

struct LegendEntry {
  std::string stroke;
  bool vertical = false;  // the sample is a stick
  std::string text;
};

struct Band {
  double y = 0, height = 0;
  std::string fill;
};

struct ColourBar {
  bool present = false;
  double x = 0, y = 0, width = 0, height = 0;
  std::vector<Band> bands;  // as written: each from its top to the bar's bottom
  std::vector<Label> labels;
  std::vector<double> ticks;
  std::string title;
  int exponent = 0;

  // The fill the bar shows at pixel row y: the last band that begins above it.
  std::string fill_at(double y) const;
  // The pixel of value v, from the first and last of its ticks.
  double pixel(double v) const;
};

struct Facts {
  std::string bad;  // why the reader refused the file, empty when it took it
  int width = 0, height = 0;
  double frame_x = 0, frame_y = 0, frame_width = 0, frame_height = 0;
  std::string title, x_title, y_title;
  int x_exponent = 0, y_exponent = 0;
  std::vector<Label> x_labels, y_labels;
  std::vector<double> x_ticks, y_ticks;  // pixels of the tick marks, in the order of the labels
  std::vector<Line> lines;
  std::vector<LegendEntry> legend;
  ColourBar bar;

  // The pixel of value v along an axis, from the first and last of its ticks.
  double x_pixel(double v) const { return pixel(v, x_labels, x_ticks, x_exponent); }
  double y_pixel(double v) const { return pixel(v, y_labels, y_ticks, y_exponent); }

 private:
  friend struct ColourBar;
  static double pixel(double v, const std::vector<Label>& labels, const std::vector<double>& ticks, int exponent);
};

// The distance of two colours "#rrggbb": the largest difference of a channel.
int colour_distance(const std::string& a, const std::string& b);

// Reads the picture with svg_facts.py; nullopt (and a test failure) when
// Python could not run it.
std::optional<Facts> read_facts(const std::string& svg_path);

// The message with which a test skips where /usr/bin/python3 is missing;
// empty when it is there.
std::string python_missing();

// The value a label shows, times 10^exponent.
double label_value(const std::string& text, int exponent);

}  // namespace spcconv_test
