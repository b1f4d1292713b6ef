// Files, units and the console: opening never empties a file, the first
// write cuts it, records end at CR or LF, trailing Ctrl-Z and NUL bytes are
// ignored, one file is one unit, and the console's carriage control.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfenv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "recio/console.h"
#include "recio/fp_policy.h"
#include "recio/program_end.h"
#include "recio/read.h"
#include "recio/units.h"
#include "recio/write.h"

namespace recio {
namespace {

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("recio-units-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    UnitTable::get().start({}, false, false);
  }
  void TearDown() override {
    for (int u : {5, 6, 7, 8}) UnitTable::get().close(u, true);
    std::filesystem::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void put(const char* name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string get(const char* name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The records of a text file as (A) reads them, until end of file.
  std::vector<std::string> records(const char* name) {
    static constexpr Layout kLine("(A)");
    UnitTable& t = UnitTable::get();
    EXPECT_EQ(t.open(5, path(name), OpenStatus::Unknown, Form::Text, true), 0);
    std::vector<std::string> out;
    for (;;) {
      Text<20> line;
      if (read_formatted(5, kLine, {line}, OnFailure::ReportEndOfFile).status == kEndOfFile) break;
      out.emplace_back(trim_blanks(line.view()));
    }
    t.close(5, false);
    return out;
  }
  std::filesystem::path dir_;
};

TEST_F(UnitsTest, OpeningNeverEmptiesTheFirstWriteCuts) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "line " + std::to_string(i) + "\r\n";
  put("TEN.TXT", ten);
  UnitTable& t = UnitTable::get();
  ASSERT_EQ(t.open(6, path("TEN.TXT"), OpenStatus::Unknown, Form::Text, true), 0);
  t.close(6, false);
  EXPECT_EQ(get("TEN.TXT"), ten);
  ASSERT_EQ(t.open(6, path("TEN.TXT"), OpenStatus::Unknown, Form::Text, true), 0);
  for (const char* r : {"a", "b", "c"}) t.write_record(6, r);
  t.close(6, false);
  EXPECT_EQ(get("TEN.TXT"), "a\r\nb\r\nc\r\n");
}

TEST_F(UnitsTest, RecordsEndAtCrOrLf) {
  put("LF.TXT", "one\ntwo\r\nthree\rlost\nfour");
  EXPECT_EQ(records("LF.TXT"), (std::vector<std::string>{"one", "two", "three", "four"}));
  put("EMPTY.TXT", "");
  EXPECT_TRUE(records("EMPTY.TXT").empty());
}

TEST_F(UnitsTest, CtrlZAndNulAtTheVeryEndAreIgnored) {
  put("Z.TXT", "one\r\ntwo\r\n\x1a");
  EXPECT_EQ(records("Z.TXT"), (std::vector<std::string>{"one", "two"}));
  put("Z2.TXT", std::string("one\r\ntwo\x1a\0\x1a", 11));
  EXPECT_EQ(records("Z2.TXT"), (std::vector<std::string>{"one", "two"}));
  // Elsewhere they are data; a long run before more text is no end of file.
  std::string mid = "a\x1a" "b\n" + std::string(5000, '\0') + "\nlast\n";
  put("MID.TXT", mid);
  auto r = records("MID.TXT");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], "a\x1a" "b");
  EXPECT_EQ(r[2], "last");
}

TEST_F(UnitsTest, OneFileOneUnit) {
  UnitTable& t = UnitTable::get();
  put("A.TXT", "x\n");
  ASSERT_EQ(t.open(7, path("A.TXT"), OpenStatus::Unknown, Form::Text, true), 0);
  EXPECT_EQ(t.open(7, path("A.TXT"), OpenStatus::Unknown, Form::Text, true), 0);  // the same unit: nothing changes
  EXPECT_EQ(t.open(5, path("A.TXT"), OpenStatus::Unknown, Form::Text, true), kErrAlreadyConnected);
  // Another name for the same file is the same file.
  std::filesystem::create_symlink(path("A.TXT"), path("B.TXT"));
  EXPECT_EQ(t.open(5, path("B.TXT"), OpenStatus::Unknown, Form::Text, true), kErrAlreadyConnected);
  EXPECT_FALSE(t.connected(5));
  // The null device may be connected to several units.
  EXPECT_EQ(t.open(5, "NUL", OpenStatus::Unknown, Form::Text, true), 0);
  EXPECT_EQ(t.open(6, "nul.dat", OpenStatus::Unknown, Form::Text, true), 0);
}

TEST_F(UnitsTest, OpenFailures) {
  UnitTable& t = UnitTable::get();
  EXPECT_EQ(t.open(40000, path("X"), OpenStatus::Unknown, Form::Text, true), kErrUnitOutOfRange);
  EXPECT_EQ(t.open(5, path("NO/SUCH/DIR/X"), OpenStatus::Unknown, Form::Text, true), kErrPathNotFound);
  EXPECT_EQ(t.open(5, "LPT1", OpenStatus::Unknown, Form::Text, true), kErrPathNotFound);
  EXPECT_EQ(t.open(5, "com1.txt", OpenStatus::Unknown, Form::Text, true), kErrPathNotFound);
  EXPECT_EQ(t.open(5, dir_.string(), OpenStatus::Unknown, Form::Text, true), kErrAccessDenied);  // a directory
  put("OLD", "");
  EXPECT_EQ(t.open(5, path("OLD"), OpenStatus::New, Form::Text, true), kErrFileExists);
  EXPECT_EQ(t.open(5, path("NEW"), OpenStatus::Old, Form::Text, true), kErrPathNotFound);
  EXPECT_FALSE(std::filesystem::exists(path("NEW")));
  for (int u = 100; u < 120; ++u) ASSERT_EQ(t.open(u, "NUL", OpenStatus::Unknown, Form::Text, true), 0);
  EXPECT_EQ(t.open(5, path("OLD"), OpenStatus::Unknown, Form::Text, true), kErrTooManyUnits);
  for (int u = 100; u < 120; ++u) t.close(u, false);
  t.close(5, false);
  t.close(5, false);  // closing twice is harmless
}

TEST_F(UnitsTest, NullDeviceDiscardsAndReadsEndOfFile) {
  UnitTable& t = UnitTable::get();
  ASSERT_EQ(t.open(5, "NUL", OpenStatus::Unknown, Form::Text, true), 0);
  t.write_record(5, " discarded");
  float v = 1.0f;
  EXPECT_EQ(read_free(5, {v}, OnFailure::ReportEndOfFile).status, kEndOfFile);
}

TEST_F(UnitsTest, ReadOnlyFileOpensAndRefusesTheFirstWrite) {
  put("RO.TXT", "keep\r\n");
  ::chmod(path("RO.TXT").c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  auto open_and_write = [&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);  // root could still write
    UnitTable& t = UnitTable::get();
    if (t.open(6, path("RO.TXT"), OpenStatus::Unknown, Form::Text, true) != 0) std::_Exit(4);
    t.write_record(6, "x");
    std::_Exit(5);
  };
  EXPECT_EXIT(open_and_write(), ::testing::ExitedWithCode(1), "F6421: WRITE\\(.*RO.TXT\\)");
  EXPECT_EQ(get("RO.TXT"), "keep\r\n");
}

TEST(ConsoleOutputTest, CarriageControlInBothLineStates) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ConsoleOutput out(fds[1], false);
  for (const char* r : {" first", " second", "0double", "1page", "+over", "", "xother"}) ASSERT_EQ(out.write_record(r), 0);
  ::close(fds[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  EXPECT_EQ(got, "first\r\nsecond\r\n\r\ndouble\r\n\x0c\x08 \rpage\rover\r\n\r\nother");
  ConsoleOutput fresh(-1, false);
  EXPECT_FALSE(fresh.line_open());
  fresh.write_record("");
  EXPECT_TRUE(fresh.line_open());
}

TEST(ConsoleOutputTest, ZeroAndPageOnAClosedLine) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ConsoleOutput out(fds[1], false);
  out.write_record("0a");
  out.set_line_open(false);
  out.write_record("1b");
  ::close(fds[1]);
  char buf[64];
  ssize_t n = ::read(fds[0], buf, sizeof buf);
  ::close(fds[0]);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "\r\na\r\n\x0c\x08 \rb");
}

