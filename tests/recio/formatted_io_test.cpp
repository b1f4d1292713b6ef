// Records of free-form output, the kind check of formatted output, and
// formatted input of A and F fields (the SPC resolution text).
#include <gtest/gtest.h>

#include <sstream>

#include "ended.h"
#include "tests/recio/print_status.h"
#include "recio/file_statements.h"
#include "recio/read.h"
#include "recio/write.h"

namespace recio {
namespace {

// A formatted read of one record, the text of a line of a file on unit 5.
ReadResult read_record(Runtime& rt, std::string_view record, const Layout& layout, std::initializer_list<Target> items,
                       Handles handles) {
  // The record gets its line end here. The string outlives the open unit, and the close lets the
  // next call open unit 5 again on the same Runtime.
  const std::string line = std::string(record) + "\n";
  open(rt, 5, Endpoint::bytes("LINE", line), {.status = OpenStatus::Old});
  ReadResult r = read_formatted(rt, 5, layout, items, handles);
  close(rt, 5);
  return r;
}

// The records that free-form writes make, one string each.
std::vector<std::string> free_records(std::initializer_list<std::initializer_list<Value>> writes) {
  std::string bytes;
  Runtime rt{Profile::classic()};
  open(rt, 8, Endpoint::buffer("FREE", bytes), {.use = Use::Write});
  for (auto items : writes) write_free(rt, 8, items);
  // The unit is closed before its bytes are split into records.
  close(rt, 8);
  std::istringstream f(bytes);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l.substr(0, l.size() - 1));  // without CR
  return out;
}

TEST(FreeFormWrite, Records) {
  std::string seventy_nine(79, 'x'), seventy_five(75, 'y');
  std::string_view t79 = seventy_nine, t75 = seventy_five;
  // Seven writes make nine records. Each record starts with a blank and texts join without
  // separators. The 79 characters fill a record to 80 columns, so a further blank record follows.
  // After 75 characters the integer no longer fits and moves to a record of its own.
  EXPECT_EQ(free_records({{" The program does not yet handle type 4 input files"},
                          {"  ", "K", " entered"},
                          {"PUTCHAN:  UNIT ", 9, " WAS NOT OPEN. "},
                          {},
                          {t79},
                          {1, -2},
                          {t75, 123}}),
            (std::vector<std::string>{"  The program does not yet handle type 4 input files",
                                      "   K entered",
                                      " PUTCHAN:  UNIT           9 WAS NOT OPEN. ",
                                      " ",
                                      " " + seventy_nine,
                                      " ",
                                      "           1          -2",
                                      " " + std::string(75, 'y'),
                                      "        123"}));
  // The program writes no real free-form: one is the wrong kind of item.
  std::string bytes;
  Runtime rt{Profile::classic()};
  open(rt, 8, Endpoint::buffer("FREE", bytes), {.use = Use::Write});
  // The text item is accepted and the real after it raises the report, which names the unit by its
  // endpoint label, FREE.
  testing::Ended e = testing::ended([&] { write_free(rt, 8, {"x", 1.5f}); });
  EXPECT_EQ(e.err, "\r\nrun-time error F6206: WRITE(FREE)\r\n- real item under a non-F, non-E field\r\n");
}

TEST(FormattedWrite, ItemOfTheWrongKindIsFatal) {
  static constexpr Layout kF("(F9.3)");
  static constexpr Layout kI("(I5)");
  static constexpr Layout kA("(A)");
  std::vector<char> buf(20);
  std::span<char> text(buf.data(), buf.size());
  Runtime rt{Profile::classic()};
  std::string long_text(30, 'z');
  // The first three cases pair an item with a field of another kind. In the last the kind is right
  // for A, but thirty characters do not fit the twenty of the buffer.
  struct Case {
    const Layout& layout;
    Value item;
    const char* report;
  } cases[] = {{kF, 5, "F6207: WRITE(internal)"},
               {kI, 1.5f, "F6206: WRITE(internal)"},
               {kI, "text", "F6205: WRITE(internal)"},
               {kA, std::string_view(long_text), "F6600: WRITE(internal)"}};
  for (const Case& c : cases) {
    testing::Ended e = testing::ended([&] { write_internal(rt, text, c.layout, {c.item}); });
    EXPECT_EQ(e.code, 1) << c.report;
    // The report is searched for within the output, since the full message carries more than the
    // number and the statement.
    EXPECT_NE(e.err.find(c.report), std::string::npos) << e.err;
  }
}

TEST(FormattedRead, ResolutionTextUnderF41) {
  static constexpr Layout kRes("(F4.1,I1)");
  // F4.1 reads the first four columns. Without a point the last digit is a decimal, so "  40"
  // gives 4.0. A comma ends the field early: " 5,9" leaves 5, which reads as 0.5. Blanks read as
  // zero. "8. c" is invalid because of the letter. The text of NULs needs its explicit length, as
  // a C string would end at the first one.
  struct Case {
    std::string text;
    float want;
    Status status;
  } cases[] = {{"  .00   ", 0.0f, kOk},   {"        ", 0.0f, kOk},  {"  40    ", 4.0f, kOk},
               {" 4.00   ", 4.0f, kOk},   {"16.0    ", 16.0f, kOk}, {"-1.5    ", -1.5f, kOk},
               {" 5,9    ", 0.5f, kOk},   {std::string("\0\0\0\0    ", 8), -7.0f, Condition::InvalidReal},
               {"8. cm-1", -7.0f, Condition::InvalidReal}};
  Runtime rt{Profile::classic()};
  for (const Case& c : cases) {
    // The preset value lies outside the valid results of the table, so the invalid cases also
    // prove that a failed read leaves the target untouched.
    float v = -7.0f;
    ReadResult r = read_record(rt, c.text, kRes, {v}, Handles::Everything);
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
  }
}

TEST(FormattedRead, TextFields) {
  static constexpr Layout kLine("(A)");
  static constexpr Layout kOne("(A1)");
  static constexpr Layout kWide("(A5)");
  Runtime rt{Profile::classic()};
  // A without a width takes the length of its target, here 12: an empty record is padded with
  // blanks, and of sixteen letters the first twelve are kept.
  Text<12> name;
  EXPECT_EQ(read_record(rt, "", kLine, {name}, Handles::Nothing).status, kOk);
  EXPECT_EQ(name.view(), std::string(12, ' '));
  (void)read_record(rt, "ABCDEFGHIJKLMNOP", kLine, {name}, Handles::Nothing);
  EXPECT_EQ(name.view(), "ABCDEFGHIJKL");
  Text<1> a;
  (void)read_record(rt, " k", kOne, {a}, Handles::Nothing);
  EXPECT_EQ(a.view(), " ");
  Text<3> three;
  (void)read_record(rt, "12345", kWide, {three}, Handles::Nothing);  // A5 into 3 characters skips two first
  // A field wider than its target keeps the rightmost characters, whereas plain A above keeps the
  // leftmost.
  EXPECT_EQ(three.view(), "345");
  // A real target under A is an error of kind. With Handles::Everything it comes back as a status,
  // where the mismatched writes above end the run.
  float f = 0;
  EXPECT_EQ(read_record(rt, "x", kLine, {f}, Handles::Everything).status, Condition::RealUnderNonFE);
}

}  // namespace
}  // namespace recio
