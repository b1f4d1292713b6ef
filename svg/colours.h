// The colours the spectra are drawn in: up to ten spectra one of their own
// each, more along a ramp by what tells them apart.
#pragma once

#include <string>

namespace svg {

// Colours that stay apart on white paper and from one another.
constexpr int kOwnColours = 10;
// Colour k (from 0; again from the first after the tenth) as "#rrggbb".
const char* own_colour(int k);

// The ramp at t from 0 to 1: from dark violet through blue and green to
// yellow-green, darker at 0 and lighter at 1 (the part of viridis that
// stays dark enough for a thin line on white), as "#rrggbb".
std::string ramp_colour(double t);

}  // namespace svg
