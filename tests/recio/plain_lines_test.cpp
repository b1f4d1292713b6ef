// The plain-line path against the general free-form reader: files of plain
// lines mixed with every kind of line that is not plain, read once line by
// line through the statements' reader alone and once with take_plain_lines
// first at every step, in windows of several sizes, must give the same
// values (to the bit), places, statuses and line numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recio/freeform_read.h"
#include "recio/value_parse.h"
#include "string_source.h"

namespace recio {
namespace {

using testing::StringSource;

// What one read of a line gave: the values stored (as bits), their places,
// the status, and the line the reader was in.
struct LineRead {
  std::vector<std::uint32_t> bits;
  std::vector<int> places;
  int status = 0;
  bool more = false;
  std::int64_t line = 0;
  bool operator==(const LineRead&) const = default;
};

void PrintTo(const LineRead& r, std::ostream* os) {
  *os << "line " << r.line << " status " << r.status << (r.more ? " more" : "") << " values";
  for (std::size_t i = 0; i < r.bits.size(); ++i) *os << ' ' << std::bit_cast<float>(r.bits[i]) << '@' << r.places[i];
}

// The reads of a whole input: as the command line reads a file (bounded by
// the line, rounded once) or as the dialogue does (free-form across lines,
// each read ending its record).
std::vector<LineRead> read_all(const std::string& input, std::size_t window, int per_line, bool line_bound,
                               bool plain_first) {
  StringSource src(input, window);
  RecordReader r(&src);
  std::vector<LineRead> out;
  for (int step = 0; step < 1000; ++step) {
    if (plain_first) {
      float v[3 * 6];
      int place[3 * 6];
      const std::int32_t n = take_plain_lines(
          r, {per_line, std::span<float>(v, static_cast<std::size_t>(3 * per_line)), place,
              line_bound ? Rounding::Once : Rounding::Extended});
      for (std::int32_t j = 0; j < n; ++j) {
        LineRead lr;
        for (int k = 0; k < per_line; ++k) {
          lr.bits.push_back(std::bit_cast<std::uint32_t>(v[j * per_line + k]));
          lr.places.push_back(place[j * per_line + k]);
        }
        lr.status = report_number(kOk);
        lr.line = r.line() - n + 1 + j;
        out.push_back(lr);
      }
      if (n > 0) continue;
    }
    std::vector<float> v(static_cast<std::size_t>(per_line), -99.0f);
    std::vector<int> place(v.size(), -99);
    std::vector<Target> items;
    for (std::size_t k = 0; k < v.size(); ++k) items.emplace_back(v[k], place[k]);
    if (line_bound && r.in_record()) r.end_record();
    ReadResult res = FreeFormReader(r, line_bound).run(items);
    if (!line_bound && res.status.ok()) r.end_record();
    LineRead lr;
    for (int k = 0; k < res.stored; ++k) {
      lr.bits.push_back(std::bit_cast<std::uint32_t>(v[static_cast<std::size_t>(k)]));
      lr.places.push_back(place[static_cast<std::size_t>(k)]);
    }
    lr.status = report_number(res.status);
    lr.more = res.more_on_line;
    lr.line = r.line();
    out.push_back(lr);
    if (res.status.end_of_file() || (!line_bound && !res.status.ok())) break;
  }
  return out;
}

// Lines of both kinds: plain ones, and ones that the plain path must leave
// to the statement (their values, their errors, their line ends).
const char* const kLines[] = {
    "  4000.000    -.8414710E+03\r\n", "1 2\n", "\t1.5\t-2e3  \r\n", "1,2\n", "1 ,2\n", "1 , 2\n", "1.5E+02 3D-1\n",
    "+.5 -.5\n", "-0 0\n", "1e-45 3.4028235e38\n", "0.1 0.2 \n", "12345678901234567 1\n",
    // Not plain:
    "1, 2,\n", "1,,2\n", "1 2 3\n", "1\n", "x,y\n", "1 2/\n", "2*1 5\n", "'a' 1\n", "1 2\rjunk\n", "\n", "   \n",
    "1 2\r\r\n", "1234567890123456789 1\n", "1e99 1\n", "1.5e 2\n", "1.2.3 4\n", ",1 2\n", "1 -\n", "inf 1\n",
    "1 2 ,\n", "1\t,\t2\n", "1 2,3 4\n"};

std::string random_input(std::mt19937& rng, bool plain_mostly) {
  std::string s;
  const std::size_t plain = 12;  // the first lines of kLines are plain
  const int count = static_cast<int>(rng() % 40);
  for (int i = 0; i < count; ++i) {
    const bool take_plain = plain_mostly && rng() % 4 != 0;
    s += kLines[take_plain ? rng() % plain : rng() % std::size(kLines)];
  }
  if (rng() % 3 == 0) s += "7 8";  // no line end at the end of the file
  return s;
}

TEST(PlainLines, ReadAsTheStatementsReadThem) {
  std::mt19937 rng(7);
  for (int round = 0; round < 600; ++round) {
    const std::string input = random_input(rng, round % 2 == 0);
    for (const int per_line : {1, 2, 3}) {
      for (const bool line_bound : {true, false}) {
        for (const std::size_t window : {1u, 7u, 40u, 4096u}) {
          const auto general = read_all(input, window, per_line, line_bound, false);
          const auto fast = read_all(input, window, per_line, line_bound, true);
          ASSERT_EQ(fast, general) << "per line " << per_line << (line_bound ? " bounded" : " free") << " window "
                                   << window << " input:\n" << input;
        }
      }
    }
  }
}

// The plain path stops at the room it is given and at the window's end, and
// a reader left inside a line (as read_line leaves it) skips the line's rest first.
TEST(PlainLines, StopsWhereTheyMust) {
  StringSource src("1 2\n3 4\n5 6\n7 8\n", 4096);
  RecordReader r(&src);
  float v[4];
  ASSERT_TRUE(r.begin_record().ok());
  r.advance();  // inside line 1, as after a read of it
  EXPECT_EQ(take_plain_lines(r, {2, v, {}, Rounding::Once}), 2);
  EXPECT_EQ(r.line(), 3);
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{3, 4, 5, 6}));
  EXPECT_EQ(r.record_text(), "5 6");
  EXPECT_EQ(take_plain_lines(r, {2, std::span<float>(v, 3), {}, Rounding::Once}), 1);
  EXPECT_EQ(take_plain_lines(r, {2, v, {}, Rounding::Once}), 0);  // the end of the data: the statement's
  EXPECT_EQ(r.line(), 4);
}

