// The headers of the three SPC versions that real files use, and the number
// encodings of their fields and data: one field reader and one field writer
// for every byte order, used by the readers and the writers of both formats.
//
//   4Dh  old format: a 256-byte header, little-endian, whose 32-bit integer
//        data words keep their high 16-bit word first.
//   4Bh  new format: a 512-byte header and plain little-endian numbers.
//   4Ch  the new format with every number most significant byte first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recio/runtime.h"
#include "spectrum/spectrum.h"

namespace spc {

constexpr std::uint8_t kOldFormat = 0x4D;
constexpr std::uint8_t kNewLittleEndian = 0x4B;
constexpr std::uint8_t kNewBigEndian = 0x4C;

// Flag bits of header byte 0.
constexpr std::uint8_t kSixteenBit = 0x01;       // integer ordinates of 16 bits, not 32
constexpr std::uint8_t kMultiSpectra = 0x04;     // several spectra: each subheader holds its exponent
constexpr std::uint8_t kRandomZ = 0x08;          // their Z values in any order
constexpr std::uint8_t kOrderedZ = 0x10;         // their Z values ordered, but not evenly spaced
constexpr std::uint8_t kAxisLabels = 0x20;       // the axis labels are the header's texts, not the unit codes
constexpr std::uint8_t kOwnXyPairs = 0x40;       // each spectrum has its own abscissae and count
constexpr std::uint8_t kStoredAbscissae = 0x80;  // the abscissae are stored, not evenly spaced

// The exponent byte that marks binary32 ordinates.
constexpr std::int32_t kFloatOrdinates = -128;

constexpr int kFirstGroup = 16;  // flags, version, exponent, count, first and last abscissa
constexpr int kSubheaderSize = 32;

// Little and Big: the new format's two versions (and the old header, little).
// HighWordFirst: the old format's data words, two little-endian 16-bit words
// with the high one first; its 16-bit numbers are plain little-endian.
enum class ByteOrder { Little, Big, HighWordFirst };

// Where, in a field of `size` bytes, the byte of significance k (0 the least) lies.
constexpr std::size_t byte_position(ByteOrder order, std::size_t size, std::size_t k) {
  switch (order) {
    case ByteOrder::Little: return k;
    case ByteOrder::Big: return size - 1 - k;
    case ByteOrder::HighWordFirst: break;
  }
  return size < 4 ? k : 2 * (size / 2 - 1 - k / 2) + k % 2;
}

// Reads the numbers and texts of a field area in one byte order. Offsets are
// from the start of the area; the caller keeps them inside it.
class FieldReader {
 public:
  FieldReader(std::span<const std::uint8_t> bytes, ByteOrder order) : b_(bytes), order_(order) {}

  std::uint8_t u8(std::size_t at) const { return b_[at]; }
  // A signed byte: the exponents of the subheaders and of the new header, -128 to 127.
  std::int32_t i8(std::size_t at) const { return static_cast<std::int8_t>(b_[at]); }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(unsigned_of(at, 2)); }
  std::int32_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(unsigned_of(at, 4)); }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  float f32(std::size_t at) const;   // bit for bit, NaN payloads included
  double f64(std::size_t at) const;
  // A text field of `size` bytes: up to its first zero byte, trailing blanks dropped.
  std::string text(std::size_t at, std::size_t size) const;

 private:
  std::uint64_t unsigned_of(std::size_t at, std::size_t size) const;

  std::span<const std::uint8_t> b_;
  ByteOrder order_;
};

// Writes numbers and texts into a field area in one byte order, the mirror of FieldReader.
class FieldWriter {
 public:
  FieldWriter(std::span<std::uint8_t> bytes, ByteOrder order) : b_(bytes), order_(order) {}

  void u8(std::size_t at, std::uint8_t v) { b_[at] = v; }
  void i8(std::size_t at, std::int32_t v) { b_[at] = static_cast<std::uint8_t>(v); }
  void u16(std::size_t at, std::uint16_t v) { put(at, 2, v); }
  void i16(std::size_t at, std::int32_t v) { put(at, 2, static_cast<std::uint16_t>(v)); }
  void u32(std::size_t at, std::uint32_t v) { put(at, 4, v); }
  void i32(std::size_t at, std::int32_t v) { put(at, 4, static_cast<std::uint32_t>(v)); }
  void f32(std::size_t at, float v);
  void f64(std::size_t at, double v);
  // The text, cut to `size` bytes, and zeros after it: a text that fills its
  // field has no zero, as files write it.
  void text(std::size_t at, std::size_t size, std::string_view v);

 private:
  void put(std::size_t at, std::size_t size, std::uint64_t v);

  std::span<std::uint8_t> b_;
  ByteOrder order_;
};

// The old-format header: 256 bytes, little-endian, its last 32 bytes the
// first spectrum's subheader.
struct OldHeader {
  static constexpr int kSize = 256;
  static constexpr int kResolutionAt = 24, kResolutionSize = 8;
  static constexpr int kCommentAt = 64, kCommentSize = 130;
  static constexpr int kSubheaderAt = 224;

  std::uint8_t flags = 0;
  std::uint8_t version = kOldFormat;
  std::int32_t IEXP = 0;  // a signed 16-bit word
  float count = 0.0f;     // the point count as a real
  float first = 0.0f, last = 0.0f;
  std::int32_t XTYPE = 0, YTYPE = 0;
  std::int32_t ZTYPE = 0;  // the top four bits of the year word
  spectrum::Date date;     // the fields as they are; the year is the low twelve bits of its word

