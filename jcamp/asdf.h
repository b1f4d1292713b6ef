// The characters of a JCAMP-DX data line and the values they make: AFFN
// numbers (blanks, commas and signs between them), and the ASDF letters of
// SQZ (a new value), DIF (a difference from the value before) and DUP (a
// repeat count). One table gives each byte its class, so that a line is
// decoded in one loop over its bytes without a call per character.
#pragma once

#include <array>
#include <cstdint>

#include "jcamp/decimal.h"

namespace jcamp {

enum class CharClass : std::uint8_t {
  Invalid,    // no data line holds it
  Separator,  // blank, tab, comma, semicolon
  Digit,      // 0-9
  Point,      // .
  Sign,       // + - (PAC: the sign of the next number, which it also separates)
  Sqz,        // @ A-I a-i: a new value whose first digit (and sign) the letter gives
  Dif,        // % J-R j-r: a difference, its first digit and sign
  Dup,        // S-Z s: a repeat count 1-9, more digits may follow
  Missing,    // ? (a missing ordinate)
};

struct CharInfo {
  CharClass cls = CharClass::Invalid;
  std::int8_t digit = 0;   // the digit a digit or letter stands for
  bool negative = false;   // a letter of a negative value, or '-'
  bool asdf = false;       // an SQZ, DIF or DUP letter other than E and e
};

inline constexpr std::array<CharInfo, 256> kCharTable = [] {
  std::array<CharInfo, 256> t{};
  for (char c : {' ', '\t', ',', ';'}) t[static_cast<unsigned char>(c)].cls = CharClass::Separator;
  for (int d = 0; d <= 9; ++d) t['0' + d] = {CharClass::Digit, static_cast<std::int8_t>(d), false, false};
  t['.'].cls = CharClass::Point;
  t['+'] = {CharClass::Sign, 0, false, false};
  t['-'] = {CharClass::Sign, 0, true, false};
  t['?'].cls = CharClass::Missing;
  t['@'] = {CharClass::Sqz, 0, false, true};
  t['%'] = {CharClass::Dif, 0, false, true};
  for (int d = 1; d <= 9; ++d) {
    const auto dd = static_cast<std::int8_t>(d);
    t['A' + d - 1] = {CharClass::Sqz, dd, false, true};
    t['a' + d - 1] = {CharClass::Sqz, dd, true, true};
    t['J' + d - 1] = {CharClass::Dif, dd, false, true};
    t['j' + d - 1] = {CharClass::Dif, dd, true, true};
    t[d == 9 ? 's' : 'S' + d - 1] = {CharClass::Dup, dd, false, true};
  }
  t['E'].asdf = false;  // also the exponent of an AFFN number
  t['e'].asdf = false;
  return t;
}();

// One value of a data line.
struct Token {
  enum Kind : std::uint8_t { Value, Difference, Repeat } kind = Value;
  Decimal v;               // Value and Difference
  std::int64_t count = 0;  // Repeat: the number of occurrences in all
  bool squeezed = false;   // written with an ASDF letter
};

// Why a line could not be decoded; Fine when it could.
enum class LineFault : std::uint8_t { Fine, BadCharacter, TwoPoints, NoDigits, MissingValue, RepeatTooLarge };

// Splits the bytes [p, end) of one data line (its comment already cut off)
// into tokens, handing each to take(const Token&), which returns false to
// stop. Returns the fault that ended the line, Fine when none did.
template <class Take>
LineFault scan_line(const char* p, const char* end, Take&& take) {
  // An E or e after a number and before a digit is an exponent only on a line
  // that holds no other ASDF letter; before a sign and a digit it always is.
  // The letters before it are seen on the way; the rest of the line is
  // looked at only when such an E comes.
  bool letters = false;
  auto letters_on_line = [&](const char* from) {
    for (const char* q = from; !letters && q != end; ++q) letters = kCharTable[static_cast<unsigned char>(*q)].asdf;
    return letters;
  };

  Token tok;
  bool open = false, digits = false, point = false, negative = false;
  bool lettered = false;  // the token began with an ASDF letter, so no exponent follows it
  auto finish = [&]() -> bool {
    if (!open) return true;
    open = false;
    if (tok.kind == Token::Repeat) return take(tok);
    if (negative) tok.v.m = -tok.v.m;
    return take(tok);
  };
  auto start = [&](Token::Kind kind, int first_digit, bool is_negative, bool has_digit) {
    tok.kind = kind;
    tok.v = Decimal{first_digit, 0};
    tok.count = first_digit;
    open = true;
    lettered = has_digit;
    tok.squeezed = has_digit;
    digits = has_digit;
    point = false;
    negative = is_negative;
  };

  for (const char* q = p; q != end; ++q) {
    const CharInfo& ci = kCharTable[static_cast<unsigned char>(*q)];
    switch (ci.cls) {
      case CharClass::Digit:
        if (!open) start(Token::Value, 0, false, false);
        digits = true;
        if (tok.kind == Token::Repeat) {
          tok.count = tok.count * 10 + ci.digit;
          if (tok.count > (std::int64_t{1} << 40)) return LineFault::RepeatTooLarge;
        } else {
          // The digits of a number in one run, most of a data line, in
          // locals that stay in registers.
          std::int64_t m = tok.v.m;
          int e = tok.v.e;
          const bool after_point = point;
          append_digit(m, e, ci.digit, after_point);
          // Below 10^10 eight more digits all fit, as append_digit keeps them.
          std::uint64_t eight;
          while (end - q > 8 && m < 10000000000 && eight_digits(q + 1, eight)) {
            m = m * 100000000 + static_cast<std::int64_t>(eight);
            if (after_point) e -= 8;
            q += 8;
          }
          while (q + 1 != end && static_cast<unsigned char>(q[1] - '0') < 10) append_digit(m, e, *++q - '0', after_point);
          tok.v.m = m;
          tok.v.e = e;
        }
        break;
      case CharClass::Point:
        if (!open) start(Token::Value, 0, false, false);
        if (point || tok.kind == Token::Repeat) return LineFault::TwoPoints;
        point = true;
        break;
      case CharClass::Separator:
        if (open && !digits) return LineFault::NoDigits;
        if (!finish()) return LineFault::Fine;
        break;
      case CharClass::Sign:
        if (open && !digits) return LineFault::NoDigits;
        if (!finish()) return LineFault::Fine;
        start(Token::Value, 0, ci.negative, false);
        break;
      case CharClass::Sqz:
      case CharClass::Dif:
      case CharClass::Dup: {
        // E or e right after a digit: an exponent before a sign and a digit, or
        // before a digit on a line of no other ASDF letter.
        if (ci.digit == 5 && (*q == 'E' || *q == 'e') && open && digits && !lettered) {
          const char* r = q + 1;
          const bool sign = r != end && (*r == '+' || *r == '-');
          const char* d = sign ? r + 1 : r;
          const bool digit_follows = d != end && *d >= '0' && *d <= '9';
          if (digit_follows && (sign || !letters_on_line(d))) {
            int x = 0;
            for (; d != end && *d >= '0' && *d <= '9'; ++d)
              if (x < 100000) x = x * 10 + (*d - '0');
            tok.v.e += sign && *r == '-' ? -x : x;
            point = true;  // no point after the exponent
            q = d - 1;
            break;
          }
        }
        if (open && !digits) return LineFault::NoDigits;
        if (!finish()) return LineFault::Fine;
        letters |= ci.asdf;
        const Token::Kind kind = ci.cls == CharClass::Sqz ? Token::Value
                                 : ci.cls == CharClass::Dif ? Token::Difference
                                                            : Token::Repeat;
        start(kind, ci.digit, ci.negative, true);
        break;
      }
      case CharClass::Missing:
        return LineFault::MissingValue;
      case CharClass::Invalid:
        return LineFault::BadCharacter;
    }
  }
  if (open && !digits) return LineFault::NoDigits;
  finish();
  return LineFault::Fine;
}

}  // namespace jcamp
