// The limits and policies of a run, fixed when its runtime is made: the
// classic profile of the dialogue and the job file, or the modern one of the
// command line and the library. Every routine that behaves differently in
// the two asks the runtime's profile; nothing else tells them apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace recio {

class Profile {
 public:
  // The dialogue and the job file: 16384 points, free-form reading across
  // lines with each reader's own way of stopping at that capacity, device
  // names (CON, NUL, PRN), the classic arithmetic of the even axis, files
  // written in blocks of 1024 bytes, the console on standard input and
  // output.
  static constexpr Profile classic() { return Profile(false, 16384, 16384); }
  // The command line and the library: up to 2^24 points a spectrum (the old
  // SPC format stores its count as a binary32 value, which is exact up to
  // 2^24) and four such spectra a file, strict lines, every name a path,
  // even axes exact from the ends the file gives, large blocks, and a
  // console that shows nothing and reads nothing.
  static constexpr Profile modern() { return Profile(true, 1 << 24, std::int64_t{4} << 24); }
  // The same profile with other capacities: the tests of the refusals at a
  // capacity, and the fuzz targets, whose cases may not grow large.
  constexpr Profile with_capacity(std::int32_t spectrum, std::int64_t file) const {
    return Profile(modern_, spectrum, file);
  }

  // The most points a spectrum holds, and the most the spectra a reading
  // takes from one file hold together (the modern profile refuses more), so
  // that memory follows what a file holds and not what it claims.
  constexpr std::int32_t capacity() const { return capacity_; }
  constexpr std::int64_t file_capacity() const { return file_capacity_; }

  // The modern rules of reading and writing: a text line holds exactly what
  // its format puts there (each value rounded once), a count beyond the
  // capacity or beyond what the file's bytes hold is refused, a failure
  // names the file (a failing open of an SPC file is the open's report, not
  // the classic stop), the old SPC format's scaled ordinates are rounded to
  // the nearest integer. The classic rules read free-form values across
  // lines, keep the first points of a count beyond the capacity, and cut
  // scaled ordinates toward zero.
  constexpr bool strict() const { return modern_; }
  // Even axes decided by the one rule and computed exactly from the ends the
  // file gives, each abscissa rounded once (spectrum/exact_axis.h); else the
  // classic arithmetic from XFIRST, XLAST and NPTS.
  constexpr bool exact_even_axes() const { return modern_; }
  // Every name a path: no name stands for a device (the modern profile's
  // names are the user's files, whatever they are called), and a file opened
  // to be read is opened for reading only.
  constexpr bool plain_paths() const { return modern_; }
  // The blocks files are written in: the 1024 bytes the classic program
  // always wrote (a full disk is met by the WRITE or the CLOSE as it always
  // was), or large ones, as the tools beside the command line write.
  constexpr std::size_t write_block() const { return modern_ ? 64 * 1024 : 1024; }
  // Whether writes hold back the signals of a closed pipe and a file-size
  // limit, so that a caller who handles neither is not ended by them; the
  // classic program ignores both instead (recio/process.h).
  constexpr bool quiet_writes() const { return modern_; }
  // Whether the console is the process's standard input and output, or one
  // that discards what the routines show and reads nothing (so that the
  // library prints nothing and never waits for input).
  constexpr bool process_console() const { return !modern_; }

 private:
  constexpr Profile(bool modern, std::int32_t capacity, std::int64_t file_capacity)
      : modern_(modern), capacity_(capacity), file_capacity_(file_capacity) {}

  bool modern_;
  std::int32_t capacity_;
  std::int64_t file_capacity_;
};

}  // namespace recio
