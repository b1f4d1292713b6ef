/*
 * Turns point lists into spectra, writes them as an SVG through the record layer, and has a Python
 * script report what an XML reader finds in the file. The script prints one keyword and its fields
 * a line, which are collected into a Facts. Values are then placed in pixels by a straight line
 * through the first and last tick, so a test compares the drawing with its own axes. Stick records
 * are matched by id to lines already read, so a line's record must come before those of its
 * sticks.
 */
#include "tests/svg/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "recio/file_statements.h"
#include "recio/runtime.h"
#include "tests/support/conversion.h"

namespace spcconv_test {

spectrum::Spectrum spectrum_of(const std::vector<float>& x, const std::vector<float>& y,
                               const spectrum::Description& d) {
  spectrum::Spectrum s(spectrum::kMaxPoints);
  const auto n = static_cast<std::int32_t>(x.size());
  s.reserve(n);
  // Spectrum counts points from 1, the vectors from 0. The count comes from x alone, so y must be
  // at least as long.
  for (std::int32_t I = 1; I <= n; ++I) {
    s.X(I) = x[static_cast<std::size_t>(I - 1)];
    s.Y(I) = y[static_cast<std::size_t>(I - 1)];
  }
  s.NPTS = n;
  s.XFIRST = n ? s.x(1) : 0.0f;
  s.XLAST = s.last_abscissa();
  s.description = d;
  return s;
}

std::string write_picture(const Folder& dir, std::span<const spectrum::Spectrum> spectra, const svg::SvgOptions& o,
                          const std::string& name) {
  recio::Runtime rt{recio::Profile::classic()};
  const std::string path = dir.file(name);
  constexpr int kUnit = 6;  // no unit of the SPC routines' pool
  recio::open(rt, kUnit, path, {.use = recio::Use::Write});
  svg::write_svg(rt, kUnit, spectra, o);
  // The unit is closed before the path is returned, because the caller opens the file at once.
  recio::close(rt, kUnit);
  return path;
}

std::string python_missing() {
  return std::filesystem::exists("/usr/bin/python3")
             ? ""
             : "SKIPPED: /usr/bin/python3 is missing, so no XML reader can check the picture (Debian: apt-get "
               "install python3)";
}

double label_value(const std::string& text, int exponent) {
  return std::strtod(text.c_str(), nullptr) * std::pow(10.0, exponent);
}

double Facts::pixel(double v, const std::vector<Label>& labels, const std::vector<double>& ticks, int exponent) {
  EXPECT_GE(labels.size(), 2u) << "two ticks needed to place a value";
  // EXPECT_GE does not leave the function. NAN makes the caller's EXPECT_NEAR fail as well.
  if (labels.size() < 2) return NAN;
  const double v0 = label_value(labels.front().text, exponent), v1 = label_value(labels.back().text, exponent);
  // With labels 0 and 10 at pixels 100 and 300, v = 2.5 gives 100 + 2.5 * 200 / 10 = 150. Values
  // beyond the ticks are extrapolated, and a falling axis works the same way.
  return ticks.front() + (v - v0) * (ticks.back() - ticks.front()) / (v1 - v0);
}

std::string ColourBar::fill_at(double at) const {
  if (at < y && at > y - 0.5) at = y;  // the top, placed from the ticks
  std::string fill;
  // Bands overlap down to the bar's bottom, so the last one starting at or above the row is the
  // one in view.
  for (const Band& b : bands)
    if (b.y <= at) fill = b.fill;
  return fill;
}

double ColourBar::pixel(double v) const { return Facts::pixel(v, labels, ticks, exponent); }

int colour_distance(const std::string& a, const std::string& b) {
  // 256 exceeds the largest channel difference, 255, so a malformed colour fails a comparison with
  // any sensible limit.
  if (a.size() != 7 || b.size() != 7 || a[0] != '#' || b[0] != '#') return 256;
  int most = 0;
  // #0047ab and #0a40ab differ by 10, 7 and 0, which gives 10.
  for (int i = 1; i < 7; i += 2) {
    const long ca = std::strtol(a.substr(i, 2).c_str(), nullptr, 16), cb = std::strtol(b.substr(i, 2).c_str(), nullptr, 16);
    most = std::max(most, static_cast<int>(ca > cb ? ca - cb : cb - ca));
  }
  return most;
}

std::optional<Facts> read_facts(const std::string& svg_path) {
  const std::string out = svg_path + ".facts";
  // Standard error goes into the same file, so a Python traceback can be quoted in the failure
  // message.
  const std::string cmd =
      "/usr/bin/python3 '" SPCCONV_SVG_TESTS "/svg_facts.py' '" + svg_path + "' > '" + out + "' 2>&1";
  const int status = std::system(cmd.c_str());
  std::istringstream in(slurp(out));
  Facts f;
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::string what;
    l >> what;
    // Takes the text after the keyword and one separator, keeping inner spaces; a keyword alone
    // gives an empty string.
    const std::string rest = line.size() > what.size() + 1 ? line.substr(what.size() + 1) : "";
    // An empty `bad` means the file was accepted, so a refusal without a reason needs a text of
    // its own.
    if (what == "bad") f.bad = rest.empty() ? "(no reason)" : rest;
    else if (what == "size") l >> f.width >> f.height;
    else if (what == "frame") l >> f.frame_x >> f.frame_y >> f.frame_width >> f.frame_height;
    else if (what == "title") f.title = rest;
    else if (what == "xtitle") f.x_title = rest;
    else if (what == "ytitle") f.y_title = rest;
    else if (what == "xexp") l >> f.x_exponent;
    else if (what == "yexp") l >> f.y_exponent;
    else if (what == "xlabel" || what == "ylabel") {
      Label label;
      l >> label.at >> label.text;
      (what == "xlabel" ? f.x_labels : f.y_labels).push_back(label);
    } else if (what == "xtick" || what == "ytick") {
      double at;
      l >> at;
      (what == "xtick" ? f.x_ticks : f.y_ticks).push_back(at);
    } else if (what == "line") {
      Line k;
      l >> k.id >> k.stroke >> k.pieces >> k.vertices >> k.most_in_a_column >> k.top >> k.bottom >> k.left >> k.right;
      f.lines.push_back(k);
    } else if (what == "sticks") {
      std::string id;
      int n = 0;
      double lo = 0, hi = 0;
      l >> id >> n >> lo >> hi;
      for (Line& k : f.lines)
        if (k.id == id) k.sticks = n, k.base_lo = lo, k.base_hi = hi;
    } else if (what == "stick") {
      std::string id;
      Line::Tip t{};
      l >> id >> t.x >> t.y;
      for (Line& k : f.lines)
        if (k.id == id) k.tips.push_back(t);
    } else if (what == "legend") {
      LegendEntry e;
      int vertical = 0;
      l >> e.stroke >> vertical;
      e.vertical = vertical != 0;
      // The entry may hold spaces: after the colour and the flag, "1.5 minutes" is read whole.
      std::getline(l >> std::ws, e.text);
      f.legend.push_back(e);
    } else if (what == "bar") {
      f.bar.present = true;
      l >> f.bar.x >> f.bar.y >> f.bar.width >> f.bar.height;
    } else if (what == "band") {
      Band b;
      l >> b.y >> b.height >> b.fill;
      f.bar.bands.push_back(b);
    } else if (what == "barlabel") {
      Label label;
      l >> label.at >> label.text;
      f.bar.labels.push_back(label);
    } else if (what == "bartick") {
      double at;
      l >> at;
      f.bar.ticks.push_back(at);
    } else if (what == "bartitle") {
      f.bar.title = rest;
    } else if (what == "barexp") {
      l >> f.bar.exponent;
    } else {
      ADD_FAILURE() << "svg_facts.py: " << line;
    }
  }
  // A failing status together with a `bad` record is a verdict on the picture and is returned to
  // the caller; without one, the script itself failed.
  if (status != 0 && f.bad.empty()) {
    ADD_FAILURE() << "svg_facts.py did not run: " << slurp(out);
    return std::nullopt;
  }
  return f;
}

}  // namespace spcconv_test