TEST(ProgramEnd, StopAndFatalExitCodes) {
  EXPECT_EXIT(stop("Program ends normally"), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(stop("NO VALUE GT ZERO", 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(fatal(kErrEndOfFile, Statement::Read, "A.XY"), ::testing::ExitedWithCode(1),
              "run-time error F6501: READ\\(A.XY\\)\r\n- end of file encountered\r\n");
  EXPECT_EXIT(fatal(kErrNoSuchDevice, Statement::Open, "PRN"), ::testing::ExitedWithCode(1),
              "F6416: OPEN\\(PRN\\)\r\n- no such device");
}

TEST(ProgramEnd, FloatingPointExceptions) {
  auto divide = [](long double a, long double b) {
    fp_clear();
    volatile long double x = a, y = b;
    volatile float r = static_cast<float>(x / y);
    (void)r;
    fp_check();
  };
  EXPECT_EXIT(divide(0.0L, 0.0L), ::testing::ExitedWithCode(129),
              "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_EXIT(divide(1.0L, 0.0L), ::testing::ExitedWithCode(131), "M6103: MATH\r\n- floating-point error: divide by 0");
  EXPECT_EXIT(divide(1e30L, 1e-30L), ::testing::ExitedWithCode(132), "M6104: MATH\r\n- floating-point error: overflow");
  EXPECT_EXIT(real_to_int32(1e19L), ::testing::ExitedWithCode(129), "M6101");
  divide(1e-30L, 1e30L);  // underflow goes on silently
  EXPECT_EQ(real_to_int32(3.0e9L), static_cast<std::int32_t>(3000000000u));  // wraps to the low 32 bits
  EXPECT_EQ(real_to_int32(-2.9L), -2);
}

}  // namespace
}  // namespace recio
