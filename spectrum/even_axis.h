// The evenly spaced axis that the Y and SPC readers rebuild from a first and a
// last abscissa and a point count. Each operation rounds to a 64-bit
// significand (recio/extended.h) and each result once more, when it is stored
// as binary32; invalid operation, division by zero and overflow end the
// program with the math report.
#pragma once

#include <cstdint>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace spectrum {

// DX = (XFIRST - XLAST) / (count - 1); a single point needs no spacing.
float axis_spacing(recio::Runtime& rt, float XFIRST, float XLAST, std::int64_t count);

// X(I) = XFIRST - (I - 1) x DX; (I - 1) x DX is exact with a 64-bit significand.
float axis_point(recio::Runtime& rt, float XFIRST, float DX, std::int64_t I);

// X(1) .. X(NPTS), but none beyond the capacity, from XFIRST, XLAST and NPTS;
// XFIRST and XLAST stay as they are.
void rebuild_even_axis(recio::Runtime& rt, Spectrum& s);

// The command line's even axis: X(I) = XFIRST + (I - 1) (XLAST - XFIRST) /
// (NPTS - 1), each computed in binary64 and rounded once to binary32, so that
// no error of a rounded spacing grows along the axis. X(1) is XFIRST and
// X(NPTS) is XLAST. An invalid or overflowing computation is the math failure.
void fill_exact_even_axis(recio::Runtime& rt, Spectrum& s);

// The one rule that tells an even axis from an uneven one. An axis the file
// defines as even is even. Stored abscissae are even when every X(I) lies on
// the straight axis from X(1) to X(NPTS) within what the file's digits
// resolve: one step of the last digit written (s.x_resolution; the first
// and the last abscissa were rounded to it too), never finer than the
// seventh significant digit of the largest abscissa (all that binary32 and
// the text layouts keep), plus two binary32 spacings for the rounding of
// each value read. A NaN or an infinity among them is uneven.
bool is_even(const Spectrum& s);

// Whether the even axis from X(1) to X(NPTS) gives back every abscissa bit
// for bit (an axis the file defines as even does): a file that keeps only the
// first and last abscissa then loses nothing of it.
bool even_axis_gives_back(const Spectrum& s);

}  // namespace spectrum
