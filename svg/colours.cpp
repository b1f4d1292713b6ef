/*
 * Turns a spectrum's number or its place between 0 and 1 into a "#rrggbb" string, from a fixed
 * list or by blending two neighbouring ramp colours.
 */
#include "svg/colours.h"

#include <cmath>
#include <cstdint>

namespace svg {
namespace {

constexpr const char* kOwn[kOwnColours] = {"#0047ab", "#c0392b", "#1e8449", "#7d3c98", "#d68910",
                                           "#117a8b", "#6e2c00", "#555555", "#c2185b", "#6b8e23"};

struct Rgb {
  double r, g, b;
};

// The ramp's colours at 0, 1/7, ..., 1.
constexpr Rgb kRamp[] = {{0x44, 0x01, 0x54}, {0x47, 0x2c, 0x7a}, {0x3b, 0x51, 0x8b}, {0x2c, 0x71, 0x8e},
                         {0x21, 0x90, 0x8d}, {0x27, 0xad, 0x81}, {0x5c, 0xc8, 0x63}, {0xaa, 0xdc, 0x32}};

// A channel from 0 to 255, rounded once; binary64 arithmetic without
// contraction gives it the same on every machine.
void hex_channel(std::string& out, double v) {
  static constexpr char kHex[] = "0123456789abcdef";
  const long c = std::lround(v < 0 ? 0 : v > 255 ? 255 : v);
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

// The second remainder brings negative k into range: 12 gives entry 2, -1 gives entry 9.
const char* own_colour(int k) { return kOwn[(k % kOwnColours + kOwnColours) % kOwnColours]; }

std::string ramp_colour(double t) {
  constexpr int kSteps = static_cast<int>(std::size(kRamp)) - 1;
  // NaN counts as 0, since converting it to an integer below would be undefined.
  const double at = (t < 0 || !(t == t) ? 0 : t > 1 ? 1 : t) * kSteps;
  // At t = 1 the last pair is kept with u = 1; index 7 would make b read past the table.
  const int i = at >= kSteps ? kSteps - 1 : static_cast<int>(at);
  const double u = at - i;
  const Rgb& a = kRamp[i];
  const Rgb& b = kRamp[i + 1];
  std::string out = "#";
  hex_channel(out, a.r + (b.r - a.r) * u);
  hex_channel(out, a.g + (b.g - a.g) * u);
  hex_channel(out, a.b + (b.b - a.b) * u);
  return out;
}

}  // namespace svg
