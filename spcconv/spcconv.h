// spcconv as a library: one-dimensional spectra read from a file or from
// bytes in memory and written to a file or to bytes, in every format the
// command line has (Y, XY, 6XY, csv, JCAMP-DX, SPC; svg pictures written),
// every spectrum of a file, with what the file says of itself and notes of
// what an output cannot keep. The results are those of the command line,
// bit for bit.
//
// Each call stands alone: it prints nothing, reads no console, raises no
// signal and leaves the process as it found it (the floating-point rounding
// mode and flags included); two threads may convert two files at once. Every
// failure is a spcconv::Error (and an allocation that fails std::bad_alloc).
// This header needs nothing but the standard library.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(SPCCONV_BUILDING) && defined(__GNUC__)
#define SPCCONV_API __attribute__((visibility("default")))
#else
#define SPCCONV_API
#endif

namespace spcconv {

// ---- Formats ----------------------------------------------------------------

enum class Format : std::uint8_t { Y, XY, SixXY, Csv, Jcamp, Spc, Svg };

struct FormatFacts {
  std::string_view name;  // as the command line's -f and -t take it: "y", "xy", "6xy", "csv", "jcamp", "spc", "svg"
  int code;               // the dialogue's format code (1 to 5), 0 for none
  std::span<const std::string_view> extensions;  // that tell it, the first the one written
  bool reads, writes;
  // Several spectra are written to one file each (the text formats); the
  // others hold them all in one file.
  bool file_per_spectrum;
  bool holds_title;  // a title (an SPC memo, ##TITLE=, a plot's heading) is written
};

SPCCONV_API const FormatFacts& facts(Format format);
// Every format, in the order the command line names them.
SPCCONV_API std::span<const Format> formats();
// A format by its name or code, in any case ("XY", "2").
SPCCONV_API std::optional<Format> format_named(std::string_view name_or_code);
// The format a file name's extension tells (".jdx", ".SPC"); none when it tells none.
SPCCONV_API std::optional<Format> format_of_path(std::string_view path);
// A name or code, else the extension of a path.
SPCCONV_API std::optional<Format> format_of(std::string_view name_code_or_path);

// ---- What a file says of itself ---------------------------------------------

// A date as files keep it, to the minute; all zero when the file gives none.
struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
  bool known() const { return year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31; }
  bool operator==(const Date&) const = default;
};

// A record as JCAMP-DX labels it: the label without ## and =, the value on
// one line. An SPC log line of no KEY = VALUE has the label "$SPC LOG LINE".
struct Record {
  std::string label;
  std::string value;
  bool operator==(const Record&) const = default;
};

// Everything a file says of its spectrum beside the points. Units are the
// SPC unit codes where one exists, and the file's own words where it names
// them in words; an empty code or word is a unit nobody stated, and nothing
// is invented in its place.
struct Description {
  std::optional<std::uint8_t> x_code, y_code;
  std::string x_label, y_label;
  std::uint8_t technique = 0;  // the SPC technique code (0 general, 9 mass spectrometry ...)
  std::string title;           // the memo of an SPC file, the title of others
  Date date;
  std::string date_text;       // what the file holds where it keeps a date
  std::string resolution;      // as the file writes it, e.g. "4.0"
  std::string instrument;
  float z = 0.0f;              // the Z value of one spectrum of a series
  std::optional<float> z_end;  // its end Z value where the file gives one
  std::optional<std::uint8_t> z_code;
  std::string z_label;
  float z_step = 0.0f;         // an SPC series' Z step (0: from the subheaders)
  std::uint32_t w_planes = 0;  // an SPC map's W planes (0 for none), their step and unit code, and this spectrum's W
  float w_step = 0.0f;
  std::uint8_t w_code = 0;
  float w = 0.0f;
  std::vector<Record> records;  // every other text the file keeps of itself, in its order
  std::string log_binary;       // the binary part of an SPC log block
  bool peaks = false;           // the points are peaks (a mass spectrum), not samples of a curve
  std::string format, version;  // the file's format and version as it names them ("SPC", "4Bh")
  std::uint8_t flags = 0;       // an SPC file's flags byte
  bool operator==(const Description&) const = default;
};

// What the description says an axis is in: the file's own words, else the
// code's name ("wavenumber (cm-1)"), else "arbitrary".
SPCCONV_API std::string x_axis_title(const Description& d);
SPCCONV_API std::string y_axis_title(const Description& d);
// A unit stated in words, as the command line's --x-units and --y-units
// state it: the code the words name ("cm-1", "nm", "absorbance", "1/CM"),
// none when they name none, and the words as the axis label unless they are
// only that code's name.
SPCCONV_API void state_x_unit(Description& d, std::string_view words);
SPCCONV_API void state_y_unit(Description& d, std::string_view words);

// ---- The spectrum -------------------------------------------------------------

// A number exactly as a file writes it in decimal: m x 10^e.
struct Decimal {
  std::int64_t m = 0;
  int e = 0;
  bool operator==(const Decimal&) const = default;
};

struct Spectrum {
  // How the abscissae are known.
  enum class Axis : std::uint8_t {
    Undecided,  // a spectrum made in code: the writers decide by the one rule, each abscissa the binary32 value it is
    Uneven,     // each abscissa the file's own, and no straight axis rounds to all of them
    Fitted,     // each abscissa the file's own, and one straight axis from x_first to x_last rounds to every one
    Defined,    // the file defines the axis by its ends and count (a Y file, SPC without stored abscissae, X++(Y..Y))
  };

