// The evenly spaced axis that the Y and SPC readers rebuild from a first and a
// last abscissa and a point count. Each operation rounds to a 64-bit
// significand (recio/extended.h) and each result once more, when it is stored
// as binary32; invalid operation, division by zero and overflow end the
// program with the math report.
#pragma once

#include <cstdint>
#include <span>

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

// The command line's even axis: each X(I) the exact value from the ends of
// even_axis_of(s), rounded once to binary32 (spectrum/exact_axis.h), so that
// X(1) is XFIRST and X(NPTS) is XLAST. Ends that are no finite numbers give
// what binary64 arithmetic gives of them, and the math failure.
void fill_exact_even_axis(recio::Runtime& rt, Spectrum& s);

// The place of an abscissa that no text wrote: a binary value.
constexpr std::int8_t kBinaryValue = -128;
// The place of the last digit of a value as a text writes it (-3 for
// 3999.780), as one byte a point: binary values are kBinaryValue, places
// beyond one byte's range the nearest it holds.
std::int8_t place_byte(int place);

// An abscissa as a text or a binary file wrote it (place kBinaryValue): the
// decimal of a text value, with its nearest binary64 value, where only that
// decimal at its place reads as f; else f itself.
AxisEnd end_as_written(float f, int place);

// The one rule that tells an even axis from an uneven one. An axis the file
// defines as even is even. Stored abscissae are even when some straight axis
// rounds at every point to the abscissa as written (its first and last
// included, one_line_through decides it exactly). A text value (places[I -
// 1]) allows half a unit of its own last digit ("16" half a unit, "16.00000"
// half a unit of the fifth decimal; one whose digits after the seventh
// significant one are zeros, as F9.3 writes them, of its seventh), and any
// value that rounds to the binary32 value it reads as; a binary value allows
// the values that round to it. A value halfway between two decimals rounds
// to either (writers round halves differently), one halfway between two
// binary32 values to the even one. A NaN or an infinity is uneven. The ends
// of an even stored axis are its first and last abscissa as written (the
// decimal of a text value, the binary32 value of the others) where the axis
// between them rounds to every abscissa, else the ends of an axis that does,
// found between the intervals: decimals of up to three digits more than the
// first and last abscissa, else binary64 values (where these do not resolve
// the room left, the axis stays stored). An axis whose step is half a unit
// to two units of the digit most abscissae are written to is even only when
// the values as written lie on it exactly: the digits cannot tell it from an
// axis with a value missing or repeated. Sets s.even (empty when uneven) and
// s.axis_decided. `places` is empty when every abscissa is a binary value.
void decide_axis(Spectrum& s, std::span<const std::int8_t> places = {});

// Whether the axis is even: as decide_axis decided it, or for a spectrum
// nobody decided, by the rule with every abscissa a binary value.
bool is_even(const Spectrum& s);

// How the axis was decided, in words for --info.
const char* axis_words(const Spectrum& s);

// Whether the even axis from X(1) to X(NPTS) gives back every abscissa bit
// for bit (an axis the file defines as even does): a file that keeps only the
// first and last abscissa then loses nothing of it.
bool even_axis_gives_back(const Spectrum& s);

// The binary64 value nearest to a decimal.
double nearest_double(const Decimal& d);

}  // namespace spectrum
