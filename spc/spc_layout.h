// The old-format SPC file: a 256-byte header, then one 32-bit integer per
// point stored high word first, each word little-endian, scaled by a
// power-of-two exponent from the header.
#pragma once

#include <cstdint>
#include <string_view>

namespace spc {

constexpr int kHeaderSize = 256;
constexpr int kFirstGroup = 16;   // flags, version, exponent, count, first and last abscissa
constexpr int kTextGroup = 232;   // resolution text, reserved block, comment, tail block
constexpr int kResolutionSize = 8;
constexpr int kReservedSize = 32;
constexpr int kCommentSize = 130;
constexpr int kTailSize = 62;
constexpr std::uint8_t kOldFormatVersion = 0x4D;

// A 32-bit header value (bytes 0-3 and 16-19): b0 = bits 24-31, b1 = bits
// 16-23, b2 = bits 0-7, b3 = bits 8-15.
std::int32_t header_value(const std::uint8_t b[4]);
void put_header_value(std::int32_t v, std::uint8_t b[4]);

// Takes a unit from the pool and opens the file on it as a byte file (created
// empty when missing); a failing open stops the program with the message.
std::int32_t open_on_pool_unit(std::string_view FNAME, std::string_view failure);

// A data word and its integer: b0 = bits 16-23, b1 = bits 24-31, b2 = bits 0-7, b3 = bits 8-15.
std::int32_t word_to_integer(const std::uint8_t b[4]);
void integer_to_word(std::int32_t v, std::uint8_t b[4]);

// The ordinate of a stored integer: V x 2^(IEXP - 32) exactly, rounded once to
// binary32. A result beyond the binary32 range is the overflow report.
float scaled_ordinate(std::int32_t v, std::int32_t iexp);

// Takes a 32-bit pattern apart: its upper and lower 16 bits.
void SPLIT2(std::int32_t value, std::int32_t& high, std::int32_t& low);
// Its four bytes, most significant first.
void SPLIT4(std::int32_t value, std::int32_t& b1, std::int32_t& b2, std::int32_t& b3, std::int32_t& b4);
// value = b1 x 2^24 + b2 x 2^16 + b3 x 2^8 + b4 in wrapping 32-bit arithmetic.
void PACK4(std::int32_t& value, std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t b4);

}  // namespace spc