  // The points, 0-based and contiguous, as the command line holds them:
  // binary32 values. An even axis's abscissae are its exact values rounded
  // once.
  std::vector<float> x, y;
  Axis axis = Axis::Undecided;
  // The ends of an even axis as the file defines them, in binary64 (exact
  // for a binary file's ends, the nearest binary64 to a decimal one), and
  // the decimals themselves where the file writes them (JCAMP-DX FIRSTX and
  // LASTX, a Y header, a text file's first and last abscissa), which are
  // then the exact ends. For an uneven axis, the first and last abscissa.
  double x_first = 0.0, x_last = 0.0;
  std::optional<Decimal> x_first_decimal, x_last_decimal;
  Description description;

  bool even() const { return axis == Axis::Fitted || axis == Axis::Defined; }
  bool operator==(const Spectrum&) const = default;
};

// Gives the spectrum the axis a file defines by its ends (as a Y file, or an
// SPC file without stored abscissae, defines it): its axis Defined, these
// ends, and one abscissa for each ordinate, computed from them as a reader
// computes them.
SPCCONV_API void define_axis(Spectrum& s, double x_first, double x_last);

// ---- Reading ------------------------------------------------------------------

// What is read: a file by its path, or bytes in memory (which must outlive
// the call), named for the messages and for the format their name's
// extension tells.
class Source {
 public:
  Source(std::string path) : name_(std::move(path)) {}
  Source(const char* path) : name_(path) {}
  Source(std::string_view path) : name_(path) {}
  static Source bytes(std::string_view data, std::string name = "bytes") {
    Source s(std::move(name));
    s.bytes_ = true;
    s.data_ = data;
    return s;
  }
  bool is_bytes() const { return bytes_; }
  const std::string& name() const { return name_; }
  std::string_view data() const { return data_; }

 private:
  std::string name_;
  bool bytes_ = false;
  std::string_view data_;
};

// Which spectra of a file are read: spectrum N (from 1), or all of them.
class Which {
 public:
  static constexpr Which first() { return Which(1); }
  static constexpr Which spectrum(std::int32_t n) { return Which(n); }
  static constexpr Which all() { return Which(0); }
  constexpr bool every() const { return n_ == 0; }
  constexpr std::int32_t index() const { return n_; }

 private:
  constexpr explicit Which(std::int32_t n) : n_(n) {}
  std::int32_t n_;
};

struct Reading {
  std::vector<Spectrum> spectra;  // those read, in file order
  std::int32_t count = 0;          // how many the file holds
  std::vector<std::string> notes;  // what the reading decided that a user is told (the part of a complex spectrum read ...)
};

// Reads the spectra `which` selects. The format is the one given, else the
// one the extension of the path (or of the bytes' name) tells.
SPCCONV_API Reading read(const Source& source, std::optional<Format> format = {}, Which which = Which::first());

// What --info tells of a file, as ordered pairs of key and value ("format",
// "SPC 4Bh"; "points", "16384"; a key such as "record" or "note" may come
// more than once). Values are the file's own text, unescaped.
using Info = std::vector<std::pair<std::string, std::string>>;
SPCCONV_API Info info(const Source& source, std::optional<Format> format = {});

// ---- Writing ------------------------------------------------------------------

struct WriteOptions {
  bool old_spc = false;           // SPC: the old format (4Dh) of the dialogue, one spectrum on an even axis
  int width = 800, height = 500;  // svg: the picture's size in pixels
  std::string title;              // svg and JCAMP-DX: the title when the spectrum has none
  // csv: several spectra as one wide table, the abscissae they share in the
  // first column and a column a spectrum headed by its Z value (or number);
  // refused for spectra whose abscissae differ. The csv reader does not read
  // such a table back.
  bool wide = false;
};

// Why the format cannot keep these spectra with these options (an uneven
// axis for Y, a NaN for JCAMP-DX, several spectra for a format that holds
// one a file), naming the formats that keep them; empty when it can.
SPCCONV_API std::string cannot_keep(Format format, std::span<const Spectrum> spectra, const WriteOptions& options = {});

struct Written {
  std::string bytes;
  std::vector<std::string> notes;  // what the output cuts or does not hold
};
// Writes the spectra as one file, or as bytes. What cannot_keep names is
// refused before anything is written. Returns the notes. A file is written in
// place: one that fails midway (a full disk) may be left partly written,
// where the command line writes a temporary file and renames it.
SPCCONV_API std::vector<std::string> write(const std::string& path, Format format, std::span<const Spectrum> spectra,
                                           const WriteOptions& options = {});
SPCCONV_API Written write(Format format, std::span<const Spectrum> spectra, const WriteOptions& options = {});

// ---- Failures -----------------------------------------------------------------

// Every failure of a call: the file it concerns, the line (from 1, 0 when
// none) and its text where a text file is read, the reason, and the classic
// report's number ("F6103", "M6104"; empty for a refusal of the library's
// own). what() is "file:line: reason in 'text' [F6103]" as far as known.
class SPCCONV_API Error : public std::exception {
 public:
  Error(std::string file, std::string reason, std::int64_t line = 0, std::string text = {}, std::string report = {});
  const std::string& file() const { return file_; }
  std::int64_t line() const { return line_; }
  const std::string& text() const { return text_; }
  const std::string& reason() const { return reason_; }
  const std::string& report() const { return report_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string file_, reason_;
  std::int64_t line_;
  std::string text_, report_, message_;
};

}  // namespace spcconv
