// A spectrum as a reader fills it and a writer reads it: abscissae and
// ordinates indexed from 1 as the classic routines index them (and 0-based
// and contiguous as xs() and ys() give them), the number of points held, the
// first and last abscissa, whether the axis is even or stored, and what the
// file says of itself. It owns its points: storage grows with what is
// stored, up to the capacity its owner gives. The dialogue's spectrum lives
// for the whole run and is never cleared, so a reader overwrites only what
// it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recio/profile.h"
#include "spectrum/points.h"
#include "spectrum/records.h"

namespace spectrum {

// The classic capacity: the dialogue and the job file hold at most this many
// points, and their start-up notices say so.
constexpr std::int32_t kClassicCapacity = recio::Profile::classic().capacity();
// The most points a spectrum of the modern profile holds.
constexpr std::int32_t kMaxPoints = recio::Profile::modern().capacity();

// Even: the abscissae run evenly from XFIRST to XLAST, as the file defines
// them (a Y file, an SPC file without stored abscissae). Stored: each
// abscissa is the file's own (an XY file, stored SPC abscissae), and whether
// they happen to be even is decided by the one rule of even_axis.h.
enum class Axis : std::uint8_t { Even, Stored };

// A number exactly as a file writes it in decimal: m x 10^e.
struct Decimal {
  std::int64_t m = 0;
  int e = 0;
  bool operator==(const Decimal&) const = default;
};

// An end of an even axis as the file gives it: its binary64 value (exact for
// a binary end, the nearest to a decimal one), and the decimal itself where
// the file writes one (JCAMP-DX FIRSTX and LASTX, a Y header, the first and
// last abscissa of a text file), which is then the exact value.
struct AxisEnd {
  double value = 0.0;
  std::optional<Decimal> decimal;
  bool operator==(const AxisEnd&) const = default;
};

// An even axis as the file defines it: its ends, from which each abscissa is
// the exact value first + (last - first) (I - 1) / (NPTS - 1), rounded once
// to binary32 (spectrum/exact_axis.h).
struct EvenAxis {
  // How the axis is known to be even: the file defines it so, or its stored
  // abscissae all round to one straight axis (the rule of even_axis.h), whose
  // ends are then the first and last abscissa as written.
  enum class Source : std::uint8_t { Defined, Fitted };
  AxisEnd first, last;
  Source source = Source::Defined;
  bool operator==(const EvenAxis&) const = default;
};

// A date as files keep it, to the minute; all zero when the file gives none.
// The readers give a date only by the rule of spectrum/dates.h.
struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
  bool known() const { return year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31; }
  bool operator==(const Date&) const = default;
};

// What a file says of its spectrum beside the points. Units are the SPC unit
// codes where one exists, and the file's own words where it names them in
// words (JCAMP-DX "1/CM", "HZ"); an empty optional is a unit nobody stated.
struct Description {
  std::optional<std::uint8_t> x_code, y_code;
  std::string x_label, y_label;
  std::uint8_t technique = 0;  // the SPC technique code (0 general)
  std::string title;           // the memo of an SPC file, the title of others
  Date date;
  std::string date_text;       // what the file holds where it keeps a date, as --info shows it beside the date
  std::string resolution;      // as the file writes it, e.g. "4.0"
  std::string instrument;
  float z = 0.0f;              // the Z value of one spectrum of a series
  std::optional<float> z_end;  // its end Z value where the file gives one (SPC subnext)
  std::optional<std::uint8_t> z_code;  // the unit code of the Z values
  std::string z_label;         // the Z values' unit in words (an SPC file's third label text)
  float z_step = 0.0f;         // the Z step of an SPC series (fzinc; 0: from the subheaders)
  // The W planes of an SPC map: their count (0 for none), step and unit
  // code, and this spectrum's W value.
  std::uint32_t w_planes = 0;
  float w_step = 0.0f;
  std::uint8_t w_code = 0;
  float w = 0.0f;
  // Every other text the file keeps of itself, in its order (records.h):
  // JCAMP-DX records that no field above holds, the lines of an SPC log text.
  Records records;
  // The binary part of an SPC log block, kept for SPC output.
  std::string log_binary;
  // The points are peaks (centroids: a peak table, a mass spectrum), not
  // samples of a curve: a plot draws each as a stick from zero.
  bool peaks = false;
  // What --info tells of the file itself: its format ("SPC") and version as
  // the format names them ("4Bh"), and an SPC file's flags byte.
  std::string format, version;
  std::uint8_t flags = 0;

