// Free-form input: separators, nulls, slashes, repeat counts, quoted texts and
// the errors of its table, on records read from a string.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/recio/print_status.h"
#include "recio/freeform_read.h"
#include "string_source.h"

namespace recio {
namespace {

using testing::StringSource;

// Reads with `items` from `input` and returns the result; each read starts
// where the previous one ended, as on a unit.
struct Reader {
  // The members are set up in the order of their declaration, so src is complete when r receives
  // its address. The default window is shorter than most inputs here, which makes a read cross
  // from one window to the next.
  explicit Reader(std::string input, std::size_t window = 7) : src(std::move(input), window), r(&src) {}
  ReadResult read(std::initializer_list<Target> items) {
    // The span points into the initializer list, which lives until the call is over; the variables
    // behind the targets belong to the caller.
    ReadResult res = FreeFormReader(r).run(std::span<const Target>(items.begin(), items.size()));
    // Leaves the rest of the current line, as the end of a READ statement does. Without it the
    // next read would go on with the values left over on the same line.
    r.end_record();
    return res;
  }
  StringSource src;
  RecordReader r;
};

// Marks a variable that the read has not touched. No input in these tables holds this value, so it
// cannot be mistaken for a stored one.
constexpr float kOld = -99.0f;

// The length of want also sets how many items are read, so trailing kOld entries ask for more
// values than the input may supply.
struct RealsCase {
  const char* input;
  std::vector<float> want;  // kOld: unchanged
  Status status = kOk;
};

void PrintTo(const RealsCase& c, std::ostream* os) {
  *os << '"';
  // Line ends are shown as \n and \r, which keeps the description of a case on one line and makes
  // the two distinguishable.
  for (const char* p = c.input; *p; ++p) *os << (*p == '\n' ? "\\n" : *p == '\r' ? "\\r" : std::string(1, *p));
  *os << '"';
}

class FreeFormReals : public ::testing::TestWithParam<RealsCase> {};

TEST_P(FreeFormReals, StoresTheValues) {
  const RealsCase& c = GetParam();
  // The same input must give the same result however it is divided: with a window of 1 each
  // character arrives alone, with 64 the inputs of the table fit whole.
  for (std::size_t window : {1, 3, 64}) {
    Reader rd(c.input, window);
    std::vector<float> v(c.want.size(), kOld);
    std::vector<Target> items;
    // The targets refer to the elements of v, so v must not grow after this loop.
    for (float& x : v) items.emplace_back(x);
    // The number of items is known only at run time, so the run is called directly and not through
    // Reader::read, which takes an initializer list.
    ReadResult res = FreeFormReader(rd.r).run(items);
    EXPECT_EQ(res.status, c.status) << c.input;
    EXPECT_EQ(v, c.want) << c.input << " window " << window;
  }
}

// A repeat count applies to the value after its asterisk: "3*0.5 7" fills three items, then one.
// With nothing after the asterisk the items are skipped, as between two commas, and a slash leaves
// the remaining items as they were. "1.5+3" has an exponent without a letter and is 1500. Text
// after a CR is dropped up to the LF. Values stored before an error stay. Too large a number is an
// error, too small a one becomes zero. 16777217 lies midway between 16777216 and 16777218 and goes
// to the first.
INSTANTIATE_TEST_SUITE_P(
    Table, FreeFormReals,
    ::testing::Values(RealsCase{"4000.0 3000.0", {4000.0f}}, RealsCase{"1.0\n2.0", {1.0f, 2.0f}},
                      RealsCase{"1.0,,3.0", {1.0f, kOld, 3.0f}}, RealsCase{"3*0.5 7", {0.5f, 0.5f, 0.5f, 7.0f}},
                      RealsCase{"1.0 / 2.0", {1.0f, kOld, kOld}}, RealsCase{"/", {kOld, kOld}},
                      RealsCase{"1.5E3", {1500.0f}}, RealsCase{"1.5e3", {1500.0f}}, RealsCase{"1.5D3", {1500.0f}},
                      RealsCase{"1.5+3", {1500.0f}}, RealsCase{"1500", {1500.0f}}, RealsCase{"1.5-3", {0.0015f}},
                      RealsCase{"-", {-0.0f}}, RealsCase{".", {0.0f}}, RealsCase{"1.0 , 2.0", {1.0f, 2.0f}},
                      RealsCase{"1.0 ,, 2.0", {1.0f, kOld, 2.0f}}, RealsCase{",5", {kOld, 5.0f}},
                      RealsCase{"\n\n  \n 5\t6", {5.0f, 6.0f}}, RealsCase{"1\r\n2\r\n", {1.0f, 2.0f}},
                      RealsCase{"1\rignored\n2", {1.0f, 2.0f}}, RealsCase{"2*,7", {kOld, kOld, 7.0f}},
                      RealsCase{"2*5/ 9", {5.0f, 5.0f, kOld}}, RealsCase{"1.0", {1.0f, kOld}, kEndOfFile},
                      RealsCase{"", {kOld}, kEndOfFile}, RealsCase{"1.5E", {kOld}, Condition::InvalidReal},
                      RealsCase{"1.5E+", {kOld}, Condition::InvalidReal}, RealsCase{"1.5+", {kOld}, Condition::InvalidReal},
                      RealsCase{"1,x", {1.0f, kOld}, Condition::InvalidReal}, RealsCase{"..", {kOld}, Condition::TwoDecimalPoints},
                      RealsCase{"1.2.3", {kOld}, Condition::InvalidReal}, RealsCase{"'A'", {kOld}, Condition::QuotedForNumber},
                      // A quoted text is the wrong kind once it is complete; cut by the end
                      // of the file (also over a line end, or after a repeat) it is end of file.
                      RealsCase{"'A''B'\n7", {kOld}, Condition::QuotedForNumber}, RealsCase{"'A", {kOld}, kEndOfFile},
                      RealsCase{"1 'A\nB", {1.0f, kOld}, kEndOfFile}, RealsCase{"2*'A", {kOld}, kEndOfFile},
                      RealsCase{"(1,2)", {kOld}, Condition::QuotedForNumber}, RealsCase{"0*1", {kOld}, Condition::RepeatCount},
                      RealsCase{"65536*1", {kOld}, Condition::RepeatCount}, RealsCase{"2.5*1", {kOld}, Condition::InvalidInteger},
                      RealsCase{"2*3*4", {kOld}, Condition::SecondAsterisk}, RealsCase{"1E39", {kOld}, Condition::RealOutOfRange},
                      RealsCase{"3.4028236E38", {kOld}, Condition::RealOutOfRange},
                      RealsCase{"3.4028234E38", {3.4028234E38f}}, RealsCase{"1E-50", {0.0f}},
                      RealsCase{"-1E-50", {-0.0f}}, RealsCase{"1.4E-45", {1.4E-45f}},
                      // Exact binary32 midpoints go to the even neighbour.
                      RealsCase{"16777217", {16777216.0f}}, RealsCase{"16777219", {16777220.0f}},
                      RealsCase{"1.00000005960464477539", {1.0f}}),
    // Names of letters and digits only: the input's, after the case number.
    [](const ::testing::TestParamInfo<RealsCase>& info) {
      // Inputs such as "," and "/" have no letter or digit, and others reduce to the same ones, so
      // the case number makes the name unique. "4000.0 3000.0" becomes case0_4000030000.
      std::string name = "case" + std::to_string(info.index) + "_";
      // The name is cut at 32 characters. The cast in the test below is needed because isalnum is
      // undefined for a negative char.
      for (const char* p = info.param.input; *p && name.size() < 32; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// The second value of the first line has no item and is passed over, so b gets 2.0 and not 3000.0.
TEST(FreeFormRead, NextReadBeginsOnTheFollowingLine) {
  Reader rd("4000.0 3000.0\n2.0\n");
  float a = 0, b = 0;
  (void)rd.read({a});
  (void)rd.read({b});
  EXPECT_EQ(a, 4000.0f);
  EXPECT_EQ(b, 2.0f);
}

// The LF that ends 1.0 already closes the first record. If ending the record then skipped another
// line, b would be 4.0 and the line "2.0 3.0" would be lost.
TEST(FreeFormRead, ValueEndedByLineEndDoesNotSkipTheNextLine) {
  Reader rd("1.0\n2.0 3.0\n4.0\n");
  float a = 0, b = 0, c = 0;
  (void)rd.read({a});
  (void)rd.read({b});
  (void)rd.read({c});
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, 4.0f);
}

TEST(FreeFormRead, EndOfFileKeepsWhatWasStored) {
  Reader rd("1 2\n3\n");
  float v[6] = {kOld, kOld, kOld, kOld, kOld, kOld};
  ReadResult res = rd.read({v[0], v[1], v[2], v[3], v[4], v[5]});
  EXPECT_EQ(res.status, kEndOfFile);
  // The count covers the whole read and not just the last line: two values from the first line and
  // one from the second.
  EXPECT_EQ(res.stored, 3);
  EXPECT_EQ(v[2], 3.0f);
  EXPECT_EQ(v[3], kOld);
}

// The number before # is the radix, from 2 to 36; left out or zero it means 16, so "#ff" is 255
// and "0#10" is 16. A digit must be below the radix, which makes "2#3" invalid. The size is
// checked without the sign, so -2147483648 overflows although an int32 could hold it. A sign alone
// is zero.
TEST(FreeFormRead, IntegersAndRadixForms) {
  struct Case {
    const char* in;
    std::int32_t want;
    Status status;
  } cases[] = {{"2", 2, kOk},          {"-17", -17, kOk},         {"+", 0, kOk},
               {"16#FF", 255, kOk},    {"#ff", 255, kOk},         {"0#10", 16, kOk},
               {"2#101", 5, kOk},      {"36#z", 35, kOk},         {"2147483647", 2147483647, kOk},
               {"2.0", 0, Condition::InvalidInteger}, {"2E0", 0, Condition::InvalidInteger},
               {"two", 0, Condition::InvalidInteger}, {"2#3", 0, Condition::InvalidInteger},
               {"2147483648", 0, Condition::IntegerOverflow}, {"-2147483648", 0, Condition::IntegerOverflow},
               {"1#1", 0, Condition::RadixRange},    {"37#1", 0, Condition::RadixRange},
               {"16#1#2", 0, Condition::SecondHash}, {"'5'", 0, Condition::QuotedForNumber}};
  for (const Case& c : cases) {
    Reader rd(c.in);
    std::int32_t v = 0;
    ReadResult res = rd.read({v});
    EXPECT_EQ(res.status, c.status) << c.in;
    EXPECT_EQ(v, c.want) << c.in;
  }
  // The blank after the asterisk makes this three nulls and not three sevens: v[0] to v[2] keep
  // -1, and 7 goes to the fourth item.
  Reader rd("3* 7");
  std::int32_t v[4] = {-1, -1, -1, -1};
  (void)rd.read({v[0], v[1], v[2], v[3]});
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[2], -1);
  EXPECT_EQ(v[3], 7);
}

// The read is complete after the fourth item, so the words behind it are not examined and may
// serve as a comment. Short texts are filled with blanks to their 12 characters.
TEST(FreeFormRead, JobLineTextsAndIntegers) {
  Reader rd("'IN.XY' 2 'OUT.SPC' 5  comment\n");
  Text<12> in, out;
  std::int32_t a = 0, b = 0;
  ReadResult res = rd.read({in, a, out, b});
  EXPECT_EQ(res.status, kOk);
  EXPECT_EQ(in.view(), "IN.XY       ");
  EXPECT_EQ(out.view(), "OUT.SPC     ");
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
}

// A longer text is cut to the item's length, and a doubled apostrophe stands for one. An empty
// text succeeds but leaves the item as it was. When the file ends before the closing apostrophe,
// the characters already read are not stored.
TEST(FreeFormRead, QuotedTexts) {
  struct Case {
    const char* in;
    const char* want;
    Status status;
  } cases[] = {{"'ABCDEFGHIJKLMNO'", "ABCDEFGHIJKL", kOk},
               {"'IT''S'", "IT'S        ", kOk},
               {"''", "unchanged...", kOk},
               {"IN.XY", "unchanged...", Condition::TextWithoutApostrophes},
               {"5", "unchanged...", Condition::TextWithoutApostrophes},
               {"'AB\nXCD'", "ABCD        ", kOk},  // continued: the first character of the line is skipped
               {"'AB", "unchanged...", kEndOfFile},
               {"2*'Q'", "Q           ", kOk}};
  for (const Case& c : cases) {
    Reader rd(c.in);
    // The start text is exactly 12 characters long, so it fills the item without padding and can
    // be compared whole.
    Text<12> t(std::string_view("unchanged..."));
    ReadResult res = rd.read({t});
    EXPECT_EQ(res.status, c.status) << c.in;
    EXPECT_EQ(t.view(), c.want) << c.in;
  }
}

// The X is used up as the separator, and 2 is read as the next value. A slash in that place still
// ends the read, so m keeps -1 and the 9 is ignored.
TEST(FreeFormRead, CharacterAfterClosingApostropheIsTheSeparator) {
  Reader rd("'A'X2 'B'/ 9\n");
  Text<1> a, b;
  std::int32_t n = 0, m = -1;
  ReadResult res = rd.read({a, n, b, m});
  EXPECT_EQ(res.status, kOk);
  EXPECT_EQ(a.view(), "A");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(b.view(), "B");
  EXPECT_EQ(m, -1);
}

// Length is judged before size: 261 digits are reported as invalid for both kinds of item, not as
// out of range or as an overflow.
TEST(FreeFormRead, OverlongValueIsBadData) {
  std::string longer(261, '1');
  Reader rd(longer);
  float v = kOld;
  EXPECT_EQ(rd.read({v}).status, Condition::InvalidReal);
  EXPECT_EQ(v, kOld);
  Reader ri(longer);
  std::int32_t i = 0;
  EXPECT_EQ(ri.read({i}).status, Condition::InvalidInteger);
  // This is 101 characters long with an ordinary value near 0.111, so its length alone makes it
  // invalid.
  std::string hundred_one = "0." + std::string(99, '1');
  Reader r101(hundred_one);
  EXPECT_EQ(r101.read({v}).status, Condition::InvalidReal);
}

}  // namespace
}  // namespace recio