// parse_plain_real against parse_real on texts of the plain form and just
// beyond it: the same value and place, or no value where the form is broken
// (parse_real then says why); the same whether a separator follows or the
// text ends with the value, and nothing read past the end it is given.
TEST(PlainLines, PlainRealReadsAsParseReal) {
  std::mt19937 rng(11);
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    return d;
  };
  for (int round = 0; round < 200000; ++round) {
    std::string t;
    if (rng() % 3 == 0) t += "+-"[rng() % 2];
    const int before = static_cast<int>(rng() % 21), after = static_cast<int>(rng() % 21);
    t += digits(before);
    int mantissa = before, exponent = -1;
    if (rng() % 2) {
      t += '.' + digits(after);
      mantissa += after;
    }
    if (rng() % 3 == 0) {
      t += "EeDd"[rng() % 4];
      if (rng() % 2) t += "+-"[rng() % 2];
      exponent = static_cast<int>(rng() % 6);
      t += digits(exponent);
    }
    const bool plain_form = mantissa >= 1 && mantissa <= 18 && exponent != 0 && exponent <= 4;
    const std::string followed = t + " ,\nx"[rng() % 4];
    for (const std::string& s : {followed, t}) {
      const std::vector<char> text(s.begin(), s.end());  // no byte after it: a read past the end is the sanitizer's
      for (const Rounding rounding : {Rounding::Extended, Rounding::Once}) {
        float plain = -1.0f, general = -1.0f;
        int plain_place = -1, general_place = -1;
        const char* end = parse_plain_real(text.data(), text.data() + text.size(), plain, &plain_place, rounding);
        const Status status = parse_real(t, general, -1, &general_place, rounding);
        if (!plain_form) {
          EXPECT_EQ(end, nullptr) << t;
          continue;
        }
        ASSERT_EQ(end != nullptr, status.ok()) << t;
        if (!end) continue;  // beyond the range: parse_real says so
        EXPECT_EQ(end, text.data() + t.size()) << t;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(plain), std::bit_cast<std::uint32_t>(general)) << t;
        EXPECT_EQ(plain_place, general_place) << t;
      }
    }
  }
}

}  // namespace
}  // namespace recio
