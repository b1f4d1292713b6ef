// Whether one straight line passes through a row of intervals: the test
// behind the even-axis rule. Point i (0 to n - 1) has the interval [lo, hi]
// of the values that round to its abscissa as written; some line a + b i
// lies in every interval (its ends included) exactly when the axis is even.
//
// The ends are exact: integers times powers of two and five, brought to one
// scale of integers. The test walks the points once, keeping the upper hull
// of the intervals' lower ends and the lower hull of their upper ends, and
// the slopes any line through all so far must lie between (each new point's
// tangents to the hulls narrow them; hull vertices that only slopes outside
// them could touch are dropped, so the hulls stay a few points long on an
// axis that is even, and the walk ends at the first point that leaves no
// slope on one that is not). Every comparison is a sign of a product of
// integers: 128 bits where the scale allows (every real file), big integers
// where the ends span more than 2^95 units of it.
#pragma once

#include <cstdint>
#include <functional>

namespace spectrum {

// The interval of one point: [lo, hi] x 2^twos x 5^fives, lo <= hi.
struct ExactInterval {
  std::int64_t lo = 0, hi = 0;
  int twos = 0, fives = 0;
};

// `interval(i)` is called twice for each point, in order: a first walk finds
// the common scale.
bool one_line_through(std::int64_t n, const std::function<ExactInterval(std::int64_t)>& interval);

}  // namespace spectrum