  bool operator==(const Description&) const = default;
};

// A mass spectrum: the SPC technique code of mass spectrometry, or an
// abscissa in m/z (x code 9). Its points are peaks.
inline bool mass_spectrum(const Description& d) { return d.technique == 9 || d.x_code == 9; }

class Spectrum {
 public:
  // A capacity of up to kClassicCapacity is held from the start, as the
  // dialogue's buffer always was; a larger one grows with the points stored.
  explicit Spectrum(std::int32_t capacity = kClassicCapacity) : capacity_(capacity) {
    if (capacity <= kClassicCapacity) {
      X_.grow(static_cast<std::size_t>(capacity));
      Y_.grow(static_cast<std::size_t>(capacity));
    }
  }

  std::int32_t capacity() const { return capacity_; }

  // The value of element I of the 1-based arrays, 1 <= I <= capacity; an
  // element never stored reads as 0. Reading never changes the storage.
  float x(std::int32_t I) const { return X_.get(index(I)); }
  float y(std::int32_t I) const { return Y_.get(index(I)); }
  // Element I itself, to be stored into (a reader's items): an element
  // beyond those held grows the storage, the new ones 0.
  float& X(std::int32_t I) { return X_.at(index(I)); }
  float& Y(std::int32_t I) { return Y_.at(index(I)); }

  // The abscissae and ordinates of the points, 0-based and contiguous: X(1)
  // to X(NPTS) as far as they are held (a reader stores every point it
  // counts, so these are all NPTS of them).
  std::span<const float> xs() const { return X_.first(held()); }
  std::span<const float> ys() const { return Y_.first(held()); }

  // Room for n points at once, when a file states its count before its points.
  void reserve(std::int32_t n) {
    const auto k = static_cast<std::size_t>(n < capacity_ ? n : capacity_);
    X_.reserve(k);
    Y_.reserve(k);
  }

  // X(NPTS), or X(1) when no point is held: the value a reader gives XLAST
  // and the SPC writer its last abscissa when the count is below 1.
  float last_abscissa() const { return x(NPTS >= 1 && NPTS <= capacity_ ? NPTS : 1); }

  // More points than the capacity: the driver reports them and writes nothing.
  bool over_capacity() const { return NPTS > capacity_; }

  std::int32_t NPTS = 0;
  float XFIRST = 0.0f;
  float XLAST = 0.0f;
  Axis axis = Axis::Stored;
  // The command line's even axis with the ends the file gives (binary64,
  // and decimals where the file writes them), set by its readers
  // (spectrum::decide_axis); empty for an uneven axis, and for one nobody has
  // decided (the dialogue's readers, a spectrum made in code), whose
  // abscissae are then taken as the binary32 values they are.
  std::optional<EvenAxis> even;
  bool axis_decided = false;
  Description description;
  // What the reading decided that the user is told in a note (the part of a
  // complex spectrum read, a count the file gives wrong).
  std::vector<std::string> notes;

 private:
  static std::size_t index(std::int32_t I) { return static_cast<std::size_t>(I - 1); }
  std::size_t held() const { return NPTS > 0 ? static_cast<std::size_t>(NPTS) : 0; }

  std::int32_t capacity_;
  Points X_, Y_;
};

}  // namespace spectrum