  // The reader takes the header in two steps: bytes 0-15 (flags to last
  // abscissa), whose count it converts before it reads on, then the rest.
  void decode_first_group(std::span<const std::uint8_t, kFirstGroup> bytes);
  void decode_rest(std::span<const std::uint8_t, kSize> bytes);
  // Bytes 0-23; the texts and the subheader are the writer's.
  void encode(std::span<std::uint8_t, kSize> bytes) const;
};

// The new-format header: 512 bytes.
struct NewHeader {
  static constexpr int kSize = 512;
  static constexpr int kResolutionAt = 36, kSourceAt = 45, kShortTextSize = 9;
  static constexpr int kCommentAt = 88, kCommentSize = 130;
  static constexpr int kLabelsAt = 218, kLabelsSize = 30;
  static constexpr int kLogOffsetAt = 248;

  std::uint8_t flags = 0;
  std::uint8_t version = kNewLittleEndian;
  std::uint8_t fexper = 0;    // the technique code
  std::int32_t fexp = 0;      // signed byte; kFloatOrdinates for binary32 ordinates
  std::uint32_t fnpts = 0;    // the point count, except with kOwnXyPairs
  double ffirst = 0.0, flast = 0.0;
  std::uint32_t fnsub = 0;    // the count of subfiles
  std::uint8_t fxtype = 0, fytype = 0, fztype = 0;
  std::uint32_t fdate = 0;    // the packed date word (see pack_date)
  std::uint32_t flogoff = 0;  // the log block's offset, 0 for none
  float fzinc = 0.0f;         // the Z step (0: each subheader's Z value)
  std::uint32_t fwplanes = 0; // W planes of a map, 0 for none
  float fwinc = 0.0f;         // the W step
  std::uint8_t fwtype = 0;    // the W unit code

  ByteOrder order() const { return version == kNewBigEndian ? ByteOrder::Big : ByteOrder::Little; }

  static NewHeader decode(std::span<const std::uint8_t, kSize> bytes);
  // Every field above; the texts are the writer's, the rest of the header zero.
  void encode(std::span<std::uint8_t, kSize> bytes) const;
};

// The 32-byte subheader in front of each spectrum's data.
struct Subheader {
  std::int32_t subexp = 0;     // signed byte, as fexp
  std::uint16_t subindx = 0;   // the subfile's index from 0
  float subtime = 0.0f;        // its Z value
  float subnext = 0.0f;        // its end Z value
  std::uint32_t subnpts = 0;   // the point count, meaningful only with kOwnXyPairs
  float subwlevel = 0.0f;      // its W value in a map

  static Subheader decode(std::span<const std::uint8_t, kSubheaderSize> bytes, ByteOrder order);
  void encode(std::span<std::uint8_t, kSubheaderSize> bytes, ByteOrder order) const;
};

// The 64-byte header of a new-format log block: the whole block's size, the
// text's offset from the block's start, the size of the binary part that
// follows the header. The memory size (a multiple of 4096) and the size of a
// further binary area are the writer's; readers take neither.
struct LogHeader {
  static constexpr int kSize = 64;
  std::uint32_t logsizd = 0, logsizm = 0, logtxto = 0, logbins = 0;

  static LogHeader decode(std::span<const std::uint8_t, kSize> bytes, ByteOrder order);
  void encode(std::span<std::uint8_t, kSize> bytes, ByteOrder order) const;
};

// The packed date word of the new format: minute in bits 0-5, hour 6-10, day
// 11-15, month 16-19, year 20-31, each field as it is.
spectrum::Date unpack_date(std::uint32_t fdate);
std::uint32_t pack_date(const spectrum::Date& d);

// The date that SPC date fields name, as the files of other software fill
// them: a year from 1900 to 2099 as it is, a year from 1 to 199 as years
// since 1900 (117 is 2017), any other year no date; then the calendar's rule
// of spectrum/dates.h (a day alone, or 1969-12-31 18:00, is no date).
spectrum::Date date_of_fields(const spectrum::Date& fields);
// The date of an fdate word: its fields by that rule; but a word whose year
// field lies from 200 to 1899, which no packed date of a real file has, holds
// seconds since 1970 UTC, as some writers store the time (53215A98h is
// 2014-03-13 07:13), and is read as that.
spectrum::Date date_of_fdate(std::uint32_t fdate);

// How the ordinates of a spectrum are stored, and their values.
struct OrdinateCoding {
  enum Kind { Integer32, Integer16, Float32 };
  Kind kind = Integer32;
  ByteOrder order = ByteOrder::Little;
  std::int32_t exponent = 0;  // the stored integer V stands for V x 2^(exponent - bits)

  // The old header's exponent word always scales integers. An exponent byte
  // of a subheader or of the new header marks floats with 80h, whatever the
  // 16-bit flag says.
  static OrdinateCoding old_format(std::uint8_t flags, std::int32_t IEXP);
  static OrdinateCoding exponent_byte(std::uint8_t flags, std::int32_t exponent, ByteOrder order);

  std::size_t size() const { return kind == Integer16 ? 2 : 4; }
  // The ordinate of one stored point: the scaled integer rounded once to
  // binary32 (overflow is the math report), or the float bit for bit.
  float decode(recio::Runtime& rt, const std::uint8_t* point) const;
  // The ordinates of n stored points one after the other, as decode() gives each.
  void decode(recio::Runtime& rt, const std::uint8_t* points, std::size_t n, float* out) const;
};

// V x 2^shift exactly, rounded once to binary32. A result beyond the binary32
// range is the overflow report.
float scaled_ordinate(recio::Runtime& rt, std::int32_t v, std::int32_t shift);

}  // namespace spc
