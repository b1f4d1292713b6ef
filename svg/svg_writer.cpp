/*
 * Writes a picture of spectra as SVG text, record by record, to a unit of the record layer.
 * write_svg settles the sizes, has the key and then the frame planned, and calls one helper for
 * each part of the picture. The order of those calls is the order of the document, which in SVG is
 * also the order of painting, so a later part covers an earlier one. The helpers keep no state
 * between calls: they share the PlotFrame, whose mappings turn values into pixels, and the Key
 * with its colours and names. The markup sits in Fortran-style layouts, whose G0 and A fields take
 * the listed items in turn.
 */
#include "svg/svg_writer.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "recio/write.h"
#include "spectrum/units.h"
#include "svg/colours.h"
#include "svg/key.h"
#include "svg/plot_frame.h"
#include "svg/reduction.h"
#include "svg/xml_text.h"

namespace svg {
namespace {

using recio::Layout;
using recio::Value;

float px(double v) { return static_cast<float>(v); }  // whole pixels below 2^24: exact

// The items must match the layout's fields in number and order: a float for a G0, a text for an A.
void write(recio::Runtime& rt, int unit, const Layout& l, std::initializer_list<Value> items) {
  recio::write_formatted(rt, unit, l, items);
}

// Opens the svg element that tail closes. The title goes out twice, as the document's title
// element and as the visible heading, and nothing is escaped here: it must already have been
// through xml_text.
void head(recio::Runtime& rt, int unit, const PlotFrame& f, std::string_view title) {
  static constexpr Layout kXml(R"~(('<?xml version="1.0" encoding="UTF-8"?>'))~");
  // The viewBox repeats the width and height, so that one unit of every later coordinate is one
  // pixel.
  static constexpr Layout kSvg(
      R"~(('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="',G0,'" height="',G0,)~"
      R"~('" viewBox="0 0 ',G0,' ',G0,'">'))~");
  static constexpr Layout kTitle(R"~(('<title>',A,'</title>'))~");
  static constexpr Layout kPaper(R"~(('<rect width="',G0,'" height="',G0,'" fill="#ffffff"/>'))~");
  static constexpr Layout kHeading(
      R"~(('<text id="title" x="',G0,'" y="24" text-anchor="middle" font-family="sans-serif" font-size="15">',)~"
      R"~(A,'</text>'))~");
  const float w = px(f.width), h = px(f.height);
  write(rt, unit, kXml, {});
  write(rt, unit, kSvg, {w, h, w, h});
  write(rt, unit, kTitle, {title});
  write(rt, unit, kPaper, {w, h});
  write(rt, unit, kHeading, {tenth(f.width / 2.0), title});
}

// The parts both axes write alike: the marks as one path, a tick label; and
// the end of a group.
constexpr Layout kMarks(R"~(('<path stroke="#000000" fill="none" d="'))~");
constexpr Layout kMarksEnd(R"~(('"/>'))~");
constexpr Layout kLabel(R"~(('<text x="',G0,'" y="',G0,'">',A,'</text>'))~");
constexpr Layout kGroupEnd(R"~(('</g>'))~");

// The axis title, followed by the power of ten that the labels leave out.
void axis_title(recio::Runtime& rt, int unit, const Layout (&layouts)[2], std::initializer_list<Value> place,
                std::string_view title, int exponent) {
  // The items follow the order of the layout's fields: the position first, then the title, then
  // the exponent if there is one.
  std::vector<Value> items(place);
  items.emplace_back(title);
  if (exponent != 0) items.emplace_back(static_cast<float>(exponent));
  // The same test picks the layout and adds the exponent, so items and fields agree: exponent 0
  // takes layouts[0], which has no power, and exponent 3 takes layouts[1] and ends the title in a
  // raised 3.
  recio::write_formatted(rt, unit, layouts[exponent != 0], items);
}

// The ticks are walked twice, since the path that holds the marks must be closed before a text
// element may start. A mark runs 5 pixels down from the plot's lower edge and its label's baseline
// lies 20 below it: with the edge at 440, the mark ends at 445 and the label stands on 460.
void x_axis(recio::Runtime& rt, int unit, const PlotFrame& f, std::string_view title) {
  static constexpr Layout kGroup(
      R"~(('<g id="x-axis" font-family="sans-serif" font-size="12" text-anchor="middle">'))~");
  static constexpr Layout kMark(R"~(('M',G0,',',G0,'v5'))~");
  static constexpr Layout kTitle[2] = {
      Layout(R"~(('<text id="x-title" x="',G0,'" y="',G0,'" font-size="13">',A,'</text>'))~"),
      Layout(R"~(('<text id="x-title" x="',G0,'" y="',G0,'" font-size="13">',A,' &#xD7;10',)~"
             R"~('<tspan baseline-shift="super" font-size="9">',G0,'</tspan></text>'))~")};
  const float bottom = px(f.top + f.plot_height);
  write(rt, unit, kGroup, {});
  write(rt, unit, kMarks, {});
  for (const Tick& t : f.x_ticks.ticks) write(rt, unit, kMark, {tenth(f.x.pixel(t.value)), bottom});
  write(rt, unit, kMarksEnd, {});
  for (const Tick& t : f.x_ticks.ticks)
    write(rt, unit, kLabel, {tenth(f.x.pixel(t.value)), bottom + 20.0f, std::string_view(t.text)});
  axis_title(rt, unit, kTitle, {tenth(f.left + f.plot_width / 2.0), px(f.height - 12)}, title, f.x_ticks.exponent);
  write(rt, unit, kGroupEnd, {});
}

// Built as x_axis is, with the marks pointing left. The group's anchor is the end of the text, so
// a label stops 9 pixels left of the plot, 4 beyond its 5-pixel mark; the title sets its own
// anchor to the middle.
void y_axis(recio::Runtime& rt, int unit, const PlotFrame& f, std::string_view title) {
  static constexpr Layout kGroup(
      R"~(('<g id="y-axis" font-family="sans-serif" font-size="12" text-anchor="end">'))~");
  static constexpr Layout kMark(R"~(('M',G0,',',G0,'h-5'))~");
  static constexpr Layout kTitle[2] = {
      Layout(R"~(('<text id="y-title" x="18" y="',G0,'" text-anchor="middle" font-size="13" ',)~"
             R"~('transform="rotate(-90 18 ',G0,')">',A,'</text>'))~"),
      Layout(R"~(('<text id="y-title" x="18" y="',G0,'" text-anchor="middle" font-size="13" ',)~"
             R"~('transform="rotate(-90 18 ',G0,')">',A,' &#xD7;10',)~"
             R"~('<tspan baseline-shift="super" font-size="9">',G0,'</tspan></text>'))~")};
  const float left = px(f.left);
  write(rt, unit, kGroup, {});
  write(rt, unit, kMarks, {});
  for (const Tick& t : f.y_ticks.ticks) write(rt, unit, kMark, {left, tenth(f.y.pixel(t.value))});
  write(rt, unit, kMarksEnd, {});
  // Right-aligned beside the mark, the baseline a third of an em below it.
  for (const Tick& t : f.y_ticks.ticks)
    write(rt, unit, kLabel, {left - 9.0f, tenth(f.y.pixel(t.value) + 4.2), std::string_view(t.text)});
  // Passed twice, as the title's y and as the y of the rotation's centre: turned about its own
  // anchor, the title stays centred on the plot's height.
  const float middle = tenth(f.top + f.plot_height / 2.0);
  axis_title(rt, unit, kTitle, {middle, middle}, title, f.y_ticks.exponent);
  write(rt, unit, kGroupEnd, {});
}

// One path a spectrum: a piece of the line is a moveto and its vertices
// (eight a record), a piece of one vertex a dot (a closed path of no length,
// which the round caps draw).
void line(recio::Runtime& rt, int unit, const std::vector<Subpath>& pieces) {
  // The M stands outside the repeated group, so it is written once a piece and further records
  // carry on with bare pairs, which SVG reads as linetos: 20 vertices give records of 8, 8 and 4.
  static constexpr Layout kPiece(R"~(('M',8(G0,',',G0,1X)))~");
  static constexpr Layout kDot(R"~(('M',G0,',',G0,'z'))~");
  std::vector<Value> items;
  for (const Subpath& p : pieces) {
    // A moveto with nothing after it draws nothing, hence the closing z. The dot depends on the
    // round line caps that the group in lines() sets.
    if (p.size() == 1) {
      write(rt, unit, kDot, {p[0].x, p[0].y});
      continue;
    }
    items.clear();
    for (const Vertex& v : p) {
      items.emplace_back(v.x);
      items.emplace_back(v.y);
    }
    recio::write_formatted(rt, unit, kPiece, items);
  }
}

// Sticks, each a moveto and its two ends, a record each.
void stick_path(recio::Runtime& rt, int unit, const std::vector<Subpath>& sticks) {
  static constexpr Layout kStick(R"~(('M',G0,',',G0,1X,G0,',',G0))~");
  // Relies on sticks() giving two vertices a piece; p[1] is read without a check.
  for (const Subpath& p : sticks) write(rt, unit, kStick, {p[0].x, p[0].y, p[1].x, p[1].y});
}

// The path element is opened with its d attribute unfinished, filled by stick_path or line, then
// closed. A spectrum that yields no pieces still gets its element, so the ids keep step with the
// spectra.
void lines(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra, const PlotFrame& f,
           const Key& key) {
  static constexpr Layout kGroup(
      R"~(('<g id="spectra" fill="none" stroke-width="1.2" stroke-linejoin="round" stroke-linecap="round">'))~");
  static constexpr Layout kOpen(R"~(('<path id="spectrum-',G0,'" stroke="',A,'" d="'))~");
  static constexpr Layout kClose(R"~(('"/>'))~");
  write(rt, unit, kGroup, {});
  for (std::size_t k = 0; k < spectra.size(); ++k) {
    const spectrum::Spectrum& s = spectra[k];
    // Ids count from 1, so spectra[0] becomes spectrum-1. The key must hold a colour for every
    // spectrum.
    write(rt, unit, kOpen, {static_cast<float>(k + 1), std::string_view(key.colours[k])});
    if (s.description.peaks) stick_path(rt, unit, sticks(s, f));
    else line(rt, unit, trace(s, f));
    write(rt, unit, kClose, {});
  }
  write(rt, unit, kGroupEnd, {});
}

// A sample of each spectrum's line (a stick for sticks) and its name, one
// beneath the other from the top of the plot.
void legend(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra, const PlotFrame& f,
            const Key& key) {
  static constexpr Layout kGroup(
      R"~(('<g id="legend" font-family="sans-serif" font-size="12" fill="none" stroke-width="1.2" ',)~"
      R"~('stroke-linecap="round">'))~");
  static constexpr Layout kSampleLine(R"~(('<path stroke="',A,'" d="M',G0,',',G0,1X,G0,',',G0,'"/>'))~");
  // The text sets its own fill because the group's fill is none, which would leave the names
  // invisible.
  static constexpr Layout kText(R"~(('<text x="',G0,'" y="',G0,'" fill="#000000">',A,'</text>'))~");
  const double x0 = f.left + f.plot_width + kKeyGap;
  const double rows = static_cast<double>(spectra.size());
  // Rows are 18 pixels apart until they no longer fit the plot's height, then they share it
  // evenly: 30 spectra in 360 pixels get 12 each.
  const double spacing = std::fmin(18.0, f.plot_height / rows);
  write(rt, unit, kGroup, {});
  for (std::size_t k = 0; k < spectra.size(); ++k) {
    const double baseline = f.top + spacing * (static_cast<double>(k) + 0.5) + 4.2;  // a third of an em below the row's middle
    const std::string_view colour(key.colours[k]);
    if (spectra[k].description.peaks) {
      // An upright stick in the middle of the sample's width, from the text's baseline to 9 pixels
      // above it.
      const float x = tenth(x0 + kSample / 2);
      write(rt, unit, kSampleLine, {colour, x, tenth(baseline), x, tenth(baseline - 9)});
    } else {
      // Taking the 4.2 off again puts the sample line at the row's middle, level with the name's
      // letters.
      const float y = tenth(baseline - 4.2);
      write(rt, unit, kSampleLine, {colour, tenth(x0), y, tenth(x0 + kSample), y});
    }
    write(rt, unit, kText, {tenth(x0 + kSample + kSampleGap), tenth(baseline), std::string_view(key.entries[k])});
  }
  write(rt, unit, kGroupEnd, {});
}

// The ramp as bands over the plot's height, each from its own top down to
// the bar's bottom, the highest first, so that no seam shows between them;
// its ticks and labels on the right, its title beyond them.
void colour_bar(recio::Runtime& rt, int unit, const PlotFrame& f, const Key& key) {
  static constexpr Layout kGroup(
      R"~(('<g id="colour-bar" font-family="sans-serif" font-size="12" text-anchor="start">'))~");
  static constexpr Layout kBand(R"~(('<rect x="',G0,'" y="',G0,'" width="',G0,'" height="',G0,'" fill="',A,'"/>'))~");
  static constexpr Layout kOutline(
      R"~(('<rect x="',G0,'" y="',G0,'" width="',G0,'" height="',G0,'" fill="none" stroke="#000000"/>'))~");
  static constexpr Layout kMark(R"~(('M',G0,',',G0,'h5'))~");
  static constexpr Layout kTitle[2] = {
      Layout(R"~(('<text id="bar-title" x="',G0,'" y="',G0,'" text-anchor="middle" font-size="13" ',)~"
             R"~('transform="rotate(-90 ',G0,1X,G0,')">',A,'</text>'))~"),
      Layout(R"~(('<text id="bar-title" x="',G0,'" y="',G0,'" text-anchor="middle" font-size="13" ',)~"
             R"~('transform="rotate(-90 ',G0,1X,G0,')">',A,' &#xD7;10',)~"
             R"~('<tspan baseline-shift="super" font-size="9">',G0,'</tspan></text>'))~")};
  constexpr int kBands = 64;
  const float left = px(f.left + f.plot_width + kKeyGap), top = px(f.top), height = px(f.plot_height);
  const float right = left + px(kBarWidth), bottom = top + height;
  write(rt, unit, kGroup, {});
  for (int i = 0; i < kBands; ++i) {
    // Later bands paint over the lower part of earlier ones, so the loop must run from the top: in
    // the reverse order the last band, of full height, would hide the others.
    const float y = tenth(f.top + f.plot_height * (static_cast<double>(i) / kBands));
    // The colour is that of the band's middle: 1 - 0.5/64, about 0.992, for the top band and about
    // 0.008 for the lowest.
    const std::string colour = ramp_colour(1.0 - (i + 0.5) / kBands);
    write(rt, unit, kBand, {left, y, px(kBarWidth), tenth(bottom - y), std::string_view(colour)});
  }
  // Drawn after the bands, which would otherwise cover the inner half of its stroke.
  write(rt, unit, kOutline, {left, top, px(kBarWidth), height});
  write(rt, unit, kMarks, {});
  // The bands are placed by the frame but the ticks by key.bar, so both must span the same pixels
  // for a mark to meet its colour.
  for (const Tick& t : key.bar_ticks.ticks) write(rt, unit, kMark, {right, tenth(key.bar.pixel(t.value))});
  write(rt, unit, kMarksEnd, {});
  const float label_x = right + px(kBarMark + kBarLabelGap);
  for (const Tick& t : key.bar_ticks.ticks)
    write(rt, unit, kLabel, {label_x, tenth(key.bar.pixel(t.value) + 4.2), std::string_view(t.text)});
  // Clears the labels by key.widest and a gap. Like the y-axis title, this one is turned about its
  // own anchor, so the same x and y are passed twice below.
  const float title_x = tenth(label_x + key.widest + kBarTitleGap + kAxisTitleFont / 2);
  const float middle = tenth(f.top + f.plot_height / 2.0);
  axis_title(rt, unit, kTitle, {title_x, middle, title_x, middle}, key.bar_title, key.bar_ticks.exponent);
  write(rt, unit, kGroupEnd, {});
}

// The frame comes after the spectra, so its edge stays visible where a line touches it. Nothing
// may be written after the closing tag.
void tail(recio::Runtime& rt, int unit, const PlotFrame& f) {
  static constexpr Layout kFrame(
      R"~(('<rect x="',G0,'" y="',G0,'" width="',G0,'" height="',G0,'" fill="none" stroke="#000000"/>'))~");
  static constexpr Layout kEnd(R"~(('</svg>'))~");
  write(rt, unit, kFrame, {px(f.left), px(f.top), px(f.plot_width), px(f.plot_height)});
  write(rt, unit, kEnd, {});
}

// 100 becomes 200, 30000 becomes 20000 and 800 stays; zero and negative sizes become 200 too.
int within_sizes(int v) { return v < kMinSize ? kMinSize : v > kMaxSize ? kMaxSize : v; }

}  // namespace

// The first spectrum's description alone gives the heading and the axis titles for the whole
// picture.
void write_svg(recio::Runtime& rt, int unit, std::span<const spectrum::Spectrum> spectra, const SvgOptions& o) {
  const int width = within_sizes(o.width), height = within_sizes(o.height);
  // The key is planned before the frame because its width decides the right margin. In a picture
  // 900 pixels wide, a key that asks for 400 gets 300.
  const Key key = plan_key(spectra, kMarginTop, height - kMarginTop - kMarginBottom, width);
  // The key never takes more than a third of the picture: the plot keeps the rest.
  const int right = key.width < kMarginRight ? kMarginRight : key.width > width / 3 ? width / 3 : key.width;
  const PlotFrame f = frame_plot(spectra, width, height, right);
  // Stands in when there are no spectra, so that the titles below can be asked for in the same
  // way; it must live as long as d, which may refer to it.
  const spectrum::Description none;
  const spectrum::Description& d = spectra.empty() ? none : spectra.front().description;
  // The room in ems, the measure xml_text cuts by: a width of 800 leaves 780 pixels, or 52 ems at
  // the heading's font size of 15. kTitleFont has to agree with the size written in head.
  const double title_room = (f.width - 20) / kTitleFont;
  std::string title = xml_text(d.title, title_room);
  // Tested after xml_text has stripped the blanks, so a title of nothing but blanks or NULs also
  // gives way to the caller's.
  if (title.empty()) title = xml_text(o.title, title_room);
  head(rt, unit, f, title);
  x_axis(rt, unit, f, xml_text(spectrum::x_axis_title(d), f.plot_width / kAxisTitleFont));
  // Its room is the plot's height, not its width, since this title is written upwards.
  y_axis(rt, unit, f, xml_text(spectrum::y_axis_title(d), f.plot_height / kAxisTitleFont));
  lines(rt, unit, spectra, f, key);
  // At most one of the two is drawn, as the key's kind says; a key of another kind adds nothing to
  // the picture.
  if (key.kind == Key::Legend) legend(rt, unit, spectra, f, key);
  if (key.kind == Key::Bar) colour_bar(rt, unit, f, key);
  tail(rt, unit, f);
}

}  // namespace svg
