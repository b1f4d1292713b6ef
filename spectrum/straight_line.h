// Whether one straight line passes through a row of intervals: the test
// behind the even-axis rule. Point i (0 to n - 1) has the interval of the
// values that round to its abscissa as written; some line a + b i lies in
// every interval exactly when the axis is even. An open end is an end moved
// inward by an infinitesimal: every comparison is of a value and then of its
// infinitesimal part, so that the answer is that for open ends exactly.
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

// The interval of one point: from lo to hi times 2^twos x 5^fives, lo < hi,
// each end included or not (a value halfway between two that rounds to the
// other one).
struct ExactInterval {
  std::int64_t lo = 0, hi = 0;
  int twos = 0, fives = 0;
  bool lo_open = false, hi_open = false;
};

// `interval(i)` is called twice for each point, in order: a first walk finds
// the common scale.
// Where there is one, `slopes` (when given) receives the least and the
// greatest slope such lines may have, as binary64 estimates.
struct SlopeRoom {
  double least = 0.0, most = 0.0;
};
bool one_line_through(std::int64_t n, const std::function<ExactInterval(std::int64_t)>& interval,
                      SlopeRoom* slopes = nullptr);

}  // namespace spectrum
